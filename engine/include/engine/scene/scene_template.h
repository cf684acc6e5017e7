#pragma once
// The checked content of a scene file or a prefab, ready to be built.
//
// Scene file (JSON):
//   {
//     "objects": [ OBJECT, ... ],              roots in order
//     "prefabs": { "Name": OBJECT, ... }       optional templates used by this scene
//     "messages": [ {"object": "Canvas/Button", "method": "Show", "text": "2.5"}, ... ]
//   }
// Messages are calls the scene makes on its own objects: delivered once per
// load, in file order, after the load's Awakes and before the first Start, to
// every component of the object whose type registers the method
// (ComponentType::Message). "text" is optional (""). An unknown object, or a
// method no component of the object has, is an error.
// Prefab file (".prefab"): one OBJECT, the prefab's root.
// OBJECT:
//   {
//     "name": "Button",                         default "New Object"
//     "active": true, "layer": 0, "tag": "Untagged",
//     "transform": {"position": [x, y, z], "rotation": z or [x, y, z] (degrees),
//                   "scale": [x, y, z] or [x, y] or s},
//     "components": [ {"type": "SpriteRenderer", "enabled": true,
//                      "fields": { "name": value, ... }}, ... ],
//     "children": [ OBJECT, ... ]
//   }
// Every key is optional; an unknown key, component type or field is an error.
// Field values follow field_codec.h; references to objects and components are
// paths from the roots of the same file ("Canvas/Button"; in a prefab the
// first segment is the prefab root's name).
//
// Errors read "<file>: object 'Canvas/Button' component 'Image' field 'color': <what>".
// Parse never throws and builds nothing when there is any error.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/json_reader.h"
#include "engine/core/math.h"

namespace engine {

class ComponentRegistry;
class ComponentType;
class Prefab;
class SceneObject;
class Transform;

class SceneTemplate {
 public:
  enum class Kind { Scene, Prefab };

  struct ComponentEntry {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<int, json::Value>> fields;  // field index, value
  };
  struct ObjectEntry {
    std::string name = "New Object";
    std::string path;
    std::string tag = "Untagged";
    bool active = true;
    int layer = 0;
    Vector3 position;
    Vector3 euler;
    Vector3 scale = Vector3::one();
    int parent = -1;  // index into objects(), -1 for a root
    std::vector<ComponentEntry> components;
  };
  struct MessageEntry {
    int object = -1;  // index into objects()
    std::string method;
    std::string text;
  };

  // `label` names the file in errors. Null when there is any error.
  static std::shared_ptr<SceneTemplate> Parse(const std::string& label, const std::string& text,
                                              Kind kind, const ComponentRegistry& registry,
                                              std::vector<std::string>* errors);
  static std::shared_ptr<SceneTemplate> FromDocument(const std::string& label,
                                                     std::shared_ptr<const json::Document> doc,
                                                     Kind kind, const ComponentRegistry& registry,
                                                     std::vector<std::string>* errors);

  const std::string& label() const { return label_; }
  const std::vector<ObjectEntry>& objects() const { return objects_; }
  const std::vector<MessageEntry>& messages() const { return messages_; }
  std::shared_ptr<Prefab> FindPrefab(const std::string& name) const;

  // Builds the objects in the active scene, roots under `parent` when given.
  // Awake/OnEnable of the new components run at the end, by execution order
  // (or at the end of an outer World::BeginLoad/EndLoad). Returns the roots.
  // A root's world pose is set from position/rotation when they are given.
  std::vector<SceneObject*> Build(Transform* parent, const Vector3* position = nullptr,
                                  const Quaternion* rotation = nullptr,
                                  const std::string& root_suffix = "") const;

  // A scene file for these roots (objects, their components by registered
  // type name, and every field); unregistered components are left out.
  static nlohmann::json Write(const std::vector<SceneObject*>& roots,
                              const ComponentRegistry& registry);

 private:
  friend class SceneTemplateParser;
  std::string label_;
  std::shared_ptr<const json::Document> doc_;  // the field values point into it
  const ComponentRegistry* registry_ = nullptr;
  std::vector<ObjectEntry> objects_;
  std::vector<MessageEntry> messages_;
  std::unordered_map<std::string, int> by_path_;
  std::unordered_map<std::string, std::shared_ptr<Prefab>> prefabs_;
};

}  // namespace engine
