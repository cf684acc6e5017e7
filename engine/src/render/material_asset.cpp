/*
 * Builds materials and meshes from JSON text for the resource system.
 * RegisterMaterialAndMeshLoaders ties the two file extensions to small adapters, which pass the
 * bytes to MaterialAsset::Parse or ParseMeshAsset. Parsing is strict: the first problem found
 * writes a message to *error and returns null, so a half-filled object never reaches the caller.
 */
#include "engine/render/material_asset.h"

#include <nlohmann/json.hpp>

#include "engine/render/shader.h"
#include "engine/render/texture2d.h"
#include "engine/scene/asset_loader.h"
#include "engine/scene/resources.h"

namespace engine {

using nlohmann::json;

namespace {

// Accepts three or four numbers, with alpha staying 1 when left out: [1, 0, 0] gives opaque red.
// *out is written after all the numbers pass, so a failure leaves it untouched.
bool ReadColor(const json& v, Color* out) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    c[i] = v[i].get<float>();
  }
  *out = Color(c[0], c[1], c[2], c[3]);
  return true;
}

// Needs exactly n numbers. On failure, out may already hold the values before the bad one.
bool ReadFloats(const json& v, size_t n, float* out) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

std::shared_ptr<Asset> LoadMaterial(const AssetSource& src, std::string* error) {
  auto m = MaterialAsset::Parse(src.bytes, error);
  // A material has no named parts, so a request for one is an error even when the file itself
  // parses.
  if (m && !src.sub.empty()) {
    *error = "no sub-asset '" + src.sub + "' in a material";
    return nullptr;
  }
  return m;
}

std::shared_ptr<Asset> LoadMesh(const AssetSource& src, std::string* error) {
  return ParseMeshAsset(src.bytes, error);
}

}  // namespace

// error must not be null, because the failure paths write through it directly.
std::shared_ptr<MaterialAsset> MaterialAsset::Parse(const std::string& text, std::string* error) {
  // The false argument turns off exceptions; malformed text comes back as a discarded value,
  // tested below.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *error = "a material must be a JSON object";
    return nullptr;
  }
  auto shader = j.find("shader");
  if (shader == j.end() || !shader->is_string()) {
    *error = "a material needs \"shader\", a shader name";
    return nullptr;
  }
  // The shader is resolved before the other keys because the Material is constructed from it.
  const Shader* s = Shader::Find(shader->get<std::string>());
  if (!s) {
    *error = "unknown shader '" + shader->get<std::string>() + "'";
    return nullptr;
  }
  auto out = std::make_shared<MaterialAsset>();
  out->material = std::make_shared<Material>(s);
  Material& m = *out->material;
  // The JSON object iterates in sorted key order, so with several mistakes the one reported need
  // not be the first in the text.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const json& v = *it;
    if (k == "shader") continue;
    if (k == "renderQueue") {
      if (!v.is_number_integer()) {
        *error = "\"renderQueue\" must be a whole number";
        return nullptr;
      }
      m.SetRenderQueue(v.get<int>());
      continue;
    }
    // Unknown keys are refused so that a misspelt section such as "color" gives an error instead
    // of being silently dropped.
    if (k != "textures" && k != "colors" && k != "ints" && k != "floats") {
      *error = "unknown key '" + k + "' in a material";
      return nullptr;
    }
    if (!v.is_object()) {
      *error = "\"" + k + "\" must be an object of named values";
      return nullptr;
    }
    for (auto p = v.begin(); p != v.end(); ++p) {
      // Prefix for messages about this entry, for example "colors" 'tint': followed by what was
      // expected.
      const std::string where = "\"" + k + "\" '" + p.key() + "': ";
      if (k == "textures") {
        if (!p->is_string()) {
          *error = where + "expected an asset path";
          return nullptr;
        }
        std::string why;
        // Textures load during the parse, so a missing or bad image fails the whole material, with
        // the loader's reason added to the message.
        auto tex = Resources::LoadAsset<Texture2D>(p->get<std::string>(), &why);
        if (!tex) {
          *error = where + why;
          return nullptr;
        }
        m.SetTexture(p.key(), tex);
      } else if (k == "colors") {
        Color c;
        if (!ReadColor(*p, &c)) {
          *error = where + "expected [r, g, b] or [r, g, b, a]";
          return nullptr;
        }
        m.SetColor(p.key(), c);
      } else if (k == "ints") {
        if (!p->is_number_integer()) {
          *error = where + "expected a whole number";
          return nullptr;
        }
        m.SetInt(p.key(), p->get<int>());
      } else {
        if (!p->is_number()) {
          *error = where + "expected a number";
          return nullptr;
        }
        m.SetFloat(p.key(), p->get<float>());
      }
    }
  }
  return out;
}

std::shared_ptr<Mesh> ParseMeshAsset(const std::string& text, std::string* error) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *error = "a mesh must be a JSON object";
    return nullptr;
  }
  // A "shape" key takes precedence: any vertex lists beside it are not read.
  if (auto shape = j.find("shape"); shape != j.end()) {
    if (*shape == "quad") return Mesh::Quad();
    *error = "unknown mesh shape " + shape->dump();
    return nullptr;
  }
  auto mesh = Mesh::Create();
  // A missing list counts as empty, so {} parses to a mesh with no vertices. A value of another
  // type comes through as it is and is caught by the check below.
  const json vertices = j.value("vertices", json::array());
  const json uv = j.value("uv", json::array());
  const json triangles = j.value("triangles", json::array());
  if (!vertices.is_array() || !uv.is_array() || !triangles.is_array()) {
    *error = "\"vertices\", \"uv\" and \"triangles\" must be lists";
    return nullptr;
  }
  for (const json& v : vertices) {
    float p[3];
    if (!ReadFloats(v, 3, p)) {
      *error = "each vertex must be [x, y, z]";
      return nullptr;
    }
    mesh->vertices.push_back({p[0], p[1], p[2]});
  }
  // The number of uvs is not compared with the vertices; MeshRenderer::Emit uses them when the
  // counts match and zeros otherwise.
  for (const json& v : uv) {
    float p[2];
    if (!ReadFloats(v, 2, p)) {
      *error = "each uv must be [u, v]";
      return nullptr;
    }
    mesh->uv.push_back({p[0], p[1]});
  }
  for (const json& v : triangles) {
    // Vertices must be read before this loop, as it checks indices against their count: with 4
    // vertices, 3 passes and 4 fails. The unsigned test rejects negatives and fractions, and
    // comparing in 64 bits keeps a huge index from wrapping into range.
    if (!v.is_number_unsigned() || v.get<uint64_t>() >= mesh->vertices.size()) {
      *error = "each triangle index must name a vertex";
      return nullptr;
    }
    mesh->triangles.push_back(v.get<uint32_t>());
  }
  if (mesh->triangles.size() % 3 != 0) {
    *error = "\"triangles\" must hold three indices per triangle";
    return nullptr;
  }
  mesh->RecalculateBounds();
  return mesh;
}

void RegisterMaterialAndMeshLoaders() {
  Resources::RegisterLoader(".mat", &LoadMaterial);
  Resources::RegisterLoader(".mesh", &LoadMesh);
}

}  // namespace engine
