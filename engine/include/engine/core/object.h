#pragma once
// Scene objects, their transforms and components.
//
// Ownership: the World owns every SceneObject; a SceneObject owns its
// components. Code outside the engine keeps `Ref<T>` handles, which read as
// null once the object or component has been destroyed; raw pointers are only
// valid within the current call.
//
// Lifecycle order (all on the main thread):
// - `Awake` then `OnEnable` run inside `AddComponent` when the object is active
//   in the hierarchy; for an inactive object they wait until it first becomes
//   active. While a scene is being loaded (World::BeginLoad/EndLoad) they wait
//   for the end of the load and then run by type execution order (lower first,
//   `static constexpr int kExecutionOrder` on the type, default 0), then in
//   creation order, which is file order with parents first.
// - `Start` runs before the component's first `Update`, at the beginning of the
//   first frame in which it is active and enabled; a component that is
//   inactive stays waiting.
// - Each frame: input, physics, main-thread posts, pending `Start`s, `Update`
//   (by execution order, then creation order), routines, `LateUpdate`, camera
//   renders, immediate-mode GUI, end-of-frame routines, destruction.
// - A component added during a frame gets its first `Update` in the next
//   frame. `Destroy` takes effect at the end of the frame; `DestroyImmediate`
//   calls `OnDisable`/`OnDestroy` at once and frees the memory once no frame
//   callback can still be running on it.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class World;
class SceneObject;
class Component;
class Transform;
class Collider2D;
struct Collision2D;
class Routine;
struct RoutineId;

// Liveness token shared between an engine object and its handles.
struct LifeToken {
  bool alive = true;
};

// Base of scene objects and components (and of assets that can be destroyed).
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instance_id_; }
  bool IsAlive() const { return !destroyed_; }
  const std::shared_ptr<LifeToken>& life() const;
  // The liveness token of the object at `p`, or null when no object lives
  // there any more. Never reads through `p` unless an object is registered at
  // that address, so a stale pointer is safe to pass.
  static std::shared_ptr<LifeToken> LifeOf(const Object* p);

 protected:
  void MarkDestroyed();

 private:
  static int NextInstanceId();
  int instance_id_;
  bool destroyed_ = false;
  mutable std::shared_ptr<LifeToken> life_;
};

// A handle that reads as null once its target has been destroyed. Made from
// a pointer whose object is gone (even one whose memory was freed) it is null.
// There is no operator*: a dead handle has nothing to refer to, so callers
// test get() first.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  // The sanitizer's type check would read through a stale p.
  __attribute__((no_sanitize("vptr"))) Ref(T* p) {  // NOLINT
    if (!p) return;
    const Object* o = p;  // a base-class conversion: nothing is read through p
    std::shared_ptr<LifeToken> life = Object::LifeOf(o);
    // The address may since hold another object: accept it only as a T.
    if (life && life->alive && dynamic_cast<const T*>(o) == p) {
      ptr_ = p;
      life_ = std::move(life);
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {  // NOLINT
    if (U* p = o.get()) {
      ptr_ = p;
      life_ = o.life_;
    }
  }

  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  template <typename U>
  Ref<U> As() const {
    Ref<U> r;
    if (U* p = dynamic_cast<U*>(get())) {
      r.ptr_ = p;
      r.life_ = life_;
    }
    return r;
  }

 private:
  template <typename U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

// Base class of every behaviour attached to a scene object.
class Component : public Object {
 public:
  static constexpr int kExecutionOrder = 0;
  ~Component() override;

  SceneObject* gameObject() const { return object_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  int executionOrder() const { return execution_order_; }

  // Routines owned by this component (see routine.h).
  RoutineId StartRoutine(Routine r);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls the registered message `method` (ComponentType::Message) of this
  // component after `seconds` of scaled time; a time scale of 0 holds it.
  void Invoke(const std::string& method, float seconds);
  // Drops the pending calls of `method`; without a name, all of them.
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  // A call of `method` is pending (until it runs or is cancelled).
  bool IsInvoking(const std::string& method) const;
  // Set by the scene layer: delivers a registered message without text;
  // false when the component's type has no such message.
  static inline bool (*deliver_invoke)(Component* c, const std::string& method) = nullptr;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool include_inactive = false) const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Pointer hooks, raised on the collider under the pointer.
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}
  // Contact hooks, raised after the physics step.
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*c*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*c*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*c*/) {}

  // Type name used for messages and diagnostics (registry name once registered).
  virtual const char* TypeName() const { return typeid(*this).name(); }

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  int execution_order_ = 0;
  uint64_t sequence_ = 0;   // creation order
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_called_ = false;  // OnEnable ran and OnDisable has not yet
  bool is_transform_ = false;
  bool in_start_list_ = false;
  bool destroying_ = false;  // OnDisable/OnDestroy of its own destruction running
  int update_bucket_ = -1;
  size_t update_index_ = 0;
  struct PendingInvoke {
    std::string method;
    uint64_t routine = 0;
    uint64_t token = 0;
  };
  void FinishInvoke(uint64_t token);
  std::vector<PendingInvoke> invokes_;
  uint64_t invoke_tokens_ = 0;
};

