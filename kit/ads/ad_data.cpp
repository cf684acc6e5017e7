/*
 * Moves an ad through empty, loading and loaded, and works out how long to wait before the next
 * try. SetStartedLoading stamps the start that SetLoaded and SetEmpty later measure from, so it
 * has to run first. Each failure lengthens the wait, while a success resets the count. CanLoadAd
 * checks only the attempt limit; the caller has to look at the state and the timeout.
 */
#include "kit/ads/ad_data.h"

#include <climits>
#include <cmath>
#include <utility>

#include "engine/core/time.h"
#include "kit/ads/ad_service.h"

namespace WimoWORKS {

AdData::AdData(int ad_network_id, std::string key, std::string key_no_comp, std::string type,
               std::weak_ptr<AdLocation> ad_location)
    : ad_location(std::move(ad_location)),
      ad_network_id(ad_network_id),
      key(std::move(key)),
      key_no_comp(std::move(key_no_comp)),
      type(std::move(type)) {}

void AdData::SetAdService(AdService* service) {
  ad_service = service;
  SetMaxAttempts();
}

void AdData::SetMaxAttempts() {
  if (!ad_service) return;
  if (type == TYPE_INTERSTITIAL)
    max_attempts = ad_service->max_interstitial_attempts;
  else if (type == TYPE_INTERSTITIAL_VIDEO)
    max_attempts = ad_service->max_interstitial_video_attempts;
  else if (type == TYPE_VIDEO)
    max_attempts = ad_service->max_rewarded_video_attempts;
  else if (type == TYPE_PANEL)
    max_attempts = ad_service->max_panel_attempts;
  else if (type == TYPE_BANNER)
    max_attempts = ad_service->max_banner_attempts;
  else if (type == TYPE_IN_GAME)
    max_attempts = ad_service->max_in_game_attempts;
}

void AdData::SetStartedLoading() {
  state = STATE_LOADING;
  preload_timeout = LOAD_TIMEOUT_SECONDS;
  load_start = engine::Time::realtimeSinceStartupAsDouble();
}

void AdData::SetLoaded() {
  state = STATE_LOADED;
  // At -1 the next SetEmpty brings the count to 0, which gives no wait: an ad that was loaded can
  // be requested again at once.
  attempt = -1;
  load_time = MillisecondsSinceLoadStart();
}

void AdData::SetCached() {
  is_ad_cached = true;
}

void AdData::SetEmpty() {
  state = STATE_EMPTY;
  if (attempt < INT_MAX) ++attempt;
  preload_timeout = GetTimeoutLenght(attempt);
  load_time = MillisecondsSinceLoadStart();
}

void AdData::SetFailedToLoad() {
  SetEmpty();
}

bool AdData::CanLoadAd() const {
  return max_attempts < 0 || attempt < max_attempts;
}

void AdData::UpdateAdLocation(std::weak_ptr<AdLocation> location) {
  ad_location = std::move(location);
}

int AdData::GetTimeoutLenght(int iteration) {
  if (iteration <= 0) return 0;
  int length = DEFAULT_TIMEOUT_LENGHT;
  for (int i = 1; i < iteration; ++i) {
    // Checked before doubling, so the int never overflows: iteration 30 still gives 1610612736,
    // iteration 31 gives INT_MAX.
    if (length > INT_MAX / 2) return INT_MAX;
    length *= 2;
  }
  return length;
}

int AdData::MillisecondsSinceLoadStart() const {
  double ms = (engine::Time::realtimeSinceStartupAsDouble() - load_start) * 1000.0;
  // Written as a negation so that a NaN also ends here instead of reaching the cast.
  if (!(ms < static_cast<double>(INT_MAX))) return INT_MAX;
  if (!(ms > static_cast<double>(INT_MIN))) return INT_MIN;
  return static_cast<int>(std::trunc(ms));
}

}  // namespace WimoWORKS
