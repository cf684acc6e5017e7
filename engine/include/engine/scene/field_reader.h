#pragma once
// What a field conversion needs while it reads a value: the registry (enum
// names, record tables), error reporting with the path of the field being
// read, and the look-ups of referenced objects, components and assets.
//
// The scene loader subclasses it to resolve paths inside the scene or prefab
// being built; a plain FieldReader resolves assets through `Resources` and
// reports every object or component reference as an error.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Asset;
class Component;
class ComponentRegistry;
class SceneObject;

// Describes the C++ type a field wants, so a type-erased loader can check it.
struct AssetTypeQuery {
  const std::type_info* type;
  bool (*accepts)(const Asset*);
  template <typename T>
  static AssetTypeQuery Of() {
    return {&typeid(T), [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }};
  }
};

class FieldReader {
 public:
  explicit FieldReader(const ComponentRegistry& registry) : registry_(&registry) {}
  virtual ~FieldReader() = default;
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  const ComponentRegistry& registry() const { return *registry_; }

  // Records an error for the field being read ("field 'items[2].speed': ...").
  void Error(const std::string& message);
  bool failed() const { return !errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }
  void ClearErrors() { errors_.clear(); }

  // Field path bookkeeping, kept by the field tables and list conversions.
  void PushField(std::string_view name);
  void PushIndex(size_t index);
  void PopField();
  std::string FieldPath() const;

  // True while a file is only being checked: values are read into scratch
  // components, and property setters are not called.
  bool checking() const { return checking_; }

  // The object at `path` ("Root/Child"). False (with an error recorded) when
  // there is none; true with *out == nullptr while only validating.
  virtual bool FindObject(const std::string& path, SceneObject** out);
  // The components of the object at `path` (its Transform first), keeping
  // only those registered as `type_name` when it is not empty.
  virtual bool FindComponents(const std::string& path, const std::string& type_name,
                              std::vector<Component*>* out);
  // The asset at `path` (relative to the asset root) of the wanted type, or
  // null with an error recorded. Prefab references come here as well; a
  // scene loader first looks among the prefabs the scene itself defines.
  virtual std::shared_ptr<Asset> LoadAsset(const std::string& path, const AssetTypeQuery& want);

 protected:
  bool checking_ = false;

 private:
  const ComponentRegistry* registry_;
  std::vector<std::string> errors_;
  std::vector<std::string> path_;
};

}  // namespace engine
