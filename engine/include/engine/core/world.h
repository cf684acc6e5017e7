#pragma once
// The world: every scene object, the frame loop and the end-of-frame work.
//
// One world is current at a time (World::Current()). The headless driver and
// tests call Step(dt) with a fixed dt; the window front end passes measured
// frame times. Frame order:
//   0. the clocks move by dt and the timers due by then run (Timers)
//   1. queued log lines from other threads are delivered
//   2. Input handlers, 3. Physics handlers
//   4. MainThread posts, 5. pending Start, 6. Update, 7. routines,
//   8. LateUpdate, 9. Render handlers, 10. Gui handlers,
//   11. end-of-frame routines, then EndOfFrame handlers,
//   12. timed and queued destruction, 13. quit, when asked for.
// While the application is paused, a step is held: the real-time and wall
// clocks move by dt, the due timers run and the Held handlers are raised, but
// there is no frame (no frame count, no frame time, no Update, no render).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

enum class FramePhase { Input, Physics, Render, Gui, EndOfFrame, Held };

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current() { return current_; }

  // Runs one frame of unscaled length dt (seconds), or a held step while paused.
  void Step(float dt);
  // Steps n frames of dt each.
  void Run(int frames, float dt);

  // Handlers that engine modules add for their frame phase (physics, input, ...).
  EventHandle AddPhaseHandler(FramePhase phase, std::function<void()> fn);
  void RemovePhaseHandler(FramePhase phase, EventHandle h);

  // While loading, Awake/OnEnable of new components wait for EndLoad.
  void BeginLoad();
  void EndLoad();
  bool loading() const { return load_depth_ > 0; }
  // Runs fn after the Awakes of the current load (at the outermost EndLoad),
  // or now when no load is under way.
  void AfterLoad(std::function<void()> fn);

  // Scenes are ids; 0 exists from the start. Objects kept across loads have id -1.
  int CreateSceneId();
  int activeSceneId() const { return active_scene_; }
  void SetActiveSceneId(int id) { active_scene_ = id; }
  const std::vector<SceneObject*>& RootObjects(int scene_id);
  std::vector<int> SceneIds() const;
  // Destroys every object of a scene at once.
  void DestroyScene(int scene_id);
  void MoveToScene(SceneObject* root, int scene_id);

  size_t objectCount() const { return objects_.size(); }
  RoutineScheduler& routines() { return routines_; }
  bool inFrame() const { return in_frame_ > 0; }

  // Raises OnApplicationPause on every component.
  void BroadcastPause(bool paused);
  // OnApplicationQuit on every component, then destroys every object.
  void Shutdown();
  bool hasShutDown() const { return shut_down_; }

  // Internals used by SceneObject and Component.
  SceneObject* NewObject(const std::string& name, Transform* parent);
  void OnComponentAdded(Component* c);
  void RequestDestroy(Object* o, float delay);
  void DestroyNow(Object* o);
  void SetObjectActive(SceneObject* o, bool value);
  void SetComponentEnabled(Component* c, bool value);
  void OnParentChanged(SceneObject* o, Transform* old_parent);
  // Calls fn on every live component (root order, depth first).
  void ForEachComponent(const std::function<void(Component*)>& fn);
  uint64_t NextSequence() { return ++sequence_; }

 private:
  void RunStarts();
  void RemoveFromStartList(Component* c);
  void RunUpdates(bool late);
  void ProcessDestroyQueue();
  void FreeGraveyard();
  void Activate(Component* c);        // Awake (once) + OnEnable
  void Deactivate(Component* c);      // OnDisable if enabled
  void RefreshActive(SceneObject* o, bool parent_active);
  void AddToUpdates(Component* c);
  void RemoveFromUpdates(Component* c);
  void DestroyObjectTree(SceneObject* o);
  void DestroyComponent(Component* c);
  void RemoveRoot(SceneObject* o);
  void CollectTree(SceneObject* o, std::vector<SceneObject*>& out);

  static inline World* current_ = nullptr;
  World* previous_ = nullptr;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::map<int, std::vector<SceneObject*>> roots_;
  int next_scene_id_ = 1;
  int active_scene_ = 0;

  // Update lists per execution order; null slots are compacted after a pass.
  std::map<int, std::vector<Component*>> updates_;
  bool updates_dirty_ = false;
  std::vector<Component*> start_pending_;
  std::vector<Component*> awake_pending_;  // during a load
  int load_depth_ = 0;
  std::vector<std::function<void()>> after_load_;
  bool running_starts_ = false;

  struct Timed {
    double at;
    Ref<Object> target;
  };
  std::vector<Ref<Object>> destroy_queue_;
  std::vector<Timed> timed_destroy_;
  std::vector<std::unique_ptr<Object>> graveyard_;

  std::map<FramePhase, Event<>> phases_;
  RoutineScheduler routines_;
  uint64_t sequence_ = 0;
  int in_frame_ = 0;
  int teardown_counter_ = 0;
  int iterating_ = 0;
  bool shut_down_ = false;
};

}  // namespace engine
