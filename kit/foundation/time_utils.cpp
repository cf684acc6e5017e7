/*
 * Clamps the engine's unscaled frame time: one route takes its upper limit from the engine, the
 * other from an optional hook read afresh on each call, so a changed cap applies at once.
 */
#include "kit/foundation/time_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"

namespace WimoWORKS {

namespace {
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
}

float TimeUtils::capped_unscaled_delta_time() {
  float max = std::max(kSmallest, engine::Time::maximumDeltaTime());
  return std::clamp(engine::Time::unscaledDeltaTime(), kSmallest, max);
}

float TimeUtils::CapUnscaledDeltaTime(float dt, std::optional<double> remote_cap) {
  float cap = DEFAULT_UNSCALED_DELTA_TIME_CAP;
  if (remote_cap && !std::isnan(*remote_cap) && *remote_cap > 0)
    cap = static_cast<float>(*remote_cap);
  cap = std::max(cap, kSmallest);  // a cap that rounds to 0 in single precision
  // std::clamp would hand a NaN back, since comparisons with it are false, so it is caught first.
  if (std::isnan(dt)) return kSmallest;
  return std::clamp(dt, kSmallest, cap);
}

float TimeUtils::GetUnscaledDeltaTime() {
  std::optional<double> remote;
  if (remote_unscaled_delta_time_cap) remote = remote_unscaled_delta_time_cap();
  return CapUnscaledDeltaTime(engine::Time::unscaledDeltaTime(), remote);
}

}  // namespace WimoWORKS
