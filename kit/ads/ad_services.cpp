#include "kit/ads/ad_services.h"

#include <exception>

#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/foundation/time_utils.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

using Logging::WimoLogger;

void AdServices::SetState(int value) {
  if (internalState == value) return;
  internalState = value;
  if (value == STATE_SHOWING_AD) showing_time = 0;
  OnStateChange.Invoke(value);
}

void AdServices::Init() {
  forced_ad_timer = 0;
  next_ad_delay = 90;
  audio_muted = false;
  if (internalState != STATE_WAITING_FOR_PRIVACY) SetState(STATE_LOADING_CONFIG);
}

void AdServices::Update() {
  float dt = TimeUtils::capped_unscaled_delta_time();
  if (forced_ad_timer > 0) forced_ad_timer -= dt;
  bool config_loaded = AppConfig::state() == AppConfig::STATE_LOADED;
  switch (internalState) {
    case STATE_LOADING_CONFIG:
      if (config_loaded) SetState(STATE_ENABLED);
      break;
    case STATE_WAITING_FOR_PRIVACY:
      if (config_loaded && !PrivacySettings::is_privacy_init_locked &&
          PrivacySettings::is_privacy_settings_collected)
        SetState(STATE_ENABLED);
      break;
    case STATE_SHOWING_AD:
      showing_time += dt;
      if (showing_time >= SHOW_WATCHDOG_SECONDS) EndShow(false);
      break;
    default:
      break;
  }
}

void AdServices::OnApllicationPause(bool) {}

bool AdServices::CanShowAd(const AdLocationKeyword&, bool) {
  // No ad network is registered yet, so no placement has a ready ad.
  return false;
}

bool AdServices::ShowAd(const AdLocationKeyword& placement, OnAdFinished, const AdShowParameters*) {
  if (internalState != STATE_ENABLED || !CanShowAd(placement)) return false;
  return false;
}

void AdServices::HidePanelAd(bool) {
  if (!placements_built) return;
}

void AdServices::Reset() {
  OnAddInGameAdUnit.Clear();
  OnRemoveInGameAdUnit.Clear();
  OnAdImpression.Clear();
  OnStateChange.Clear();
  interstitials_shown = interstitial_videos_shown = rewarded_videos_shown = 0;
  playables_shown = in_game_ads_shown = total_shown = 0;
  ad_completed = false;
  forced_ad_timer = 0;
  next_ad_delay = 90;
  audio_muted = false;
  internalState = STATE_DISABLED;
  pending_callback = nullptr;
  showing_time = 0;
  placements_built = false;
}

void AdServices::EndShow(bool completed) {
  if (internalState != STATE_SHOWING_AD) return;
  showing_time = 0;
  ad_completed = completed;
  OnAdFinished callback = std::move(pending_callback);
  pending_callback = nullptr;
  SetState(STATE_ENABLED);
  if (!callback) return;
  try {
    callback(completed);
  } catch (const std::exception& e) {
    WimoLogger::LogException(e);
  }
}


}  // namespace WimoWORKS
