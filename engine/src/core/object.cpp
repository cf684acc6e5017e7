/*
 * Gives objects their identity and lifetime, and builds components, the transform tree and scene
 * objects on top. Objects register their address when constructed, and a shared life token tells
 * handles when one has died or been marked destroyed. World matrices are cached per transform and
 * rebuilt on demand after a change. Activation, destruction and parent changes are passed to the
 * current World, and without one many calls do nothing or use a local default.
 */
#include "engine/core/object.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

#include "engine/core/application.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace engine {

namespace {
std::atomic<int> g_next_instance_id{0};

// Addresses of every object that exists, so a handle can be made from a
// pointer without reading through it.
struct Registry {
  std::mutex mu;
  std::unordered_set<const Object*> live;
};
Registry& Live() {
  static Registry* r = new Registry;  // outlives every static object
  return *r;
}
}  // namespace

int Object::NextInstanceId() { return ++g_next_instance_id; }

Object::Object() : instance_id_(NextInstanceId()) {
  Registry& r = Live();
  std::lock_guard<std::mutex> l(r.mu);
  r.live.insert(this);
}

Object::~Object() {
  {
    Registry& r = Live();
    std::lock_guard<std::mutex> l(r.mu);
    // Erased under the lock that LifeOf also takes, so a later lookup gets null instead of reading
    // a dead object.
    r.live.erase(this);
  }
  // Handles share ownership of the token, so it can outlive the object and still report its death.
  if (life_) life_->alive = false;
}

// Creates the token on first request, so objects without handles need no allocation. One made
// after MarkDestroyed starts out dead.
const std::shared_ptr<LifeToken>& Object::life() const {
  if (!life_) {
    life_ = std::make_shared<LifeToken>();
    life_->alive = !destroyed_;
  }
  return life_;
}

// p may dangle: it is only compared by address until the registry confirms it. If the address has
// been reused, the result is the new object's token.
std::shared_ptr<LifeToken> Object::LifeOf(const Object* p) {
  if (!p) return nullptr;
  Registry& r = Live();
  std::lock_guard<std::mutex> l(r.mu);
  if (!r.live.count(p)) return nullptr;
  return p->life();
}

// Makes handles report the object dead while its memory still exists; the destructor may run
// later.
void Object::MarkDestroyed() {
  destroyed_ = true;
  if (life_) life_->alive = false;
}

// ---- Component ---------------------------------------------------------------

Component::~Component() = default;

Transform* Component::transform() const { return object_ ? object_->transform() : nullptr; }

const std::string& Component::name() const {
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::string empty;
  return object_ ? object_->name() : empty;
}

const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return object_ ? object_->tag : untagged;
}

bool Component::CompareTag(const std::string& t) const { return tag() == t; }

// With a World the change is handed over and the flag is not written here; without one the flag is
// simply set.
void Component::SetEnabled(bool value) {
  if (World* w = World::Current()) w->SetComponentEnabled(this, value);
  else enabled_ = value;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && IsAlive() && object_ && object_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine r) { return engine::StartRoutine(this, std::move(r)); }
void Component::StopRoutine(RoutineId id) { engine::StopRoutine(id); }
void Component::StopAllRoutines() { engine::StopAllRoutines(this); }

void Component::Invoke(const std::string& method, float seconds) {
  // The routine needs a key for its own record, but its id is known only after StartRoutine
  // returns, so a token is made beforehand.
  const uint64_t token = ++invoke_tokens_;
  // Values are passed as parameters, not captured, because a coroutine frame copies its parameters
  // while captures would die with this temporary lambda.
  RoutineId id = StartRoutine([](Component* c, std::string m, float s, uint64_t t) -> Routine {
    co_await Seconds(s);
    // The record goes before delivery, so IsInvoking no longer counts this call inside the method,
    // and the method can schedule itself again.
    c->FinishInvoke(t);
    if (!Component::deliver_invoke || !Component::deliver_invoke(c, m))
      Debug::LogWarning("Invoke " + m + ": " + c->TypeName() + " has no such message");
  }(this, method, seconds, token));
  // A zero id means the routine did not start or has already ended, so there is nothing to cancel
  // later.
  if (id) invokes_.push_back({method, id.id, token});
}

