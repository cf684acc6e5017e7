/*
 * Deactivates its object once the ad services are disabled, or the settings are absent or have
 * rewarded ads off; nothing here activates it again.
 */
#include "game/activities/video_ads_handler.h"

#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"

namespace game {

bool VideoAdsHandler::RewardedAdsOffered() {
  const auto& settings = WimoWORKS::AppConfig::settings;
  return WimoWORKS::AdServices::state() != WimoWORKS::AdServices::STATE_DISABLED && settings &&
         settings->rewarded_ads_enabled;
}

void VideoAdsHandler::Check() {
  if (!RewardedAdsOffered()) gameObject()->SetActive(false);
}

}  // namespace game
