/*
 * Turns a JSON scene or prefab into a reusable template, builds live objects from it and writes
 * live objects back to JSON. Parsing flattens the object tree into objects_, parents before
 * children, while by_path_ maps a path such as Root/Arm to an index. A check then reads the field
 * values into scratch components, and a parse that added errors returns no template. Build creates
 * all objects and components before it reads fields, so a reference may point to an object later
 * in the file. Messages wait until the world's load is over.
 */
#include "engine/scene/scene_template.h"

#include <cmath>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"

namespace engine {

using Json = nlohmann::json;  // the writer's tree

namespace {

// Reads fields while checking a file: references resolve against the
// objects of the same file and their scratch components.
class CheckReader : public FieldReader {
 public:
  // The map and the lists are held by reference and must outlive the reader; comps needs one entry
  // for each object index in by_path.
  CheckReader(const ComponentRegistry& r, const std::unordered_map<std::string, int>& by_path,
              const std::vector<std::vector<std::pair<const ComponentType*, Component*>>>& comps,
              const SceneTemplate* local)
      : FieldReader(r), by_path_(by_path), comps_(comps), local_(local) {
    checking_ = true;
  }

  // Succeeds with *out set to null, because no scene object exists during the check. Only the
  // return value tells whether the path is known.
  bool FindObject(const std::string& path, SceneObject** out) override {
    if (out) *out = nullptr;
    if (by_path_.count(path)) return true;
    Error("no object '" + path + "' in this file");
    return false;
  }
  // An empty type matches every component of the object. A known object without a match gives an
  // empty list and still returns true, so only an unknown path is an error here.
  bool FindComponents(const std::string& path, const std::string& type,
                      std::vector<Component*>* out) override {
    out->clear();
    auto it = by_path_.find(path);
    if (it == by_path_.end()) {
      Error("no object '" + path + "' in this file");
      return false;
    }
    // The file describes a transform under its own key, not as a component entry, so one scratch
    // transform serves for every object.
    if (type.empty() || type == "Transform") out->push_back(&scratch_transform_);
    for (auto& [t, c] : comps_[it->second])
      if (type.empty() || t->name() == type) out->push_back(c);
    return true;
  }
  // A prefab name is tried among the file's own prefabs first. If that fails, Enemy is loaded as
  // Enemy.prefab, while a path that already has an extension goes to the base reader unchanged.
  std::shared_ptr<Asset> LoadAsset(const std::string& path, const AssetTypeQuery& want) override {
    if (local_ && *want.type == typeid(Prefab)) {
      if (auto p = local_->FindPrefab(path)) return p;
      if (std::filesystem::path(path).extension().empty()) {
        // The loader's own message is dropped in favour of one that names both places searched.
        std::string error;
        if (auto a = Resources::LoadAsset(path + ".prefab", want, &error)) return a;
        Error("no prefab '" + path + "' in this file nor a file '" + path + ".prefab'");
        return nullptr;
      }
    }
    return FieldReader::LoadAsset(path, want);
  }

 private:
  const std::unordered_map<std::string, int>& by_path_;
  const std::vector<std::vector<std::pair<const ComponentType*, Component*>>>& comps_;
  const SceneTemplate* local_;
  Transform scratch_transform_;
};

// Reads fields while building: references resolve to the new objects.
class BuildReader : public FieldReader {
 public:
  BuildReader(const ComponentRegistry& r, const std::unordered_map<std::string, int>& by_path,
              const std::vector<SceneObject*>& made, const SceneTemplate* local)
      : FieldReader(r), by_path_(by_path), made_(made), local_(local) {}

