/*
 * Keeps the frame times, the replaceable clock behind them and the time zone. BeginFrame moves a
 * ManualClock by the length of the frame and then derives the scaled and unscaled times; a
 * SystemClock moves by itself. Replacing the clock goes through Timers::ReplaceClock, and each
 * change to a ManualClock wakes the timer thread, so pending timers follow the clock in use.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <ctime>
#include <mutex>

#include "engine/core/timers.h"

namespace engine {

double SystemClock::MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::UtcMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double ManualClock::MonotonicSeconds() { return micros_.load() / 1e6; }
int64_t ManualClock::UtcMilliseconds() { return utc_ms_.load(); }

void ManualClock::Advance(double seconds) {
  // Adding 0.5 rounds to the nearest microsecond: 1/60 s is stored as 16667.
  int64_t us = static_cast<int64_t>(seconds * 1e6 + 0.5);
  micros_ += us;
  // Whole milliseconds only, keeping the remainder in the monotonic count.
  utc_ms_.store(base_utc_ms_ + micros_.load() / 1000);
  Timers::Wake();
}

void ManualClock::SetUtcMilliseconds(int64_t ms) {
  // The base leaves out the time already advanced, which Advance adds back: with 2500 ms elapsed,
  // setting 10000 gives a base of 7500, and one more second reads 11000.
  base_utc_ms_ = ms - micros_.load() / 1000;
  utc_ms_.store(ms);
  Timers::Wake();
}

namespace {
std::mutex g_clock_mu;
std::shared_ptr<Clock>& ClockSlot() {
  static std::shared_ptr<Clock> c = std::make_shared<SystemClock>();
  return c;
}
}  // namespace

Clock& Time::clock() {
  std::lock_guard<std::mutex> l(g_clock_mu);
  return *ClockSlot();
}

// Shared ownership keeps the clock alive for a caller that is still reading it while SetClock
// installs another.
std::shared_ptr<Clock> Time::SharedClock() {
  std::lock_guard<std::mutex> l(g_clock_mu);
  return ClockSlot();
}

void Time::SetClock(std::shared_ptr<Clock> c) {
  if (!c) c = std::make_shared<SystemClock>();
  Timers::ReplaceClock([&] {
    // The old clock has to be read before the swap; Timers moves its due times by the difference
    // of the two readings.
    double before = SharedClock()->MonotonicSeconds();
    {
      std::lock_guard<std::mutex> l(g_clock_mu);
      ClockSlot() = c;
    }
    double start = c->MonotonicSeconds();
    start_monotonic_ = start;
    return start - before;
  });
}

float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }

double Time::realtimeSinceStartupAsDouble() {
  return clock().MonotonicSeconds() - start_monotonic_;
}

int64_t Time::UtcMilliseconds() { return clock().UtcMilliseconds(); }

Time::WallTime Time::UtcNow() {
  return WallTime(std::chrono::milliseconds(UtcMilliseconds()));
}

namespace {
std::mutex g_zone_mutex;
std::shared_ptr<const TimeZone> g_zone;
}  // namespace

// Say the offset drops from 120 to 60 minutes at 01:00 UTC. 00:30 UTC reads 02:30 local; an hour
// later the offset is 60, and 02:30 less 60 minutes is 01:30 UTC, where 60 does apply, so the time
// is ambiguous. When the offset rises instead, the candidate instant does not have the other
// offset and is rejected.
bool TimeZone::IsAmbiguousAt(int64_t utc_ms) const {
  constexpr int64_t kMinute = 60000;
  const int offset = OffsetMinutesAt(utc_ms);
  const int64_t local = utc_ms + offset * kMinute;
  // Zones shift by at most a few hours; look for a different offset nearby
  // that maps another instant onto the same local time.
  for (int64_t hours : {-3, -2, -1, 1, 2, 3}) {
    const int other = OffsetMinutesAt(utc_ms + hours * 60 * kMinute);
    if (other == offset) continue;
    const int64_t u = local - other * kMinute;
    if (u != utc_ms && OffsetMinutesAt(u) == other) return true;
  }
  return false;
}

int FixedTimeZone::OffsetMinutesAt(int64_t) const { return Time::timeZoneOffsetMinutes(); }

int SystemTimeZone::OffsetMinutesAt(int64_t utc_ms) const {
  // Division truncates toward zero, so a negative time with a remainder needs one second less: -1
  // ms lies in second -1, not 0.
  const std::time_t t = static_cast<std::time_t>(utc_ms / 1000 - (utc_ms % 1000 < 0 ? 1 : 0));
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  return static_cast<int>(tm.tm_gmtoff / 60);
}

std::shared_ptr<const TimeZone> Time::timeZone() {
  static const auto fixed = std::make_shared<const FixedTimeZone>();
  std::lock_guard<std::mutex> lock(g_zone_mutex);
  return g_zone ? g_zone : fixed;
}

void Time::SetTimeZone(std::shared_ptr<const TimeZone> zone) {
  std::lock_guard<std::mutex> lock(g_zone_mutex);
  g_zone = std::move(zone);
}

Time::WallTime Time::LocalNow() {
  const int64_t utc = UtcMilliseconds();
  return WallTime(std::chrono::milliseconds(utc)) +
         std::chrono::minutes(timeZone()->OffsetMinutesAt(utc));
}

void Time::BeginFrame(float unscaled_dt) {
  if (unscaled_dt < 0) unscaled_dt = 0;
  if (auto* manual = dynamic_cast<ManualClock*>(&clock())) manual->Advance(unscaled_dt);
  ++frame_count_;
  unscaled_delta_time_ = unscaled_dt;
  // The limit applies before the scale: a 0.5 s frame with a limit of 1/3 and a scale of 2 gives
  // about 0.667, while the unscaled times take the full 0.5.
  delta_time_ = std::min(unscaled_dt, maximum_delta_time_) * time_scale_;
  time_ += delta_time_;
  unscaled_time_ += unscaled_dt;
}

void Time::AdvanceHeld(float dt) {
  if (dt < 0) dt = 0;
  // Only a ManualClock moves here; the frame count and the frame times stand still.
  if (auto* manual = dynamic_cast<ManualClock*>(&clock())) manual->Advance(dt);
}

void Time::Reset() {
  delta_time_ = unscaled_delta_time_ = 0;
  time_scale_ = 1;
  maximum_delta_time_ = 1.0f / 3.0f;
  fixed_delta_time_ = 0.02f;
  time_ = unscaled_time_ = 0;
  frame_count_ = 0;
  start_monotonic_ = clock().MonotonicSeconds();
}

}  // namespace engine
