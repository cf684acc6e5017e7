/*
 * Adds up unscaled frame time and frame counts in two sets of static counters, one for the run and
 * one since the last report. Each time the run passes another whole minute, Update rounds both
 * averages, raises FpsTracked and then offers the figures to the listener.
 */
#include "kit/analytics/fps_tracker_controller.h"

#include <cmath>

#include "kit/foundation/time_utils.h"

namespace WimoWORKS {

void FPSTrackerController::Init() {
  totalTime = 0;
  lastMinuteTime = 0;
  totalFrames = 0;
  lastMinuteFrames = 0;
}

void FPSTrackerController::SetFpsTracker(IFPSTrackerListener* tracker) {
  if (!fpsTracker) fpsTracker = tracker;
}

void FPSTrackerController::Update() {
  double dt = TimeUtils::unscaled_delta_time();
  totalTime += dt;
  lastMinuteTime += dt;
  ++totalFrames;
  ++lastMinuteFrames;
  // Sends at most one report per call: with minutes_passed at 1 the next is due at 120 seconds.
  if (totalTime < static_cast<double>(minutes_passed + 1) * SECONDS_IN_MINUTE) return;
  ++minutes_passed;
  // Halves go to the even neighbour (the default rounding mode).
  last_total_fps = static_cast<int>(std::nearbyint(static_cast<double>(totalFrames) / totalTime));
  last_minute_fps =
      static_cast<int>(std::nearbyint(static_cast<double>(lastMinuteFrames) / lastMinuteTime));
  // Only the short window restarts; the run totals keep growing.
  lastMinuteTime = 0;
  lastMinuteFrames = 0;
  FpsTracked.Invoke(minutes_passed, last_total_fps, last_minute_fps);
  if (fpsTracker && fpsTracker->CanSendEvent())
    fpsTracker->Track(static_cast<int>(minutes_passed * 60), last_total_fps, last_minute_fps);
}

void FPSTrackerController::Reset() {
  FpsTracked.Clear();
  totalTime = 0;
  lastMinuteTime = 0;
  totalFrames = 0;
  lastMinuteFrames = 0;
  fpsTracker = nullptr;
  last_minute_fps = 0;
  last_total_fps = 0;
  minutes_passed = 0;
}

}  // namespace WimoWORKS