  // Paths are those of the template, so the lookup still works when the roots were given a suffix,
  // and other objects in the world with the same name do not matter.
  bool FindObject(const std::string& path, SceneObject** out) override {
    auto it = by_path_.find(path);
    if (it == by_path_.end()) {
      Error("no object '" + path + "'");
      return false;
    }
    *out = made_[static_cast<size_t>(it->second)];
    return true;
  }
  bool FindComponents(const std::string& path, const std::string& type,
                      std::vector<Component*>* out) override {
    out->clear();
    SceneObject* o = nullptr;
    if (!FindObject(path, &o)) return false;
    const ComponentRegistry& reg = registry();
    for (auto& c : o->components()) {
      if (!c->IsAlive()) continue;
      if (type.empty())
        out->push_back(c.get());
      else if (type == "Transform") {
        // The transform is recognised by its address, not through the registry.
        if (c.get() == o->transform()) out->push_back(c.get());
      } else if (const ComponentType* t = reg.TypeOf(c.get()); t && t->name() == type) {
        out->push_back(c.get());
      }
    }
    return true;
  }
  // Has to resolve names in the same order as CheckReader::LoadAsset, or a reference that passed
  // the check could load something else here.
  std::shared_ptr<Asset> LoadAsset(const std::string& path, const AssetTypeQuery& want) override {
    if (local_ && *want.type == typeid(Prefab)) {
      if (auto p = local_->FindPrefab(path)) return p;
      if (std::filesystem::path(path).extension().empty()) {
        std::string error;
        if (auto a = Resources::LoadAsset(path + ".prefab", want, &error)) return a;
        Error("no prefab '" + path + "' in this file nor a file '" + path + ".prefab'");
        return nullptr;
      }
    }
    return FieldReader::LoadAsset(path, want);
  }

 private:
  const std::unordered_map<std::string, int>& by_path_;
  const std::vector<SceneObject*>& made_;
  const SceneTemplate* local_;
};

// Accepts two or three numbers, or a single one if allow_scalar is set: 2 gives (2, 2, 2). With
// two numbers z keeps the value already in *out, so [3, 4] over (0, 0, 5) gives (3, 4, 5). On
// failure *out is unchanged.
bool ReadVec(json::Value j, Vector3* out, bool allow_scalar) {
  if (allow_scalar && j.is_number()) {
    float s = j.as_float();
    *out = {s, s, s};
    return true;
  }
  // The upper limit also keeps the copy loop below inside f.
  if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
  for (json::Value e : j.elements())
    if (!e.is_number()) return false;
  float f[3] = {out->x, out->y, out->z};
  int i = 0;
  for (json::Value e : j.elements()) f[i++] = e.as_float();
  *out = {f[0], f[1], f[2]};
  return true;
}

}  // namespace

// Fills one SceneTemplate and adds problems to the caller's list. A bad part is skipped and
// parsing goes on, so one run can report many mistakes. Objects must be parsed before messages and
// before Check, since both look paths up in by_path_.
class SceneTemplateParser {
 public:
  SceneTemplateParser(SceneTemplate* t, std::vector<std::string>* errors)
      : t_(t), errors_(errors) {}

