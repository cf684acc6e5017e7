/*
 * Runs coroutines in steps on behalf of components. Awaiting stores a wait condition in the
 * routine's promise, and Tick resumes the entries whose condition is met in the current phase. A
 * nested routine becomes an entry of its own, and its parent waits for that id. Finished entries
 * stay in the list while a Tick is active, because Tick walks it by index.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// The entry whose routine is running now (for nested routines).
struct Current {
  const Component* owner_raw = nullptr;
  Ref<Component> owner;
};
thread_local Current* g_current = nullptr;
}  // namespace

// Logs the exception and lets it go no further, so it does not escape from resume() into the
// scheduler.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogException(std::string("Routine: ") + e.what());
  } catch (...) {
    Debug::LogException("Routine: unknown exception");
  }
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineWait& w2 = h.promise().wait;
  w2 = std::move(w);
  w2.frame = Time::frameCount();
  // target holds a duration until here; adding the clock turns it into a deadline, so 2 seconds
  // awaited at 10 gives 12.
  if (w2.kind == RoutineWait::Seconds) w2.target += Time::timeAsDouble();
  if (w2.kind == RoutineWait::Realtime) w2.target += Time::realtimeSinceStartupAsDouble();
}

detail::WaitAwaiter Seconds(float s) {
  RoutineWait w{RoutineWait::Seconds};
  w.target = s;
  return {std::move(w)};
}

detail::WaitAwaiter RealtimeSeconds(float s) {
  RoutineWait w{RoutineWait::Realtime};
  w.target = s;
  return {std::move(w)};
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  World* world = World::Current();
  if (!world || !g_current) {
    // With no scheduler to hold the child, its frame is freed and the parent continues at once.
    child.destroy();
    return false;
  }
  RoutineScheduler& s = world->routines();
  // The child takes the owner of the running routine, so StopAllOf and the owner checks in Tick
  // cover it too.
  uint64_t id = s.Register(g_current->owner_raw, g_current->owner, child);
  RoutineScheduler::Entry* e = s.Find(id);
  s.Resume(*e);
  if (!s.IsRunning({id})) return false;  // finished in its first step: go on at once
  RoutineWait& w = parent.promise().wait;
  w = RoutineWait{RoutineWait::Child};
  w.frame = Time::frameCount();
  w.child = id;
  return true;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

uint64_t RoutineScheduler::Register(const Component* owner_raw, Ref<Component> owner,
                                    Routine::Handle h) {
  auto e = std::make_unique<Entry>();
  e->id = ++next_id_;
  e->h = h;
  e->owner = std::move(owner);
  e->owner_raw = owner_raw;
  entries_.push_back(std::move(e));
  return next_id_;
}

RoutineId RoutineScheduler::Start(Component* owner, Routine r) {
  // Release hands the frame over to this function, so the rejecting path below has to destroy it.
  Routine::Handle h = r.Release();
  if (!h) return {};
  if (!owner || !owner->IsAlive() || !owner->gameObject() ||
      !owner->gameObject()->activeInHierarchy()) {
    Debug::LogError("Routine could not be started: its object is inactive or destroyed");
    h.destroy();
    return {};
  }
  uint64_t id = Register(owner, Ref<Component>(owner), h);
  // The first step runs right here, up to the first suspension, and not on the next Tick.
  Resume(*Find(id));
  if (ticking_ == 0) Compact();
  return {IsRunning({id}) ? id : 0};
}

// Calls can nest when a routine starts another, so the previous current entry is saved and
// restored.
void RoutineScheduler::Resume(Entry& e) {
  Current cur{e.owner_raw, e.owner};
  Current* prev = g_current;
  g_current = &cur;
  e.running = true;
  e.h.resume();
  e.running = false;
  g_current = prev;
  // A stop requested during the step takes effect here, once the coroutine is suspended.
  if (e.h.done() || e.stop) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.finished) return;
  // Set before the frame is destroyed, because destructors in it may call back into Stop.
  e.finished = true;
  if (e.h) e.h.destroy();
  e.h = {};
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
  for (auto& e : entries_)
    if (e->id == id) return e.get();
  return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
  for (auto& e : entries_)
    if (e->id == id) return e.get();
  return nullptr;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  const Entry* e = Find(id.id);
  return e && !e->finished;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& e : entries_) n += e->finished ? 0 : 1;
  return n;
}

void RoutineScheduler::Stop(RoutineId id) {
  Entry* e = Find(id.id);
  if (!e || e->finished) return;
  // A coroutine that is executing must not be destroyed, so it is only flagged and Resume finishes
  // it.
  if (e->running) e->stop = true;
  else Finish(*e);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& e : entries_) {
    if (e->finished || e->owner_raw != owner) continue;
    if (e->running) e->stop = true;
    else Finish(*e);
  }
}

bool RoutineScheduler::Ready(const Entry& e, Phase phase) const {
  const RoutineWait& w = e.h.promise().wait;
  if (w.kind == RoutineWait::EndOfFrame) return phase == Phase::EndOfFrame;
  // A wait cannot end in the frame it began, so even Seconds(0) takes until the next frame.
  if (phase != Phase::Update || Time::frameCount() <= w.frame) return false;
  switch (w.kind) {
    case RoutineWait::None:
    case RoutineWait::NextFrame: return true;
    // The small margin keeps rounding in the clock from delaying the wake-up by a frame.
    case RoutineWait::Seconds: return Time::timeAsDouble() + 1e-6 >= w.target;
    case RoutineWait::Realtime: return Time::realtimeSinceStartupAsDouble() + 1e-6 >= w.target;
    case RoutineWait::Until:
      try {
        return !w.pred || w.pred();
      } catch (...) {
        Debug::LogException("Routine: wait condition threw");
        // A throwing condition counts as met, so the routine goes on instead of throwing again
        // each frame.
        return true;
      }
    case RoutineWait::Child: return !IsRunning({w.child});
    case RoutineWait::EndOfFrame: return false;
  }
  return false;
}

void RoutineScheduler::Tick(Phase phase) {
  ++ticking_;
  // The count is fixed up front, so routines started during this pass are not visited until the
  // next one.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    // Entries are held by pointer, so this one stays valid when a resumed routine adds more and
    // the vector reallocates.
    Entry* e = entries_[i].get();
    if (e->finished || e->running) continue;
    Component* owner = e->owner.get();
    // An inactive owner ends the routine for good; activating it again does not resume it.
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      Finish(*e);
      continue;
    }
    if (Ready(*e, phase)) Resume(*e);
  }
  --ticking_;
  if (ticking_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->finished; });
}

void RoutineScheduler::Clear() {
  for (auto& e : entries_)
    if (!e->running) Finish(*e);
  if (ticking_ == 0) Compact();
}

RoutineId StartRoutine(Component* owner, Routine r) {
  World* w = World::Current();
  if (!w) return {};
  return w->routines().Start(owner, std::move(r));
}

void StopRoutine(RoutineId id) {
  if (World* w = World::Current()) w->routines().Stop(id);
}

void StopAllRoutines(const Component* owner) {
  if (World* w = World::Current()) w->routines().StopAllOf(owner);
}

}  // namespace engine
