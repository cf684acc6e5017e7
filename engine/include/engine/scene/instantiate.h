#pragma once
// Copies of prefabs and of live objects. The copy's root is named after the
// original with "(Clone)" appended, as the platform does ("Ball(Clone)").
// Component fields are copied; references to objects and components inside
// the copied tree point into the copy, references outside stay as they are.
// Awake/OnEnable of the copy run once the whole copy exists. With a parent
// and no position, the root keeps its local pose under the parent; with a
// position and rotation, they are the root's world pose. Main thread.

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Prefab;

SceneObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
SceneObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);
// Copies a live object with its children. Components of types that are not
// registered cannot be copied: they are left out with a warning.
SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject* original, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);
// Copies the component's object and returns the copy's counterpart.
template <typename C>
C* Instantiate(const C* component, Transform* parent = nullptr) {
  if (!component) return nullptr;
  SceneObject* copy = Instantiate(component->gameObject(), parent);
  if (!copy) return nullptr;
  // Same position among the components of the same type.
  auto src = component->gameObject()->template GetComponents<C>();
  auto dst = copy->template GetComponents<C>();
  for (size_t i = 0; i < src.size() && i < dst.size(); ++i)
    if (src[i] == component) return dst[i];
  return nullptr;
}

}  // namespace engine
