#pragma once
// Routines: C++20 coroutines owned by a component.
//
//   Routine Blink() { while (true) { Flip(); co_await Seconds(0.5f); } }
//   StartRoutine(this, Blink());
//
// The first step runs inside StartRoutine. Waits other than EndOfFrame resume
// no earlier than the next frame, in the routines phase after Update;
// EndOfFrame resumes after the GUI pass of the same frame. `Seconds` counts
// scaled time (never elapses at time scale 0), `RealtimeSeconds` real time.
// `co_await task` waits for a Task<T> and yields its result; `co_await
// OtherRoutine()` runs a nested routine and waits for it. A routine ends when
// its component is destroyed or its object becomes inactive; an exception
// escaping it is logged and ends it.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/tasks.h"

namespace engine {

struct RoutineWait {
  enum Kind { None, NextFrame, Seconds, Realtime, Until, EndOfFrame, Child };
  RoutineWait(Kind k = None) : kind(k) {}  // NOLINT
  Kind kind = None;
  int frame = 0;       // frame in which the routine suspended
  double target = 0;   // time to reach for Seconds/Realtime
  std::function<bool()> pred;
  uint64_t child = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

  // Runs this routine as a child of the awaiting one and waits for it.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

struct RoutineId {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineId&) const = default;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait w;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::NextFrame}}; }
detail::WaitAwaiter Seconds(float s);
detail::WaitAwaiter RealtimeSeconds(float s);
inline detail::WaitAwaiter Until(std::function<bool()> pred) {
  RoutineWait w{RoutineWait::Until};
  w.pred = std::move(pred);
  return {std::move(w)};
}
inline detail::WaitAwaiter EndOfFrame() { return {RoutineWait{RoutineWait::EndOfFrame}}; }

template <typename T>
struct TaskAwaiter {
  Task<T> task;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) {
    RoutineWait w{RoutineWait::Until};
    Task<T> t = task;
    w.pred = [t] { return t.IsCompleted(); };
    detail::WaitAwaiter{std::move(w)}.await_suspend(h);
  }
  typename Task<T>::value_type await_resume() const { return task.Result(); }
};
template <typename T>
TaskAwaiter<T> operator co_await(Task<T> t) {
  return TaskAwaiter<T>{std::move(t)};
}

// Runs the routines of the world.
class RoutineScheduler {
 public:
  enum class Phase { Update, EndOfFrame };
  ~RoutineScheduler();
  RoutineId Start(Component* owner, Routine r);
  void Stop(RoutineId id);
  void StopAllOf(const Component* owner);
  void Tick(Phase phase);
  bool IsRunning(RoutineId id) const;
  size_t Count() const;
  void Clear();

 private:
  friend struct Routine::ChildAwaiter;
  struct Entry {
    uint64_t id;
    Routine::Handle h;
    Ref<Component> owner;
    const Component* owner_raw;
    bool running = false;
    bool stop = false;
    bool finished = false;
  };
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;
  uint64_t Register(const Component* owner_raw, Ref<Component> owner, Routine::Handle h);
  void Resume(Entry& e);
  bool Ready(const Entry& e, Phase phase) const;
  void Finish(Entry& e);
  void Compact();
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t next_id_ = 0;
  int ticking_ = 0;
};

// Starts a routine owned by `owner`; its first step runs before this returns.
RoutineId StartRoutine(Component* owner, Routine r);
void StopRoutine(RoutineId id);
void StopAllRoutines(const Component* owner);

}  // namespace engine