void Component::FinishInvoke(uint64_t token) {
  for (size_t i = 0; i < invokes_.size(); ++i)
    if (invokes_[i].token == token) {
      invokes_.erase(invokes_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void Component::CancelInvoke(const std::string& method) {
  std::vector<PendingInvoke> keep;
  for (PendingInvoke& p : invokes_) {
    if (p.method == method)
      engine::StopRoutine(RoutineId{p.routine});
    else
      keep.push_back(std::move(p));
  }
  invokes_.swap(keep);
}

void Component::CancelInvoke() {
  std::vector<PendingInvoke> all;
  // Emptying the member first means that code run while routines are stopped cannot alter the list
  // being walked.
  all.swap(invokes_);
  for (PendingInvoke& p : all) engine::StopRoutine(RoutineId{p.routine});
}

bool Component::IsInvoking(const std::string& method) const {
  for (const PendingInvoke& p : invokes_)
    if (p.method == method) return true;
  return false;
}

// ---- Transform ---------------------------------------------------------------

Transform::Transform() = default;

void Transform::MarkDirty() {
  if (dirty_) return;  // descendants of a dirty node are dirty already
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
  local_position_ = p;
  // Clearing the flag gets past the early return in MarkDirty, so the direct children are always
  // visited; those already dirty end the walk there.
  dirty_ = false;
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  local_rotation_ = q;
  dirty_ = false;
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  local_scale_ = s;
  dirty_ = false;
  MarkDirty();
}

// The recursive call refreshes ancestors first, so a node becomes clean only when everything above
// it is clean. MarkDirty's early return depends on that rule.
const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(local_position_, local_rotation_, local_scale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vector3 Transform::position() const {
  if (!parent_) return local_position_;
  const Matrix4x4& m = localToWorldMatrix();
  return {m(0, 3), m(1, 3), m(2, 3)};
}

void Transform::SetPosition(Vector3 p) {
  // The setter stores a value relative to the parent, so the world point is first taken into the
  // parent's space.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void Transform::SetRotation(Quaternion q) {
  // World rotation is parent * local, so local is the parent's inverse * q, in that order.
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

// Multiplies scales per axis up the chain: 2 on the parent and 3 here give 6. Skew caused by
// rotation under uneven scale is not represented.
Vector3 Transform::lossyScale() const {
  if (!parent_) return local_scale_;
  return Vector3::Scale(parent_->lossyScale(), local_scale_);
}

// An unrotated, unscaled root needs only a subtraction. Otherwise the full matrix is inverted; a
// zero scale makes it singular, and the result is then (0, 0, 0).
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  if (!parent_ && local_rotation_ == Quaternion::identity() && local_scale_ == Vector3::one())
    return p - local_position_;
  return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(i)];
}

// A transform counts as a child of itself, so SetParent rejects self-parenting along with longer
// cycles.
bool Transform::IsChildOf(const Transform* t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == t) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Debug::LogError("Transform.SetParent: '" + name() + "' cannot be parented under its own child");
    return;
  }
  // World values must be read before the links change, since they are computed through the old
  // parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Transform* old = parent_;
  if (old) std::erase(old->children_, this);
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  if (world_position_stays) {
    if (parent) {
      Vector3 ps = parent->lossyScale();
      // A world scale of 6 under a parent scale of 2 gives 3. A zero parent scale cannot be
      // undone, so that axis becomes 0 instead of infinite.
      auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
      local_rotation_ = parent->rotation().Inverse() * wr;
      local_scale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
      local_position_ = parent->InverseTransformPoint(wp);
    } else {
      local_position_ = wp;
      local_rotation_ = wr;
      local_scale_ = ws;
    }
  }
  // The fields were written without the setters, and the cached matrices depend on the new parent
  // even if the local values are unchanged.
  dirty_ = false;
  MarkDirty();
  // Told last, when both child lists and the parent link already agree; old is null if this was a
  // root.
  if (World* w = World::Current()) w->OnParentChanged(gameObject(), old);
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  if (World* w = World::Current()) {
    auto& roots = w->RootObjects(gameObject()->sceneId());
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  return 0;
}

namespace {
template <typename T>
void MoveInList(std::vector<T*>& list, T* item, int index) {
  // index counts positions after the item is taken out: moving A to 1 in [A, B, C] gives [B, A,
  // C]. Values out of range are clamped.
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int i) {
  if (parent_) {
    MoveInList(parent_->children_, this, i);
  } else if (World* w = World::Current()) {
    // The cast edits the returned root list in place, so the new order is kept.
    auto& roots = const_cast<std::vector<SceneObject*>&>(w->RootObjects(gameObject()->sceneId()));
    MoveInList(roots, gameObject(), i);
  }
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Follows the path one segment at a time through direct children, taking the first living match
// and never backtracking to a later sibling of the same name. Inactive objects match too. Empty
// segments are skipped, so "a//b" equals "a/b" and "" returns this transform.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!seg.empty()) {
      const Transform* next = nullptr;
      for (Transform* c : cur->children_)
        if (c->gameObject()->IsAlive() && c->name() == seg) {
          next = c;
          break;
        }
      if (!next) return nullptr;
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

std::string Transform::GetPath() const {
  std::string p = name();
  for (const Transform* t = parent_; t; t = t->parent_) p = t->name() + "/" + p;
  return p;
}

// ---- SceneObject -------------------------------------------------------------

SceneObject::SceneObject(const std::string& name) : name_(name) {}
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(const std::string& name, Transform* parent) {
  World* w = World::Current();
  if (!w) return nullptr;
  return w->NewObject(name, parent);
}

void SceneObject::SetActive(bool value) {
  if (World* w = World::Current()) w->SetObjectActive(this, value);
}

// The scene is read from the root, so reparenting a subtree changes its scene without touching its
// members.
int SceneObject::sceneId() const { return transform_->root()->gameObject()->scene_id_; }

SceneObject* SceneObject::parentObject() const {
  return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> c, int execution_order) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->execution_order_ = execution_order;
  World* w = World::Current();
  raw->sequence_ = w ? w->NextSequence() : 0;
  components_.push_back(std::move(c));
  // Announced last, so the World sees a component that already has its owner, order and sequence
  // and is in the list.
  if (w) w->OnComponentAdded(raw);
  return raw;
}

namespace {
// Depth first, parent before children; an inactive or dead object hides its whole subtree.
SceneObject* FindByName(SceneObject* o, const std::string& name) {
  if (!o->IsAlive() || !o->activeInHierarchy()) return nullptr;
  if (o->name() == name) return o;
  for (Transform* c : o->transform()->children())
    if (SceneObject* r = FindByName(c->gameObject(), name)) return r;
  return nullptr;
}
}  // namespace

SceneObject* SceneObject::Find(const std::string& name_or_path) {
  World* w = World::Current();
  if (!w || name_or_path.empty()) return nullptr;
  std::string q = name_or_path;
  bool rooted = q[0] == '/';
  if (rooted) q = q.substr(1);
  size_t slash = q.find('/');
  for (int id : w->SceneIds()) {
    for (SceneObject* root : w->RootObjects(id)) {
      if (!root->IsAlive() || !root->activeInHierarchy()) continue;
      // A slash ties the first segment to a root's name; a bare name is searched through each
      // root's tree.
      if (slash != std::string::npos || rooted) {
        std::string first = q.substr(0, slash);
        if (root->name() != first) continue;
        if (slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(q.substr(slash + 1));
        // The path walk can end on an inactive object; the search then moves on to the next root.
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
      } else if (SceneObject* r = FindByName(root, q)) {
        return r;
      }
    }
  }
  if (!rooted && slash != std::string::npos) {
    // A relative path may start below a root.
    for (SceneObject* o : All(false)) {
      Transform* t = o->transform()->Find(q);
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  return nullptr;
}

namespace {
// Lists parents before their children. A dead object ends its branch, and so does an inactive one
// unless include_inactive is set.
void Collect(SceneObject* o, bool include_inactive, std::vector<SceneObject*>& out) {
  if (!o->IsAlive()) return;
  if (!include_inactive && !o->activeInHierarchy()) return;
  out.push_back(o);
  for (Transform* c : o->transform()->children()) Collect(c->gameObject(), include_inactive, out);
}
}  // namespace

std::vector<SceneObject*> SceneObject::All(bool include_inactive) {
  std::vector<SceneObject*> out;
  World* w = World::Current();
  if (!w) return out;
  for (int id : w->SceneIds())
    for (SceneObject* root : w->RootObjects(id)) Collect(root, include_inactive, out);
  return out;
}

void Destroy(Object* o, float delay) {
  if (!o) return;
  if (World* w = World::Current()) w->RequestDestroy(o, delay);
}

void DestroyImmediate(Object* o) {
  if (!o) return;
  if (World* w = World::Current()) w->DestroyNow(o);
}

}  // namespace engine
