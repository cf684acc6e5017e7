#pragma once
// Frame-time helpers. Every kit timer, time-out and the saved-data clock count
// the capped unscaled frame time, so a paused or stalled app does not run its
// timers ahead, and a timer always moves forward by a positive amount.

#include <optional>

namespace WimoWORKS {

class TimeUtils {
 public:
  static constexpr float DEFAULT_UNSCALED_DELTA_TIME_CAP = 5.0f;

  // The engine's unscaled frame time, at least the smallest positive float and
  // at most the engine's maximum frame time.
  static float capped_unscaled_delta_time();
  // The unscaled frame time, at least the smallest positive float and at most
  // the applied configuration's cap (5 s without a configuration).
  static float unscaled_delta_time() { return GetUnscaledDeltaTime(); }
  static float GetUnscaledDeltaTime();

  // The rule behind unscaled_delta_time: a remote cap of 0 or below, or not a
  // number, falls back to DEFAULT_UNSCALED_DELTA_TIME_CAP.
  static float CapUnscaledDeltaTime(float dt, std::optional<double> remote_cap);

  // The applied configuration's cap, read by unscaled_delta_time. Installed
  // by the configuration module (which sits above this one) when its header
  // is part of the program; wiring, not state, so no reset clears it.
  static inline std::optional<double> (*remote_unscaled_delta_time_cap)() = nullptr;
};

}  // namespace WimoWORKS
