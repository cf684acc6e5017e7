/*
 * Converts JSON values to and from field values, and runs whole field tables over an object.
 * Reading reports problems to the FieldReader and returns false, leaving the caller to go on and
 * collect more errors; writing goes through a FieldWriter that supplies paths and type names.
 * References are stored as object paths, optionally with a component type, and the reader resolves
 * them to live objects.
 */
#include "engine/scene/field_codec.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/field_table.h"

namespace engine {
namespace detail {

std::string Describe(json::Value j) {
  std::string s = j.Dump();
  // Keeps error messages short: a dump of 61 characters becomes its first 57 plus three dots, 60
  // in total.
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

const std::vector<std::pair<std::string, int64_t>>* FindEnumNames(const ComponentRegistry& r,
                                                                  std::type_index t) {
  return r.FindEnum(t);
}

const FieldTableBase* FindRecordTable(const ComponentRegistry& r, std::type_index t) {
  return r.FindRecord(t);
}

// Accepts either an array or an object keyed by the names in keys, which must hold max_count
// entries. An array is checked in full before anything is written, so a bad one leaves out
// untouched; with limits 3 and 4, three numbers leave out[3] as the caller set it.
bool ReadFloats(json::Value j, float* out, int min_count, int max_count,
                const char* const* keys, FieldReader& r, const char* what) {
  if (j.is_array()) {
    int n = static_cast<int>(j.size());
    bool ok = n >= min_count && n <= max_count;
    for (json::Value e : j.elements()) ok = ok && e.is_number();
    if (!ok) {
      r.Error(std::string("expected ") + what + ", got " + Describe(j));
      return false;
    }
    int i = 0;
    for (json::Value e : j.elements()) out[i++] = e.as_float();
    return true;
  }
  if (j.is_object()) {
    // Objects may be partial: with keys x, y, z, {"y": 2} sets out[1] and leaves the others, and
    // {} succeeds without writing. min_count does not apply here, and members ahead of a bad one
    // are already stored when false is returned.
    for (json::Member m : j.members()) {
      int k = -1;
      for (int i = 0; i < max_count; ++i)
        if (m.key() == keys[i]) k = i;
      if (k < 0 || !m.value().is_number()) {
        r.Error(std::string("expected ") + what + ", got " + Describe(j));
        return false;
      }
      out[k] = m.value().as_float();
    }
    return true;
  }
  r.Error(std::string("expected ") + what + ", got " + Describe(j));
  return false;
}

// Takes a plain string or an object with exactly one key, "asset" or "prefab". An empty result
// means the value had neither form or held an empty path.
std::string AssetPathOf(json::Value j, bool* is_prefab_ref) {
  *is_prefab_ref = false;
  if (j.is_string()) return std::string(j.as_string());
  if (j.is_object() && j.size() == 1) {
    json::Value v = j.find("asset");
    if (!v) {
      v = j.find("prefab");
      *is_prefab_ref = v.valid();
    }
    if (v.is_string()) return std::string(v.as_string());
  }
  return {};
}

namespace {
// Splits a reference into path and optional component type name.
bool RefParts(json::Value j, std::string* path, std::string* type) {
  if (j.is_string()) {
    *path = std::string(j.as_string());
    return !path->empty();
  }
  if (!j.is_object()) return false;
  json::Value p = j.find("ref");
  if (!p.is_string()) return false;
  *path = std::string(p.as_string());
  for (json::Member m : j.members()) {
    if (m.key() == "ref") continue;
    // Any key besides "ref" and "component" rejects the reference, so a misspelled key is reported
    // instead of ignored. Without "component", type stays as the caller passed it.
    if (m.key() != "component" || !m.value().is_string()) return false;
    *type = std::string(m.value().as_string());
  }
  return !path->empty();
}
}  // namespace

bool ReadComponentRef(json::Value j, FieldReader& r, std::vector<Component*>* out,
                      bool* is_null) {
  *is_null = j.is_null();
  if (*is_null) return true;
  std::string path, type;
  if (!RefParts(j, &path, &type)) {
    r.Error("expected \"Root/Child\" or {\"ref\": path, \"component\": type}, got " + Describe(j));
    return false;
  }
  // Transform is let through without a registry entry, matching the name FieldWriter::TypeNameOf
  // writes for it.
  if (!type.empty() && type != "Transform" && !r.registry().Find(type)) {
    r.Error("unknown component type '" + type + "' in reference");
    return false;
  }
  return r.FindComponents(path, type, out);
}

nlohmann::json WriteComponentRef(const Component* c, FieldWriter& w) {
  if (!c) return nullptr;
  nlohmann::json j = {{"ref", w.PathOf(c->gameObject())}};
  std::string type = w.TypeNameOf(c);
  // A component of an unregistered type is written with its path alone.
  if (!type.empty()) j["component"] = type;
  return j;
}

}  // namespace detail

bool FieldCodec<Ref<SceneObject>>::Read(json::Value j, Ref<SceneObject>& out, FieldReader& r) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  std::string path;
  // Only the path forms are accepted; an object that also has "component" fails the size test. On
  // failure out keeps its old value, while an explicit null clears it.
  if (j.is_string()) {
    path = std::string(j.as_string());
  } else if (j.is_object() && j.size() == 1 && j.find("ref").is_string()) {
    path = std::string(j.find("ref").as_string());
  }
  if (path.empty()) {
    r.Error("expected \"Root/Child\" or {\"ref\": path}, got " + detail::Describe(j));
    return false;
  }
  SceneObject* o = nullptr;
  if (!r.FindObject(path, &o)) return false;
  out = Ref<SceneObject>(o);
  return true;
}

nlohmann::json FieldCodec<Ref<SceneObject>>::Write(const Ref<SceneObject>& v, FieldWriter& w) {
  if (!v) return nullptr;
  return {{"ref", w.PathOf(v.get())}};
}

// ---- FieldTableBase ----------------------------------------------------------

bool FieldTableBase::ReadFields(void* target, json::Value fields, FieldReader& r) const {
  if (!fields.is_object()) {
    r.Error("expected an object of fields, got " + detail::Describe(fields));
    return false;
  }
  bool ok = true;
  for (json::Member m : fields.members()) {
    int i = FindField(m.key());
    if (i < 0) {
      r.PushField(std::string(m.key()));
      r.Error("unknown field");
      r.PopField();
      ok = false;
      continue;
    }
    // ReadField stands before ok in the expression so that it still runs after an earlier failure,
    // and one pass reports the errors of all fields.
    ok = ReadField(i, target, m.value(), r) && ok;
  }
  return ok;
}

nlohmann::json FieldTableBase::WriteFields(const void* target, FieldWriter& w) const {
  // Starting from an explicit object makes a table without fields come out as {} rather than null.
  nlohmann::json j = nlohmann::json::object();
  for (int i = 0; i < FieldCount(); ++i) j[FieldName(i)] = WriteField(i, target, w);
  return j;
}

void FieldTableBase::CopyFields(const void* from, void* to, FieldCopier& c) const {
  for (int i = 0; i < FieldCount(); ++i) CopyField(i, from, to, c);
}

}  // namespace engine
