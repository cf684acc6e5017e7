/*
 * Owns the scene objects and takes their components through Awake, OnEnable, Start, the updates,
 * OnDisable and OnDestroy. Step runs one frame in a fixed order and carries out queued
 * destructions at its end. A hook may create, switch or destroy objects in the middle of a walk,
 * so the walks use indexes, handles and emptied slots, and destroyed objects first go to a
 * graveyard. in_frame_ and g_hook_depth count the work still under way; the graveyard is freed
 * only when both are zero.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <exception>

#include "engine/core/application.h"
#include "engine/core/stored_settings.h"
#include "engine/core/tasks.h"
#include "engine/core/timers.h"

namespace engine {

namespace {
// Hooks running right now; memory of destroyed objects is kept until none runs.
thread_local int g_hook_depth = 0;

// Runs a hook; an exception is logged and does not leave the engine.
template <typename F>
void Safe(const Component* c, const char* hook, F&& f) {
  // The depth stays raised while the handlers below run: a hook may destroy its own component and
  // then throw, and c->name() still needs that memory.
  struct Depth {
    Depth() { ++g_hook_depth; }
    ~Depth() { --g_hook_depth; }
  } depth;
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogException(std::string(hook) + " of " + c->name() + ": " + e.what());
  } catch (...) {
    Debug::LogException(std::string(hook) + " of " + c->name() + ": unknown exception");
  }
}
}  // namespace

World::World() {
  // Worlds nest: the destructor makes the previous one current again, provided this one is still
  // current.
  previous_ = current_;
  current_ = this;
  Time::Reset();
  MainThread::SetMainThread();
  // The lookup alone creates the entry, so scene 0 exists before any object does.
  roots_[0];
}

World::~World() {
  routines_.Clear();
  // Holds the graveyard back until all scenes are gone, since DestroyObjectTree would otherwise
  // free memory after each root.
  ++in_frame_;
  for (int id : SceneIds()) DestroyScene(id);
  --in_frame_;
  FreeGraveyard();
  objects_.clear();
  if (current_ == this) current_ = previous_;
}

// ---- frame -------------------------------------------------------------------

void World::Step(float dt) {
  if (shut_down_) return;
  // While paused no frame is counted and no Start, Update, posted function or queued destruction
  // runs; only due timers and the Held handlers do.
  if (Application::isPaused()) {
    Time::AdvanceHeld(dt);
    Timers::RunDue();
    phases_[FramePhase::Held].Invoke();
    return;
  }
  ++in_frame_;
  Time::BeginFrame(dt);
  // Comes after BeginFrame, which moves a manual clock, and before Drain: what a due callback
  // posts to the main thread while this waits is run in the same frame.
  Timers::RunDue();
  Application::DeliverQueuedLogs();
  phases_[FramePhase::Input].Invoke();
  phases_[FramePhase::Physics].Invoke();
  MainThread::Drain();
  // Starts come before the updates, so a component started here gets its first Update in this
  // frame. One added during Update has to wait for the next frame's starts.
  RunStarts();
  RunUpdates(false);
  routines_.Tick(RoutineScheduler::Phase::Update);
  RunUpdates(true);
  phases_[FramePhase::Render].Invoke();
  phases_[FramePhase::Gui].Invoke();
  routines_.Tick(RoutineScheduler::Phase::EndOfFrame);
  phases_[FramePhase::EndOfFrame].Invoke();
  // Objects queued for destruction during the frame still take part in the rest of it and go here,
  // after the last phase.
  ProcessDestroyQueue();
  --in_frame_;
  FreeGraveyard();
  if (Application::isQuitting()) Shutdown();
}

void World::Run(int frames, float dt) {
  for (int i = 0; i < frames && !shut_down_; ++i) Step(dt);
}

EventHandle World::AddPhaseHandler(FramePhase phase, std::function<void()> fn) {
  return phases_[phase].Add(std::move(fn));
}

void World::RemovePhaseHandler(FramePhase phase, EventHandle h) { phases_[phase].Remove(h); }

void World::RemoveFromStartList(Component* c) {
  if (!c->in_start_list_) return;
  c->in_start_list_ = false;
  // Recent components sit at the back.
  for (size_t i = start_pending_.size(); i-- > 0;) {
    if (start_pending_[i] != c) continue;
    // RunStarts is walking the list by index, so the slot is only emptied; erasing it would shift
    // the entries behind it and one would be missed.
    if (running_starts_) start_pending_[i] = nullptr;
    else start_pending_.erase(start_pending_.begin() + static_cast<long>(i));
    return;
  }
}

void World::RunStarts() {
  if (start_pending_.empty()) return;
  running_starts_ = true;
  // Emptied slots sort to the end, and equal orders keep the order of adding: orders 5, -10, 0 run
  // as -10, 0, 5. Components added while the loop runs come after these, unsorted.
  std::stable_sort(start_pending_.begin(), start_pending_.end(), [](Component* a, Component* b) {
    if (!a || !b) return a != nullptr && b == nullptr;
    return a->execution_order_ < b->execution_order_;
  });
  for (size_t i = 0; i < start_pending_.size(); ++i) {
    Component* c = start_pending_[i];
    // A component that is not awake, or is disabled or inactive, stays in the list and is tried
    // again next frame.
    if (!c || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    // Cleared before the hook, so that a component destroyed in its own Start is no longer looked
    // for in this list.
    start_pending_[i] = nullptr;
    c->in_start_list_ = false;
    c->started_ = true;
    Safe(c, "Start", [&] { c->Start(); });
    // Start may have destroyed c; its memory is still there because Step holds in_frame_ above
    // zero.
    if (c->IsAlive()) AddToUpdates(c);
  }
  running_starts_ = false;
  std::erase(start_pending_, nullptr);
}

void World::RunUpdates(bool late) {
  ++iterating_;
  for (auto& [order, bucket] : updates_) {
    // The size is taken once, so a component appended during the pass waits for a later one.
    const size_t n = bucket.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = bucket[i];
      if (!c || !c->enabled_ || !c->object_->active_in_hierarchy_) continue;
      if (late) Safe(c, "LateUpdate", [&] { c->LateUpdate(); });
      else Safe(c, "Update", [&] { c->Update(); });
    }
  }
  --iterating_;
  // Only the outermost pass closes the gaps, since a pass still running counts on fixed positions.
  // Each update_index_ is then rewritten, because RemoveFromUpdates finds its slot by it.
  if (iterating_ == 0 && updates_dirty_) {
    for (auto& [order, bucket] : updates_) {
      std::erase(bucket, nullptr);
      for (size_t i = 0; i < bucket.size(); ++i) bucket[i]->update_index_ = i;
    }
    updates_dirty_ = false;
  }
}

void World::AddToUpdates(Component* c) {
  if (c->is_transform_ || c->update_bucket_ >= 0) return;
  auto& bucket = updates_[c->execution_order_];
  // Serves only as a flag: 1 while listed, -1 while not. The bucket itself is found by
  // execution_order_.
  c->update_bucket_ = 1;
  c->update_index_ = bucket.size();
  bucket.push_back(c);
}

void World::RemoveFromUpdates(Component* c) {
  if (c->update_bucket_ < 0) return;
  // execution_order_ must still be what it was in AddToUpdates; with another value this looks in
  // the wrong bucket and the old slot keeps its pointer.
  auto& bucket = updates_[c->execution_order_];
  if (c->update_index_ < bucket.size() && bucket[c->update_index_] == c)
    bucket[c->update_index_] = nullptr;
  c->update_bucket_ = -1;
  updates_dirty_ = true;
}

// ---- creation and activation -------------------------------------------------

SceneObject* World::NewObject(const std::string& name, Transform* parent) {
  std::unique_ptr<SceneObject> obj(new SceneObject(name));
  SceneObject* o = obj.get();
  o->world_index_ = objects_.size();
  objects_.push_back(std::move(obj));
  auto t = std::make_unique<Transform>();
  t->is_transform_ = true;
  t->object_ = o;
  // The transform counts as awake and started from the beginning, so it gets no hooks and enters
  // neither the start list nor the updates.
  t->awoken_ = t->started_ = true;
  t->sequence_ = NextSequence();
  o->transform_ = t.get();
  o->components_.push_back(std::move(t));
  // Without a living parent the object becomes a root of the active scene; otherwise it takes over
  // the parent's scene and active state.
  if (parent && parent->gameObject()->IsAlive()) {
    o->transform_->parent_ = parent;
    parent->children_.push_back(o->transform_);
    o->active_in_hierarchy_ = parent->gameObject()->active_in_hierarchy_;
    o->scene_id_ = parent->gameObject()->sceneId();
  } else {
    o->scene_id_ = active_scene_;
    roots_[active_scene_].push_back(o);
  }
  return o;
}

void World::OnComponentAdded(Component* c) {
  if (c->is_transform_) return;
  // Listed even when the object is inactive: RunStarts passes over it until it is awake and
  // active.
  c->in_start_list_ = true;
  start_pending_.push_back(c);
  // During a load Awake is held back until the outermost EndLoad, so that it runs with the loaded
  // objects in place.
  if (load_depth_ > 0) {
    awake_pending_.push_back(c);
    return;
  }
  if (c->object_->active_in_hierarchy_) Activate(c);
}

void World::Activate(Component* c) {
  // Nothing wakes again once its destruction has begun.
  if (!c->IsAlive() || c->is_transform_ || c->destroying_ || c->object_->teardown_ != 0) return;
  // Awake runs once and does not ask for enabled_, so a disabled component on an active object
  // wakes too, without OnEnable.
  if (!c->awoken_) {
    c->awoken_ = true;
    Safe(c, "Awake", [&] { c->Awake(); });
  }
  // Checked afresh because Awake may have destroyed or disabled the component or switched off its
  // object. enable_called_ is set before the hook, so each OnEnable is matched by at most one
  // OnDisable.
  if (c->IsAlive() && c->enabled_ && !c->enable_called_ && c->object_->active_in_hierarchy_) {
    c->enable_called_ = true;
    Safe(c, "OnEnable", [&] { c->OnEnable(); });
  }
}

void World::Deactivate(Component* c) {
  if (!c->enable_called_) return;
  c->enable_called_ = false;
  Safe(c, "OnDisable", [&] { c->OnDisable(); });
}

void World::BeginLoad() { ++load_depth_; }

void World::EndLoad() {
  // An EndLoad without a BeginLoad is ignored, and with nested loads only the last one goes on.
  if (load_depth_ == 0 || --load_depth_ > 0) return;
  std::vector<Component*> pending;
  pending.swap(awake_pending_);
  // Handles, because one component's Awake may destroy another that is still to come.
  std::vector<Ref<Component>> refs(pending.begin(), pending.end());
  std::stable_sort(refs.begin(), refs.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    return a->execution_order_ < b->execution_order_;
  });
  for (auto& r : refs)
    if (Component* c = r.get(); c && c->object_->active_in_hierarchy_) Activate(c);
  std::vector<std::function<void()>> after;
  // These run after the held-back Awakes. A component passed over because its object is inactive
  // is woken by RefreshActive once the object is switched on.
  after.swap(after_load_);
  for (auto& fn : after) fn();
}

void World::AfterLoad(std::function<void()> fn) {
  if (load_depth_ > 0)
    after_load_.push_back(std::move(fn));
  else
    fn();
}

void World::SetComponentEnabled(Component* c, bool value) {
  if (!c->IsAlive() || c->is_transform_ || c->enabled_ == value) {
    // Writes the flag without running hooks; a transform stays enabled whatever is asked.
    c->enabled_ = value || c->is_transform_;
    return;
  }
  c->enabled_ = value;
  if (!c->object_->active_in_hierarchy_) return;
  if (value) {
    // EndLoad will wake it and call OnEnable then.
    if (load_depth_ > 0 && !c->awoken_) return;
    Activate(c);
  } else {
    // Unlike switching off the whole object, this leaves the component's routines running.
    Deactivate(c);
  }
}

void World::RefreshActive(SceneObject* root, bool parent_active) {
  // First settle every flag of the subtree, then run the callbacks parents first.
  std::vector<SceneObject*> changed;
  std::vector<std::pair<SceneObject*, bool>> stack{{root, parent_active}};
  while (!stack.empty()) {
    auto [o, pa] = stack.back();
    stack.pop_back();
    bool now = pa && o->active_self_;
    // An unchanged object ends the descent: its children depend on it only through this flag, so
    // nothing below can have changed.
    if (now == o->active_in_hierarchy_) continue;
    o->active_in_hierarchy_ = now;
    changed.push_back(o);
    auto& ch = o->transform_->children_;
    // Pushed in reverse so that the first child is taken first: for children A and B, A and its
    // whole subtree come before B.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back({(*it)->gameObject(), now});
  }
  std::vector<Ref<SceneObject>> refs(changed.begin(), changed.end());
  for (auto& r : refs) {
    SceneObject* o = r.get();
    if (!o) continue;
    // Read again here, since an earlier hook may have switched the object back.
    bool on = o->active_in_hierarchy_;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->IsAlive() || c->is_transform_) continue;
      if (on) {
        if (load_depth_ > 0 && !c->awoken_) continue;
        Activate(c);
      } else {
        Deactivate(c);
        routines_.StopAllOf(c);
      }
      if (!o->IsAlive()) break;
    }
  }
}

void World::SetObjectActive(SceneObject* o, bool value) {
  if (!o->IsAlive() || o->active_self_ == value) return;
  // Under an inactive parent only this flag changes; RefreshActive finds the object inactive as
  // before and runs no hooks.
  o->active_self_ = value;
  SceneObject* p = o->parentObject();
  RefreshActive(o, p ? p->active_in_hierarchy_ : true);
}

void World::OnParentChanged(SceneObject* o, Transform* old_parent) {
  // The transform must already hold its new parent when this is called.
  Transform* np = o->transform_->parent_;
  // Goes before scene_id_ is changed below, because RemoveRoot looks in the list of that scene.
  if (!old_parent) RemoveRoot(o);
  if (!np) {
    // Becomes a root of the scene it was in.
    o->scene_id_ = old_parent ? old_parent->gameObject()->sceneId() : o->scene_id_;
    roots_[o->scene_id_].push_back(o);
  }
  RefreshActive(o, np ? np->gameObject()->active_in_hierarchy_ : true);
}

void World::RemoveRoot(SceneObject* o) {
  auto it = roots_.find(o->scene_id_);
  if (it != roots_.end()) std::erase(it->second, o);
}

// ---- scenes ------------------------------------------------------------------

int World::CreateSceneId() {
  int id = next_scene_id_++;
  roots_[id];
  return id;
}

const std::vector<SceneObject*>& World::RootObjects(int scene_id) { return roots_[scene_id]; }

// Returns a copy, so callers can destroy scenes while hooks add new ones.
std::vector<int> World::SceneIds() const {
  std::vector<int> ids;
  for (auto& [id, r] : roots_) ids.push_back(id);
  return ids;
}

void World::DestroyScene(int scene_id) {
  auto it = roots_.find(scene_id);
  if (it == roots_.end()) return;
  // Handles, since destroying one root may destroy others through its hooks. The scene keeps its
  // entry, with an empty list.
  std::vector<Ref<SceneObject>> roots(it->second.begin(), it->second.end());
  for (auto& r : roots)
    if (r) DestroyNow(r.get());
}

void World::MoveToScene(SceneObject* root, int scene_id) {
  if (!root->IsAlive()) return;
  if (root->transform_->parent_) root->transform_->SetParent(nullptr, true);
  // Has to come before scene_id_ is overwritten, or the root would stay in the list of its old
  // scene.
  RemoveRoot(root);
  root->scene_id_ = scene_id;
  roots_[scene_id].push_back(root);
}

void World::ForEachComponent(const std::function<void(Component*)>& fn) {
  // Collected first and then called, so fn may add or destroy components: new ones are not visited
  // and destroyed ones are passed over.
  std::vector<Ref<Component>> all;
  for (SceneObject* o : SceneObject::All(true))
    for (auto& c : o->components_)
      if (c->IsAlive() && !c->is_transform_) all.emplace_back(c.get());
  for (auto& r : all)
    if (Component* c = r.get()) fn(c);
}

void World::BroadcastPause(bool paused) {
  ForEachComponent([&](Component* c) {
    if (c->awoken_ && c->object_->active_in_hierarchy_)
      Safe(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  });
}

void World::Shutdown() {
  if (shut_down_) return;
  // Set first, so a Shutdown or Step called from one of the hooks below returns at once.
  shut_down_ = true;
  ++in_frame_;
  ForEachComponent([&](Component* c) {
    if (c->awoken_ && c->object_->active_in_hierarchy_)
      Safe(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  });
  // After the quit hooks, so the settings they change are written too, and before the OnDestroy
  // hooks.
  StoredSettings::Save();
  routines_.Clear();
  for (int id : SceneIds()) DestroyScene(id);
  --in_frame_;
  FreeGraveyard();
}

// ---- destruction -------------------------------------------------------------

void World::RequestDestroy(Object* o, float delay) {
  if (!o->IsAlive()) return;
  if (delay > 0) {
    timed_destroy_.push_back({Time::timeAsDouble() + delay, Ref<Object>(o)});
    return;
  }
  if (auto* so = dynamic_cast<SceneObject*>(o)) {
    // Keeps an object from being queued twice. A delayed request does not set the flag, so an
    // immediate one can still overtake it.
    if (so->destroy_queued_ || so->teardown_ != 0) return;
    so->destroy_queued_ = true;
  }
  destroy_queue_.emplace_back(o);
}

void World::ProcessDestroyQueue() {
  if (!timed_destroy_.empty()) {
    double now = Time::timeAsDouble();
    std::vector<Timed> keep;
    for (auto& t : timed_destroy_) {
      if (!t.target) continue;
      // The margin absorbs rounding in the summed frame times: a target due at 2.0 goes when the
      // time reads 1.9999999995.
      if (t.at <= now + 1e-9) destroy_queue_.push_back(t.target);
      else keep.push_back(t);
    }
    timed_destroy_.swap(keep);
  }
  while (!destroy_queue_.empty()) {
    std::vector<Ref<Object>> batch;
    // Hooks may queue more destructions while the batch runs; those land in the emptied queue and
    // the loop handles them in this same call.
    batch.swap(destroy_queue_);
    for (auto& r : batch)
      if (Object* o = r.get()) DestroyNow(o);
  }
}

void World::CollectTree(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (Transform* c : o->transform_->children_) CollectTree(c->gameObject(), out);
}

void World::DestroyNow(Object* o) {
  if (!o || !o->IsAlive()) return;
  if (auto* so = dynamic_cast<SceneObject*>(o)) {
    DestroyObjectTree(so);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (c->is_transform_) {
      Debug::LogError("Destroying the Transform of '" + c->name() +
                      "' is not allowed; destroy its object instead");
      return;
    }
    DestroyComponent(c);
  }
}

void World::DestroyComponent(Component* c) {
  // Already on its way out, alone or with its object: that destruction finishes it.
  if (c->destroying_ || c->object_->teardown_ != 0) return;
  // From here on Activate refuses this component, so a hook cannot enable it again.
  c->destroying_ = true;
  ++in_frame_;
  Ref<Component> alive(c);
  Deactivate(c);
  routines_.StopAllOf(c);
  // OnDestroy is only for components that had Awake. The handle is tested first because OnDisable
  // may already have destroyed the whole object.
  if (alive && c->awoken_) Safe(c, "OnDestroy", [&] { c->OnDestroy(); });
  // The object may have been destroyed from a hook, and this component with it.
  if (alive) {
    RemoveFromUpdates(c);
    RemoveFromStartList(c);
    if (!awake_pending_.empty()) std::erase(awake_pending_, c);
    c->MarkDestroyed();
    // Keep the memory until no callback can still run on it.
    auto& list = c->object_->components_;
    for (auto& p : list)
      if (p.get() == c) {
        graveyard_.push_back(std::move(p));
        break;
      }
    std::erase(list, nullptr);
  }
  --in_frame_;
  FreeGraveyard();
}

void World::DestroyObjectTree(SceneObject* root) {
  // Being torn down already (also by an outer call on an ancestor): that call finishes it.
  if (root->teardown_ != 0) return;
  // A number for this call, which tells its own objects from those of other teardowns still in
  // progress.
  const int id = ++teardown_counter_;
  ++in_frame_;
  // Hooks may add objects to the tree or destroy parts of it: every pass works
  // from handles, and objects that join the tree during the hooks get their
  // own pass. A subtree torn down by an outer call is left to that call.
  std::vector<Ref<SceneObject>> mine;
  for (;;) {
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> todo{root};
    while (!todo.empty()) {
      SceneObject* o = todo.back();
      todo.pop_back();
      if (!o->IsAlive() || (o->teardown_ != 0 && o->teardown_ != id)) continue;
      // Objects already marked by this call are walked through but not collected again. If a hook
      // adds B under root R, the next pass passes R and collects only B; the pass after that finds
      // nothing and ends the loop.
      if (o->teardown_ == 0) tree.push_back(o);
      auto& ch = o->transform_->children_;
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) todo.push_back((*it)->gameObject());
    }
    if (tree.empty()) break;
    std::vector<Ref<SceneObject>> refs(tree.begin(), tree.end());
    for (SceneObject* o : tree) o->teardown_ = id;
    // The whole pass gets OnDisable before any of it gets OnDestroy. Components with destroying_
    // set are left to DestroyComponent, which is already running their hooks.
    for (auto& r : refs) {
      for (size_t i = 0; r && i < r->components_.size(); ++i) {
        Component* c = r->components_[i].get();
        if (!c || !c->IsAlive() || c->destroying_) continue;
        Deactivate(c);
        routines_.StopAllOf(c);
      }
    }
    for (auto& r : refs) {
      for (size_t i = 0; r && i < r->components_.size(); ++i) {
        Component* c = r->components_[i].get();
        if (c && c->IsAlive() && c->awoken_ && !c->is_transform_ && !c->destroying_) {
          c->destroying_ = true;
          Safe(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
      }
    }
    mine.insert(mine.end(), refs.begin(), refs.end());
  }
  // No hook runs from here on.
  for (auto& r : mine) {
    SceneObject* o = r.get();
    if (!o) continue;
    // Detached only from a parent that stays; a parent going too needs no update.
    if (Transform* p = o->transform_->parent_) {
      if (p->gameObject()->teardown_ != id) std::erase(p->children_, o->transform_);
    } else {
      RemoveRoot(o);
    }
    o->transform_->parent_ = nullptr;
    // This includes components that DestroyComponent is still working on; its handle is then empty
    // and it skips its own removal.
    for (auto& c : o->components_) {
      if (!c) continue;
      RemoveFromUpdates(c.get());
      RemoveFromStartList(c.get());
      c->MarkDestroyed();
    }
    if (!awake_pending_.empty())
      std::erase_if(awake_pending_, [o](Component* c) { return c && c->object_ == o; });
    o->MarkDestroyed();
    // Swap-remove from the world's list; the memory goes to the graveyard.
    size_t idx = o->world_index_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[idx]);
    // With five objects and idx 1, the object from slot 4 moves to slot 1 and its world_index_
    // becomes 1. The last object needs no move, only the pop.
    if (idx + 1 != objects_.size()) {
      objects_[idx] = std::move(objects_.back());
      objects_[idx]->world_index_ = idx;
    }
    objects_.pop_back();
    graveyard_.push_back(std::move(owned));
  }
  --in_frame_;
  FreeGraveyard();
}

void World::FreeGraveyard() {
  // in_frame_ belongs to this world, while g_hook_depth covers every world on the thread, so a
  // hook of one world also delays freeing in another.
  if (in_frame_ > 0 || g_hook_depth > 0 || graveyard_.empty()) return;
  std::vector<std::unique_ptr<Object>> dead;
  // Swapped out first, so a destructor that comes back here finds an empty graveyard instead of
  // the list being cleared.
  dead.swap(graveyard_);
  dead.clear();
}

}  // namespace engine
