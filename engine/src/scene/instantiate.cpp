/*
 * Makes copies of prefabs and of live objects. A prefab is built from its template, while a live
 * object is copied in two passes: CopyTree creates the objects and components and records each
 * original with its copy, then the fields are copied with that complete map at hand. Position and
 * rotation are passed as pointers so that null means keeping the source's own values.
 */
#include "engine/scene/instantiate.h"

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/prefab.h"

namespace engine {

namespace {

SceneObject* FromPrefab(const Prefab& prefab, Transform* parent, const Vector3* position,
                        const Quaternion* rotation) {
  const SceneTemplate* t = prefab.sceneTemplate();
  if (!t || t->objects().empty()) {
    Debug::LogError("Instantiate: prefab '" + prefab.name() + "' is empty");
    return nullptr;
  }
  auto roots = t->Build(parent, position, rotation, "(Clone)");
  // Callers get only the first root, even if the template built several.
  return roots.empty() ? nullptr : roots.front();
}

// A component whose copy exists but whose fields are not yet filled in. Copying waits until the
// whole tree is made, because a field may refer to an object or component that is created later.
struct Pending {
  const ComponentType* type;
  const Component* from;
  Component* to;
};

void CopyTree(const SceneObject* src, Transform* parent, FieldCopier& copier,
              std::vector<Pending>& pending, const ComponentRegistry& reg, bool is_root,
              SceneObject** out) {
  // Only the top object gets the suffix: copying "Tank" with child "Gun" gives "Tank(Clone)" with
  // child "Gun".
  SceneObject* o = SceneObject::Create(is_root ? src->name() + "(Clone)" : src->name(), parent);
  *out = o;
  copier.Map(src, o);
  copier.Map(src->transform(), o->transform());
  const Transform* st = src->transform();
  Transform* t = o->transform();
  t->SetLocalPosition(st->localPosition());
  t->SetLocalRotation(st->localRotation());
  t->SetLocalScale(st->localScale());
  o->tag = src->tag;
  o->layer = src->layer;
  if (!src->activeSelf()) o->SetActive(false);
  for (auto& c : src->components()) {
    // The new object already has its Transform, which was mapped and set above, so adding another
    // is avoided.
    if (!c->IsAlive() || c.get() == st) continue;
    const ComponentType* type = reg.TypeOf(c.get());
    if (!type) {
      Debug::LogWarning("Instantiate: a component of '" + src->name() +
                        "' has an unregistered type (" + c->TypeName() + ") and is not copied");
      continue;
    }
    Component* copy = type->AddTo(o);
    // The enabled flag is carried over here, ahead of the field pass.
    if (!c->enabled()) copy->SetEnabled(false);
    copier.Map(c.get(), copy);
    pending.push_back({type, c.get(), copy});
  }
  for (Transform* ch : st->children()) {
    if (!ch->gameObject()->IsAlive()) continue;
    SceneObject* child = nullptr;
    CopyTree(ch->gameObject(), t, copier, pending, reg, false, &child);
  }
}

SceneObject* FromObject(const SceneObject* original, Transform* parent, const Vector3* position,
                        const Quaternion* rotation) {
  World* w = World::Current();
  if (!w || !original || !original->IsAlive()) return nullptr;
  const ComponentRegistry& reg = ComponentRegistry::Instance();
  // Creation, placement and field copying all lie between BeginLoad and EndLoad. The early return
  // stays above this line so that the pair remains balanced.
  w->BeginLoad();
  FieldCopier copier(reg);
  std::vector<Pending> pending;
  SceneObject* root = nullptr;
  CopyTree(original, parent, copier, pending, reg, true, &root);
  // Runs after CopyTree, which has set the source's local values, so a given position or rotation
  // replaces them. Scale is always taken from the source.
  if (position) root->transform()->SetPosition(*position);
  if (rotation) root->transform()->SetRotation(*rotation);
  for (auto& p : pending)
    p.type->fields().CopyFields(p.type->Self(const_cast<Component*>(p.from)), p.type->Self(p.to),
                                copier);
  w->EndLoad();
  return root;
}

}  // namespace

SceneObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return FromPrefab(prefab, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                         Transform* parent) {
  return FromPrefab(prefab, parent, &position, &rotation);
}

SceneObject* Instantiate(const SceneObject* original, Transform* parent) {
  return FromObject(original, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject* original, Vector3 position, Quaternion rotation,
                         Transform* parent) {
  return FromObject(original, parent, &position, &rotation);
}

}  // namespace engine
