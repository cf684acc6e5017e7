/*
 * Runs delayed callbacks on one timer thread, which the first After starts. The thread takes the
 * earliest callback that is due, runs it without the lock and looks again. Adding a timer, or
 * moving or replacing the clock, raises epoch and signals wake_cv so that the thread works out its
 * wait anew. RunDue lets another thread wait until the due callbacks have finished.
 */
#include "engine/core/timers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/time.h"

namespace engine {

namespace {

struct State {
  std::mutex mu;
  std::condition_variable wake_cv;  // the timer thread waits here
  std::condition_variable done_cv;  // RunDue and Reset wait here
  // Ordered by (due, id): due order, then the order of adding.
  std::map<std::pair<double, Timers::Id>, std::function<void()>> queue;
  std::unordered_map<Timers::Id, double> due_of;
  Timers::Id next_id = 0;
  uint64_t epoch = 0;  // bumped by every wake, so no wake-up is lost
  bool running = false;
  bool stop = false;
  std::thread thread;
  std::thread::id thread_id;
};

std::atomic<State*> g_state{nullptr};
std::once_flag g_once;

double Now() {
  return Time::SharedClock()->MonotonicSeconds();
}

bool SystemTimed() {
  return dynamic_cast<ManualClock*>(Time::SharedClock().get()) == nullptr;
}

bool DueBy(const State& s, double now) {
  return !s.queue.empty() && s.queue.begin()->first.first <= now;
}

void RunThread(State* s) {
  std::unique_lock<std::mutex> l(s->mu);
  while (!s->stop) {
    // Noted before the clock is read: a wake that comes in between changes epoch, so the wait
    // below ends at once instead of relying on an old reading.
    uint64_t seen = s->epoch;
    if (s->queue.empty()) {
      s->wake_cv.wait(l, [&] { return s->stop || s->epoch != seen; });
      continue;
    }
    // The clock's own lock is taken inside; it is never held while taking ours.
    double now = Now();
    if (DueBy(*s, now)) {
      auto it = s->queue.begin();
      // The entry leaves both maps before the call, so Cancel returns false for a callback that is
      // already running, and the callback can add or cancel timers itself.
      std::function<void()> fn = std::move(it->second);
      s->due_of.erase(it->first.second);
      s->queue.erase(it);
      s->running = true;
      l.unlock();
      try {
        fn();
      } catch (const std::exception& e) {
        Application::Log(LogType::Exception, std::string("Timers: a callback threw: ") + e.what());
      } catch (...) {
        Application::Log(LogType::Exception, "Timers: a callback threw");
      }
      fn = nullptr;  // its captures go on this thread, outside the lock
      l.lock();
      s->running = false;
      s->done_cv.notify_all();
      continue;
    }
    s->done_cv.notify_all();  // nothing is due: RunDue may return
    double wait = s->queue.begin()->first.first - now;
    auto woken = [&] { return s->stop || s->epoch != seen; };
    // Real time passes by itself, so that wait has a limit. A manual clock moves only through
    // calls that wake this thread, so there it waits for one.
    if (SystemTimed())
      s->wake_cv.wait_for(l, std::chrono::duration<double>(wait), woken);
    else
      s->wake_cv.wait(l, woken);
  }
}

void StopAtExit() {
  State* s = g_state.load();
  if (!s) return;
  {
    std::lock_guard<std::mutex> l(s->mu);
    s->stop = true;
    s->queue.clear();
    s->due_of.clear();
  }
  s->wake_cv.notify_all();
  if (s->thread.joinable() && std::this_thread::get_id() != s->thread_id) s->thread.join();
}

// Never destroyed: the thread is stopped by the exit handler.
State* Get() {
  std::call_once(g_once, [] {
    auto* s = new State();
    s->thread = std::thread(RunThread, s);
    s->thread_id = s->thread.get_id();
    g_state.store(s);
    std::atexit(StopAtExit);
  });
  return g_state.load();
}

}  // namespace

Timers::Id Timers::After(double seconds, std::function<void()> fn) {
  State* s = Get();
  // A zero or negative delay is due at once, but the callback still runs on the timer thread.
  double due = Now() + (seconds > 0 ? seconds : 0);
  Id id;
  {
    std::lock_guard<std::mutex> l(s->mu);
    id = ++s->next_id;
    s->queue.emplace(std::make_pair(due, id), std::move(fn));
    s->due_of[id] = due;
    ++s->epoch;
  }
  s->wake_cv.notify_one();
  return id;
}

bool Timers::Cancel(Id id) {
  State* s = g_state.load();
  if (!s) return false;
  std::lock_guard<std::mutex> l(s->mu);
  auto it = s->due_of.find(id);
  if (it == s->due_of.end()) return false;
  s->queue.erase(std::make_pair(it->second, id));
  s->due_of.erase(it);
  // RunDue may be waiting for the very timer that was just removed.
  s->done_cv.notify_all();
  return true;
}

void Timers::RunDue() {
  State* s = g_state.load();
  // Called from a callback, this would wait for that same callback to end, so it returns instead.
  if (!s || std::this_thread::get_id() == s->thread_id) return;
  std::unique_lock<std::mutex> l(s->mu);
  if (s->queue.empty() && !s->running) return;
  ++s->epoch;
  s->wake_cv.notify_one();
  // Read once, so timers that fall due during the wait do not prolong it.
  double now = Now();
  s->done_cv.wait(l, [&] { return s->stop || (!s->running && !DueBy(*s, now)); });
}

size_t Timers::PendingCount() {
  State* s = g_state.load();
  if (!s) return 0;
  std::lock_guard<std::mutex> l(s->mu);
  return s->queue.size();
}

void Timers::Reset() {
  State* s = g_state.load();
  if (!s) return;
  std::unique_lock<std::mutex> l(s->mu);
  s->queue.clear();
  s->due_of.clear();
  if (std::this_thread::get_id() == s->thread_id) return;
  // Clearing the queue does not stop a callback in progress; this waits for its end, so none from
  // before the call is still running afterwards.
  s->done_cv.wait(l, [&] { return s->stop || !s->running; });
}

void Timers::Wake() {
  State* s = g_state.load();
  if (!s) return;
  {
    std::lock_guard<std::mutex> l(s->mu);
    ++s->epoch;
  }
  s->wake_cv.notify_one();
}

void Timers::ReplaceClock(const std::function<double()>& replace) {
  State* s = g_state.load();
  if (!s) {
    replace();
    return;
  }
  {
    std::lock_guard<std::mutex> l(s->mu);
    // The swap happens under the lock, so the timer thread cannot compare an old due time with the
    // new clock. The shift keeps the time left: due at 105, with the old clock at 100 and the new
    // one at 3, the shift is -97 and the timer is due at 8, still 5 s away.
    double shift = replace();
    std::map<std::pair<double, Id>, std::function<void()>> moved;
    for (auto& [key, fn] : s->queue) {
      moved.emplace(std::make_pair(key.first + shift, key.second), std::move(fn));
      s->due_of[key.second] = key.first + shift;
    }
    s->queue = std::move(moved);
    ++s->epoch;
  }
  s->wake_cv.notify_one();
}

}  // namespace engine
