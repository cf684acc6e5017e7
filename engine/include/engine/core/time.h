#pragma once
// Frame time and clocks. Every clock is injectable: the headless driver and
// tests use a ManualClock that the frame stepping advances, so no test reads
// the wall clock or sleeps.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

// Source of monotonic seconds and of UTC wall time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double MonotonicSeconds() = 0;
  virtual int64_t UtcMilliseconds() = 0;
};

class SystemClock : public Clock {
 public:
  double MonotonicSeconds() override;
  int64_t UtcMilliseconds() override;
};

// A clock that moves only when told to. Thread-safe. Advancing it wakes the
// timer thread (Timers).
class ManualClock : public Clock {
 public:
  explicit ManualClock(int64_t utc_ms = 1767225600000)  // 2026-01-01T00:00:00Z
      : utc_ms_(utc_ms), base_utc_ms_(utc_ms) {}
  double MonotonicSeconds() override;
  int64_t UtcMilliseconds() override;
  void Advance(double seconds);
  void SetUtcMilliseconds(int64_t ms);

 private:
  std::atomic<int64_t> micros_{0};
  std::atomic<int64_t> utc_ms_;
  std::atomic<int64_t> base_utc_ms_;
};

// The local time zone: the offset from UTC at an instant, and whether the
// local time of an instant falls in an hour that the clocks repeat (when
// they are set back). Called from any thread.
class TimeZone {
 public:
  virtual ~TimeZone() = default;
  virtual int OffsetMinutesAt(int64_t utc_ms) const = 0;
  // Whether another instant near `utc_ms` shows the same local time.
  bool IsAmbiguousAt(int64_t utc_ms) const;
};

// The default zone: Time's fixed offset, no daylight saving.
class FixedTimeZone : public TimeZone {
 public:
  int OffsetMinutesAt(int64_t utc_ms) const override;
};

// The system's zone, read through localtime_r.
class SystemTimeZone : public TimeZone {
 public:
  int OffsetMinutesAt(int64_t utc_ms) const override;
};

class Time {
 public:
  using WallTime = std::chrono::system_clock::time_point;

  static float deltaTime() { return delta_time_; }
  static float unscaledDeltaTime() { return unscaled_delta_time_; }
  static float timeScale() { return time_scale_; }
  static void SetTimeScale(float s) { time_scale_ = s < 0 ? 0 : s; }
  static float maximumDeltaTime() { return maximum_delta_time_; }
  static void SetMaximumDeltaTime(float s) { maximum_delta_time_ = s; }
  // Scaled and unscaled seconds since the world started.
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  static float unscaledTime() { return static_cast<float>(unscaled_time_); }
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static int frameCount() { return frame_count_; }

  static WallTime UtcNow();
  static WallTime LocalNow();  // UtcNow shifted by the time-zone offset
  static int64_t UtcMilliseconds();
  static int timeZoneOffsetMinutes() { return tz_offset_minutes_; }
  static void SetTimeZoneOffsetMinutes(int m) { tz_offset_minutes_ = m; }
  // The zone LocalNow and the local dates use; null puts back the fixed
  // offset. Reset leaves it as it is (the executable installs the system's).
  static std::shared_ptr<const TimeZone> timeZone();
  static void SetTimeZone(std::shared_ptr<const TimeZone> zone);
  // The step the fixed-step work advances by (seconds).
  static float fixedDeltaTime() { return fixed_delta_time_; }
  static void SetFixedDeltaTime(float s) { fixed_delta_time_ = s > 0 ? s : 0.02f; }

  static Clock& clock();
  // The current clock, kept alive for the caller (for other threads).
  static std::shared_ptr<Clock> SharedClock();
  // Replaces the clock; pending timers keep the time they had left.
  static void SetClock(std::shared_ptr<Clock> c);

  // Called by the world at the start of each frame.
  static void BeginFrame(float unscaled_dt);
  // A held step (the app is paused): the clocks move by dt, but there is no
  // frame, so frame count and frame times stay as they are.
  static void AdvanceHeld(float dt);
  static void Reset();

 private:
  static inline float delta_time_ = 0;
  static inline float unscaled_delta_time_ = 0;
  static inline float time_scale_ = 1;
  static inline float maximum_delta_time_ = 1.0f / 3.0f;
  static inline double time_ = 0;
  static inline double unscaled_time_ = 0;
  static inline int frame_count_ = 0;
  static inline int tz_offset_minutes_ = 0;
  static inline float fixed_delta_time_ = 0.02f;
  static inline std::atomic<double> start_monotonic_{0};  // read by timer callbacks
};

}  // namespace engine
