#pragma once
// Callbacks due at a time of the engine's real-time clock (Time::clock()).
//
// Every callback runs on the one timer thread, never on the main thread, once
// the clock has reached its due time; callbacks run one at a time in due order
// (equal due times in the order they were added). Nothing polls: with the
// system clock the thread sleeps until the earliest due time, with a
// ManualClock it waits until the clock is advanced (ManualClock::Advance and
// Time::SetClock wake it). The world runs the due callbacks at every step, also
// while frames are held, so when Step returns every callback due by then has
// run. A callback must not wait for the main thread; one that wants the main
// thread posts there (MainThread::Post). An exception thrown by a callback is
// logged and dropped.
//
// All functions may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class Timers {
 public:
  using Id = uint64_t;

  // Runs fn once the real-time clock is `seconds` past its current reading
  // (0 or less: at the next wake). Never returns 0.
  static Id After(double seconds, std::function<void()> fn);
  // Drops a timer that has not started; false when it ran, runs or is unknown.
  static bool Cancel(Id id);
  // Blocks until every timer due by the clock's current reading has run
  // (including timers those callbacks add that are due by then). Returns at
  // once on the timer thread.
  static void RunDue();
  // Timers waiting for their time.
  static size_t PendingCount();
  // Drops every pending timer and waits for a running callback to finish.
  static void Reset();

  // The clock moved: the thread looks again. Called by the clocks.
  static void Wake();
  // Runs `replace` (which swaps the clock and returns how far the new clock's
  // reading is ahead of the old one) so that the timer thread never sees one
  // without the other; pending due times move by that much, so each keeps the
  // time it had left. Time::SetClock calls it.
  static void ReplaceClock(const std::function<double()>& replace);
};

}  // namespace engine
