#pragma once
// Materials and meshes as asset files, so scene files can give renderers
// their material ("material" on SpriteRenderer and MeshRenderer) and mesh
// filters their mesh.
//
// A ".mat" file is JSON:
//   {"shader": "Custom/Cover", "renderQueue": 3000,
//    "textures": {"_MainTex": "resources/cover.png"},
//    "colors": {"_Color": [1, 1, 1, 1]}, "ints": {"_Invert": 0}, "floats": {"_Cut": 0.5}}
// Only "shader" is required; texture paths are asset paths. An unknown shader,
// a texture that does not load or a value of the wrong kind fails the load
// with an error naming it (scene validation reports it).
//
// A ".mesh" file is JSON: {"shape": "quad"} (the unit quad, see Mesh::Quad)
// or {"vertices": [[x, y, z], ...], "uv": [[u, v], ...], "triangles": [0, 1, 2, ...]}.
//
// Each renderer that takes a material asset shares its Material; material()
// still gives a renderer its own copy.

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/asset.h"

namespace engine {

class MaterialAsset : public Asset {
 public:
  std::shared_ptr<Material> material;

  // Null with *error set when the text is not a valid material.
  static std::shared_ptr<MaterialAsset> Parse(const std::string& text, std::string* error);
};

// Null with *error set when the text is not a valid mesh.
std::shared_ptr<Mesh> ParseMeshAsset(const std::string& text, std::string* error);

// Registers the ".mat" and ".mesh" loaders (RegisterRenderTypes does).
void RegisterMaterialAndMeshLoaders();

}  // namespace engine
