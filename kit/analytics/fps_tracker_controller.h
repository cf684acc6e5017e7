#pragma once
// Measures the app's frame rate over the run and over each minute and
// publishes both once per minute. Main thread.

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/static_reset.h"
#include "kit/analytics/i_fps_tracker_listener.h"

namespace WimoWORKS {

class FPSTrackerController {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static constexpr double SECONDS_IN_MINUTE = 60;
  static inline engine::Event<int64_t, int, int> FpsTracked;

  static int LastMinuteFps() { return last_minute_fps; }
  static int LastTotalFps() { return last_total_fps; }
  static int64_t MinutesPassed() { return minutes_passed; }

  static void Init();
  // The first caller wins; the listener is not owned.
  static void SetFpsTracker(IFPSTrackerListener* tracker);
  static void Update();

  static inline double totalTime = 0;
  static inline double lastMinuteTime = 0;
  static inline int64_t totalFrames = 0;
  static inline int64_t lastMinuteFrames = 0;
  static inline IFPSTrackerListener* fpsTracker = nullptr;

 private:
  static inline int last_minute_fps = 0;
  static inline int last_total_fps = 0;
  static inline int64_t minutes_passed = 0;
};

}  // namespace WimoWORKS