// Position, rotation and scale of a scene object relative to its parent,
// with the parent/children hierarchy.
class Transform : public Component {
 public:
  Transform();

  Vector3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return local_rotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localEulerAngles() const { return local_rotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  Vector3 localScale() const { return local_scale_; }
  void SetLocalScale(Vector3 s);

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void Translate(Vector3 d) { SetPosition(position() + d); }
  void Rotate(float z_degrees) {
    SetLocalRotation(local_rotation_ * Quaternion::Euler(0, 0, z_degrees));
  }

  Transform* parent() const { return parent_; }
  // Re-parents; with world_position_stays the world pose is kept.
  void SetParent(Transform* parent, bool world_position_stays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* t) const;
  // Finds a descendant by relative path "a/b/c" (direct children per segment).
  Transform* Find(const std::string& path) const;
  // Full path from the root, "root/child/leaf".
  std::string GetPath() const;

  const char* TypeName() const override { return "Transform"; }

 private:
  friend class SceneObject;
  friend class World;
  void MarkDirty();
  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4x4 world_;
  mutable bool dirty_ = true;
};

class SceneObject : public Object {
 public:
  // Creates an object at the root of the active scene, or under `parent`.
  static SceneObject* Create(const std::string& name = "New Object", Transform* parent = nullptr);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  Transform* transform() const { return transform_; }

  std::string tag = "Untagged";
  int layer = 0;  // 0..31
  bool CompareTag(const std::string& t) const { return tag == t; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool value);

  // Scene this root belongs to (an id of the World; -1 = kept across loads).
  int sceneId() const;

  template <typename T, typename... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), T::kExecutionOrder);
    return raw;
  }
  // Adds a component made elsewhere (the component registry uses this).
  Component* AttachComponent(std::unique_ptr<Component> c, int execution_order);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_->children())
      if (auto* t = ch->gameObject()->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, include_inactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent(bool include_inactive = false) const {
    for (const SceneObject* o = this; o; o = o->parentObject())
      if (include_inactive || o->active_in_hierarchy_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInParent(bool include_inactive = false) const {
    std::vector<T*> out;
    for (const SceneObject* o = this; o; o = o->parentObject())
      if (include_inactive || o->active_in_hierarchy_)
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }
  SceneObject* parentObject() const;

  // Finds an active object by name, or by path "a/b/c" from a root.
  static SceneObject* Find(const std::string& name_or_path);
  // Every live object (active only unless include_inactive), roots first in
  // scene order, then depth first.
  static std::vector<SceneObject*> All(bool include_inactive = false);
  template <typename T>
  static T* FindObjectOfType(bool include_inactive = false) {
    for (SceneObject* o : All(include_inactive))
      for (auto& c : o->components_)
        if (c->IsAlive() && (include_inactive || c->enabled()))
          if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  static std::vector<T*> FindObjectsOfType(bool include_inactive = false) {
    std::vector<T*> out;
    for (SceneObject* o : All(include_inactive))
      for (auto& c : o->components_)
        if (c->IsAlive() && (include_inactive || c->enabled()))
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  explicit SceneObject(const std::string& name);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* ch : transform_->children())
      ch->gameObject()->CollectInChildren<T>(out, include_inactive);
  }
  std::string name_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroy_queued_ = false;  // waits for the end-of-frame destruction
  int teardown_ = 0;             // id of the destruction tearing it down, 0 when none
  int scene_id_ = 0;
  size_t world_index_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return object_ ? object_->GetComponentInChildren<T>(include_inactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent(bool include_inactive) const {
  return object_ ? object_->GetComponentInParent<T>(include_inactive) : nullptr;
}

// Destroys an object (with its children) or a component at the end of the
// frame, or after `delay` seconds of scaled time. Destroying twice is harmless.
void Destroy(Object* o, float delay = 0.0f);
// Destroys at once (see the lifecycle notes above).
void DestroyImmediate(Object* o);

}  // namespace engine