  // An empty where means the problem concerns the whole file. Otherwise the text reads like:
  // level: object 'Root/Arm': unknown key 'x'.
  void Error(const std::string& where, const std::string& what) {
    errors_->push_back(t_->label_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  void ParseScene(json::Value doc) {
    if (!doc.is_object()) {
      Error("", "expected a JSON object with \"objects\"");
      return;
    }
    for (json::Member m : doc.members())
      if (m.key() != "objects" && m.key() != "prefabs" && m.key() != "messages")
        Error("", "unknown key '" + std::string(m.key()) + "'");
    if (json::Value p = doc.find("prefabs")) {
      if (!p.is_object()) {
        Error("", "\"prefabs\" must be an object of name: object");
      } else {
        for (json::Member m : p.members()) {
          const std::string key(m.key());
          // Each prefab becomes a template of its own. Its copy of the prefab map holds just those
          // before it, so it can name earlier prefabs of the file but not itself or later ones,
          // which rules out a cycle among them.
          auto sub = std::make_shared<SceneTemplate>();
          sub->label_ = t_->label_ + "#" + key;
          sub->doc_ = t_->doc_;
          sub->registry_ = t_->registry_;
          sub->prefabs_ = t_->prefabs_;  // earlier prefabs of the file
          // The error list is shared, so a mistake inside a prefab fails the whole file.
          SceneTemplateParser sp(sub.get(), errors_);
          sp.ParseObject(m.value(), -1, "");
          sp.Check();
          auto prefab = std::make_shared<Prefab>(sub);
          prefab->SetName(key);
          prefab->SetPath(t_->label_ + "#" + key);
          t_->prefabs_[key] = prefab;
        }
      }
    }
    json::Value o = doc.find("objects");
    // A file without objects is accepted, for instance one that holds only prefabs.
    if (!o) return;
    if (!o.is_array()) {
      Error("", "\"objects\" must be a list");
      return;
    }
    for (json::Value e : o.elements()) ParseObject(e, -1, "");
  }

  // After the objects, whose paths and components the messages name.
  void ParseMessages(json::Value doc) {
    json::Value list = doc.is_object() ? doc.find("messages") : json::Value();
    if (!list) return;
    if (!list.is_array()) {
      Error("", "\"messages\" must be a list");
      return;
    }
    size_t i = 0;
    for (json::Value m : list.elements()) {
      const std::string where = "message #" + std::to_string(i++);
      if (!m.is_object()) {
        Error(where, "expected {\"object\", \"method\", \"text\"}, got " + detail::Describe(m));
        continue;
      }
      SceneTemplate::MessageEntry entry;
      std::string path;
      // Stays false after any bad key, so all keys of the entry are reported before it is dropped.
      bool ok = true;
      for (json::Member f : m.members()) {
        std::string_view k = f.key();
        json::Value v = f.value();
        std::string* target = k == "object" ? &path
                              : k == "method" ? &entry.method
                              : k == "text"   ? &entry.text
                                              : nullptr;
        if (!target) {
          Error(where, "unknown key '" + std::string(k) + "'");
          ok = false;
        } else if (!v.is_string()) {
          Error(where, "\"" + std::string(k) + "\" must be a string");
          ok = false;
        } else {
          *target = std::string(v.as_string());
        }
      }
      if (!ok) continue;
      // An empty string counts as missing; the text may be absent or empty.
      if (path.empty() || entry.method.empty()) {
        Error(where, "needs \"object\" and \"method\"");
        continue;
      }
      auto it = t_->by_path_.find(path);
      if (it == t_->by_path_.end()) {
        Error(where, "no object '" + path + "' in this file");
        continue;
      }
      // Stored as an index, so Build needs no path lookup to find the receiver.
      entry.object = it->second;
      bool has = false;
      // One component type with the method is enough; the object's other components need not have
      // it.
      for (const auto& ce : t_->objects_[static_cast<size_t>(entry.object)].components)
        has = has || ce.type->HasMessage(entry.method);
      if (!has) {
        Error(where, "no component of object '" + path + "' has a method '" + entry.method + "'");
        continue;
      }
      t_->messages_.push_back(std::move(entry));
    }
  }

  // Appends one object and then its children, depth first, so a parent's index is always smaller
  // than its child's. A root with children A and B, where A has child C, gives root 0, A 1, C 2, B
  // 3. The parent is -1 for a root.
  void ParseObject(json::Value j, int parent, const std::string& parent_path) {
    SceneTemplate::ObjectEntry e;
    e.parent = parent;
    std::string where_base = parent_path.empty() ? "" : parent_path + "/";
    if (!j.is_object()) {
      Error(where_base.empty() ? "" : "object '" + parent_path + "'",
            "expected an object, got " + detail::Describe(j));
      return;
    }
    // Read ahead of the other keys because the path, used in by_path_ and in the errors below, is
    // made from it. A missing or bad name leaves the entry's default.
    if (json::Value n = j.find("name")) {
      if (n.is_string() && !n.as_string().empty())
        e.name = std::string(n.as_string());
      else
        Error("object under '" + parent_path + "'", "\"name\" must be a non-empty string");
    }
    e.path = where_base + e.name;
    std::string where = "object '" + e.path + "'";
    if (e.name.find('/') != std::string::npos) Error(where, "a name may not contain '/'");
    // Both are held back until the loop ends, so the order of keys in the file does not matter.
    json::Value children;
    json::Value comps;
    for (json::Member m : j.members()) {
      std::string_view k = m.key();
      json::Value v = m.value();
      if (k == "name") continue;
      if (k == "active") {
        if (v.is_bool())
          e.active = v.as_bool();
        else
          Error(where, "\"active\" must be true or false");
      } else if (k == "layer") {
        // A number must be whole, so 2.5 is refused rather than cut to 2. A negative result from
        // NameToLayer means the name is unknown.
        if (v.is_integer() && v.as_int64() >= 0 && v.as_int64() <= 31)
          e.layer = static_cast<int>(v.as_int64());
        else if (v.is_string() && LayerMask::NameToLayer(std::string(v.as_string())) >= 0)
          e.layer = LayerMask::NameToLayer(std::string(v.as_string()));
        else
          Error(where, "\"layer\" must be a whole number 0..31 or a layer name, got " +
                           detail::Describe(v));
      } else if (k == "tag") {
        if (v.is_string())
          e.tag = std::string(v.as_string());
        else
          Error(where, "\"tag\" must be a string");
      } else if (k == "transform") {
        ParseTransform(v, &e, where);
      } else if (k == "components") {
        comps = v;
      } else if (k == "children") {
        children = v;
      } else {
        Error(where, "unknown key '" + std::string(k) + "'");
      }
    }
    // This is the position the entry gets from push_back below; nothing in between may add to
    // objects_.
    int index = static_cast<int>(t_->objects_.size());
    // With duplicate paths the first object keeps the entry. A later one is still built, but
    // references and messages using that path reach the first.
    if (!t_->by_path_.count(e.path)) t_->by_path_[e.path] = index;
    if (comps) ParseComponents(comps, &e, where);
    t_->objects_.push_back(std::move(e));
    if (children) {
      if (!children.is_array()) {
        Error(where, "\"children\" must be a list");
      } else {
        // A copy, because each recursive call can grow objects_ and move its elements, which would
        // leave a reference to the stored path dangling.
        std::string path = t_->objects_[static_cast<size_t>(index)].path;
        for (json::Value c : children.elements()) ParseObject(c, index, path);
      }
    }
  }

  // Absent keys leave the entry's values as they are, and a bad value does not stop the other keys
  // from being read.
  void ParseTransform(json::Value v, SceneTemplate::ObjectEntry* e, const std::string& where) {
    if (!v.is_object()) {
      Error(where, "\"transform\" must be an object");
      return;
    }
    for (json::Member m : v.members()) {
      std::string_view k = m.key();
      json::Value x = m.value();
      if (k == "position") {
        if (!ReadVec(x, &e->position, false))
          Error(where,
                "transform position must be [x, y] or [x, y, z], got " + detail::Describe(x));
      } else if (k == "rotation") {
        // A plain number turns about z: 90 gives (0, 0, 90).
        if (x.is_number())
          e->euler = {0, 0, x.as_float()};
        else if (!ReadVec(x, &e->euler, false))
          Error(where,
                "transform rotation must be degrees z or [x, y, z], got " + detail::Describe(x));
      } else if (k == "scale") {
        // Starts from one so that [2, 3] becomes (2, 3, 1).
        Vector3 s = Vector3::one();
        if (!ReadVec(x, &s, true))
          Error(where,
                "transform scale must be s, [x, y] or [x, y, z], got " + detail::Describe(x));
        else
          e->scale = s;
      } else {
        Error(where, "unknown transform key '" + std::string(k) + "'");
      }
    }
  }

  // Turns each entry into its registered type and a list of field index and JSON value pairs.
  // Values are not converted here; Check does that once, and each Build does it again for the new
  // components.
  void ParseComponents(json::Value v, SceneTemplate::ObjectEntry* e, const std::string& where) {
    if (!v.is_array()) {
      Error(where, "\"components\" must be a list");
      return;
    }
    size_t i = 0;
    for (json::Value c : v.elements()) {
      // Counts from 0 and includes faulty entries. The number identifies the component until its
      // type name is known.
      std::string cwhere = where + " component #" + std::to_string(i++);
      if (!c.is_object()) {
        Error(cwhere, "expected an object with \"type\"");
        continue;
      }
      json::Value type_value = c.find("type");
      if (!type_value.is_string()) {
        Error(cwhere, "missing \"type\"");
        continue;
      }
      const std::string tname(type_value.as_string());
      cwhere = where + " component '" + tname + "'";
      SceneTemplate::ComponentEntry ce;
      ce.type = t_->registry_->Find(tname);
      // Without a type no field name can be looked up, so the rest of the entry is skipped.
      if (!ce.type) {
        Error(cwhere, tname == "Transform" ? "the transform is set with \"transform\""
                                           : "unknown component type");
        continue;
      }
      for (json::Member m : c.members()) {
        std::string_view k = m.key();
        json::Value x = m.value();
        if (k == "type") continue;
        if (k == "enabled") {
          if (x.is_bool())
            ce.enabled = x.as_bool();
          else
            Error(cwhere, "\"enabled\" must be true or false");
        } else if (k == "fields") {
          if (!x.is_object()) {
            Error(cwhere, "\"fields\" must be an object");
            continue;
          }
          for (json::Member f : x.members()) {
            // Keeping the index saves a name lookup on later reads. The pairs stay in file order,
            // which is the order Build applies them in.
            int fi = ce.type->fields().FindField(f.key());
            if (fi < 0)
              Error(cwhere, "field '" + std::string(f.key()) + "': unknown field");
            else
              ce.fields.emplace_back(fi, f.value());
          }
        } else {
          Error(cwhere, "unknown key '" + std::string(k) + "'");
        }
      }
      e->components.push_back(std::move(ce));
    }
  }

  // Reads every field into scratch components, so value errors and broken
  // references are found before anything is built.
  void Check() {
    const ComponentRegistry& reg = *t_->registry_;
    // comps[i][k] matches objects_[i].components[k]. It holds bare pointers; the scratch map below
    // owns the components until Check returns.
    std::vector<std::vector<std::pair<const ComponentType*, Component*>>> comps(
        t_->objects_.size());
    // One scratch component per type serves every object: reading only finds
    // errors, and references only need a component of the right type.
    std::unordered_map<const ComponentType*, std::unique_ptr<Component>> scratch;
    for (size_t i = 0; i < t_->objects_.size(); ++i)
      for (auto& ce : t_->objects_[i].components) {
        // A reference to the map slot, so Create runs once per type and its result stays in the
        // map.
        auto& c = scratch[ce.type];
        if (!c) c = ce.type->Create();
        comps[i].emplace_back(ce.type, c.get());
      }
    CheckReader reader(reg, t_->by_path_, comps, t_);
    for (size_t i = 0; i < t_->objects_.size(); ++i) {
      auto& obj = t_->objects_[i];
      for (size_t k = 0; k < obj.components.size(); ++k) {
        auto& ce = obj.components[k];
        void* self = ce.type->Self(comps[i][k].second);
        for (auto& [fi, value] : ce.fields) {
          // Cleared before each field, so an error is reported once and under the component it
          // came from.
          reader.ClearErrors();
          ce.type->fields().ReadField(fi, self, value, reader);
          for (auto& err : reader.errors())
            Error("object '" + obj.path + "' component '" + ce.type->name() + "'", err);
        }
      }
    }
  }

 private:
  SceneTemplate* t_;
  std::vector<std::string>* errors_;
};

std::shared_ptr<SceneTemplate> SceneTemplate::Parse(const std::string& label,
                                                    const std::string& text, Kind kind,
                                                    const ComponentRegistry& registry,
                                                    std::vector<std::string>* errors) {
  std::string why;
  auto doc = json::ParseShared(text, &why);
  if (!doc) {
    errors->push_back(label + ": not valid JSON: " + why);
    return nullptr;
  }
  return FromDocument(label, std::move(doc), kind, registry, errors);
}

// The registry is kept as a plain pointer, so it must outlive the template and any messages still
// waiting for delivery.
std::shared_ptr<SceneTemplate> SceneTemplate::FromDocument(
    const std::string& label, std::shared_ptr<const json::Document> doc, Kind kind,
    const ComponentRegistry& registry, std::vector<std::string>* errors) {
  auto t = std::make_shared<SceneTemplate>();
  t->label_ = label;
  t->doc_ = std::move(doc);
  t->registry_ = &registry;
  // The list may already hold the caller's errors, so success means that the count did not grow: 2
  // before and 2 after returns the template.
  size_t before = errors->size();
  SceneTemplateParser p(t.get(), errors);
  // A scene wraps its objects, prefabs and messages in one outer object; otherwise the document
  // itself is a single root object.
  if (kind == Kind::Scene) {
    p.ParseScene(t->doc_->root());
    p.ParseMessages(t->doc_->root());
  } else
    p.ParseObject(t->doc_->root(), -1, "");
  p.Check();
  if (errors->size() != before) return nullptr;
  return t;
}

// Returns null for an unknown name, which the readers take as the cue to look for a file.
std::shared_ptr<Prefab> SceneTemplate::FindPrefab(const std::string& name) const {
  auto it = prefabs_.find(name);
  return it == prefabs_.end() ? nullptr : it->second;
}

// Each call makes a new set of objects and returns just the roots, or an empty list without a
// current world. The suffix, and the position and rotation if not null, are applied to every root
// alike; children keep their names and local values.
std::vector<SceneObject*> SceneTemplate::Build(Transform* parent, const Vector3* position,
                                               const Quaternion* rotation,
                                               const std::string& root_suffix) const {
  std::vector<SceneObject*> roots;
  World* w = World::Current();
  if (!w) return roots;
  // Comes after the early return, so each BeginLoad is matched by the EndLoad at the end.
  w->BeginLoad();
  std::vector<SceneObject*> made(objects_.size(), nullptr);
  std::vector<std::vector<Component*>> comps(objects_.size());
  for (size_t i = 0; i < objects_.size(); ++i) {
    const ObjectEntry& e = objects_[i];
    // A parent has a smaller index than its child, so its slot in made is already filled.
    Transform* p = e.parent >= 0 ? made[static_cast<size_t>(e.parent)]->transform() : parent;
    SceneObject* o = SceneObject::Create(e.parent >= 0 ? e.name : e.name + root_suffix, p);
    made[i] = o;
    Transform* t = o->transform();
    t->SetLocalPosition(e.position);
    if (e.euler != Vector3::zero()) t->SetLocalRotation(Quaternion::Euler(e.euler));
    if (e.scale != Vector3::one()) t->SetLocalScale(e.scale);
    o->tag = e.tag;
    o->layer = e.layer;
    if (!e.active) o->SetActive(false);
    if (e.parent < 0) {
      roots.push_back(o);
      // Set after the local values, so a given position or rotation replaces the one from the
      // file.
      if (position) t->SetPosition(*position);
      if (rotation) t->SetRotation(*rotation);
    }
    comps[i].reserve(e.components.size());
    for (const ComponentEntry& ce : e.components) {
      Component* c = ce.type->AddTo(o);
      if (!ce.enabled) c->SetEnabled(false);
      comps[i].push_back(c);
    }
  }
  // Created once made is complete, so a path resolves whether its object comes earlier or later in
  // the file.
  BuildReader reader(*registry_, by_path_, made, this);
  for (size_t i = 0; i < objects_.size(); ++i) {
    for (size_t k = 0; k < objects_[i].components.size(); ++k) {
      const ComponentEntry& ce = objects_[i].components[k];
      if (ce.fields.empty()) continue;
      void* self = ce.type->Self(comps[i][k]);
      for (auto& [fi, value] : ce.fields) ce.type->fields().ReadField(fi, self, value, reader);
    }
  }
  // Errors at this stage, such as an asset that has gone since the check, are logged and do not
  // undo the build.
  for (auto& err : reader.errors()) Debug::LogError(label_ + ": " + err);
  if (!messages_.empty()) {
    // Copies: an outer load may deliver them after this template is gone.
    std::vector<std::pair<Ref<SceneObject>, MessageEntry>> calls;
    calls.reserve(messages_.size());
    for (const MessageEntry& m : messages_)
      calls.emplace_back(made[static_cast<size_t>(m.object)], m);
    // The callback owns its calls and holds objects through Ref, so a receiver destroyed before
    // delivery is skipped.
    w->AfterLoad([calls = std::move(calls), reg = registry_] {
      for (const auto& [ref, m] : calls) {
        SceneObject* o = ref.get();
        if (!o) continue;
        // The live components are gathered first because a delivered message may add or remove
        // components, which would disturb a walk over the object's own list. Each is fetched again
        // before its turn in case an earlier receiver destroyed it.
        std::vector<Ref<Component>> receivers;
        for (auto& c : o->components())
          if (c->IsAlive()) receivers.emplace_back(c.get());
        for (const auto& r : receivers)
          if (Component* c = r.get())
            if (const ComponentType* t = reg->TypeOf(c)) t->Deliver(c, m.method, m.text);
      }
    });
  }
  w->EndLoad();
  return roots;
}

namespace {
// Writes an object and, by recursion, its live children. Values such as layer 0, tag Untagged or
// scale one are left out, so they must match what the parser assumes for an absent key.
Json WriteObject(const SceneObject* o, const ComponentRegistry& reg, FieldWriter& w) {
  Json j;
  j["name"] = o->name();
  if (!o->activeSelf()) j["active"] = false;
  if (o->layer != 0) j["layer"] = o->layer;
  if (o->tag != "Untagged") j["tag"] = o->tag;
  const Transform* t = o->transform();
  Vector3 p = t->localPosition(), e = t->localEulerAngles(), s = t->localScale();
  // Euler angles come back from the quaternion with float noise; 1e-4 degree is plenty.
  auto round = [](float v) {
    // For example, 89.99999 becomes 90 and 0.00003 becomes 0, so the latter angle no longer counts
    // as a rotation.
    float r = std::round(v * 1e4f) / 1e4f;
    // Negative zero equals 0 in this comparison and is replaced by plain 0, so it is not written
    // as -0.0.
    return r == 0.0f ? 0.0f : r;
  };
  e = {round(e.x), round(e.y), round(e.z)};
  Json tj = Json::object();
  if (p != Vector3::zero()) tj["position"] = {p.x, p.y, p.z};
  if (e != Vector3::zero()) tj["rotation"] = {e.x, e.y, e.z};
  if (s != Vector3::one()) tj["scale"] = {s.x, s.y, s.z};
  if (!tj.empty()) j["transform"] = tj;
  Json comps = Json::array();
  for (auto& c : o->components()) {
    // The transform was already written under its own key.
    if (!c->IsAlive() || c.get() == t) continue;
    const ComponentType* type = reg.TypeOf(c.get());
    // A type unknown to the registry has no name or field table to write, so the component is left
    // out silently.
    if (!type) continue;
    // The doubled braces make the JSON library build an object with one key; single braces would
    // give a two-element array.
    Json cj = {{"type", type->name()}};
    if (!c->enabled()) cj["enabled"] = false;
    Json fields = type->fields().WriteFields(type->Self(c.get()), w);
    if (!fields.empty()) cj["fields"] = fields;
    comps.push_back(cj);
  }
  if (!comps.empty()) j["components"] = comps;
  Json children = Json::array();
  for (Transform* ch : t->children())
    if (ch->gameObject()->IsAlive()) children.push_back(WriteObject(ch->gameObject(), reg, w));
  if (!children.empty()) j["children"] = children;
  return j;
}
}  // namespace

// Null and dead roots are passed over. The result holds objects in the layout ParseScene reads,
// without prefabs or messages.
Json SceneTemplate::Write(const std::vector<SceneObject*>& roots,
                          const ComponentRegistry& registry) {
  FieldWriter w(registry);
  Json objects = Json::array();
  for (SceneObject* r : roots)
    if (r && r->IsAlive()) objects.push_back(WriteObject(r, registry, w));
  return {{"objects", objects}};
}

}  // namespace engine
