/*
 * Collects read errors together with the path of the field being read, and loads assets for
 * fields. Each push stores the complete path so far, so the top entry is the current location and
 * a pop restores the previous one; pushes and pops must pair up.
 */
#include "engine/scene/field_reader.h"

#include "engine/scene/asset.h"
#include "engine/scene/resources.h"

namespace engine {

void FieldReader::Error(const std::string& message) {
  std::string where = FieldPath();
  errors_.push_back(where.empty() ? message : "field '" + where + "': " + message);
}

void FieldReader::PushField(std::string_view name) {
  if (path_.empty())
    path_.emplace_back(name);
  else
    path_.push_back(path_.back() + "." + std::string(name));
}

// After PushField("items"), PushIndex(2) and PushField("name") the top entry reads
// "items[2].name".
void FieldReader::PushIndex(size_t index) {
  std::string base = path_.empty() ? std::string() : path_.back();
  path_.push_back(base + "[" + std::to_string(index) + "]");
}

void FieldReader::PopField() {
  if (!path_.empty()) path_.pop_back();
}

std::string FieldReader::FieldPath() const {
  return path_.empty() ? std::string() : path_.back();
}

// There is no object tree to search here, so a non-null object reference is an error; settings
// assets are read with this class directly.
bool FieldReader::FindObject(const std::string& path, SceneObject** out) {
  if (out) *out = nullptr;
  Error("object reference '" + path + "' outside a scene or prefab");
  return false;
}

bool FieldReader::FindComponents(const std::string& path, const std::string&,
                                 std::vector<Component*>* out) {
  if (out) out->clear();
  Error("component reference '" + path + "' outside a scene or prefab");
  return false;
}

std::shared_ptr<Asset> FieldReader::LoadAsset(const std::string& path, const AssetTypeQuery& want) {
  std::string error;
  auto a = Resources::LoadAsset(path, want, &error);
  if (!a) Error(error);
  return a;
}

}  // namespace engine
