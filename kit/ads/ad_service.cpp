/*
 * Runs the part of a show that all adapters share and spreads its results. ShowAd arms the
 * watchdog and remembers the ad; the subclass then sets STATE_SHOWING_AD, and Update counts down
 * until AdCompleted returns the adapter to STATE_ENABLED. Load results reach the ads through key
 * and type matching, so one report can change several ads. TrackEvent feeds the session counters
 * in AdServices first and the outside trackers afterwards.
 */
#include "kit/ads/ad_service.h"

#include <chrono>

#include "kit/ads/ad_services.h"
#include "kit/analytics/analytics_helper.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/time_utils.h"

namespace WimoWORKS {

// Runs after the constructor because a virtual call made inside the base constructor would not
// reach the subclass's LogSDKVersions. The flag keeps a second call from subscribing the handlers
// twice.
void AdService::Construct() {
  if (constructed_) return;
  constructed_ = true;
  LogSDKVersions();
  add_unit_handle_ =
      AdServices::OnAddInGameAdUnit.Add([this](InGameAdUnit* u) { OnAddInGameAdUnit(u); });
  remove_unit_handle_ =
      AdServices::OnRemoveInGameAdUnit.Add([this](InGameAdUnit* u) { OnRemoveInGameAdUnit(u); });
}

AdService::~AdService() {
  // The handlers capture this, so they must be gone before the adapter is. A handle of 0 means
  // that Construct never subscribed.
  if (add_unit_handle_) AdServices::OnAddInGameAdUnit.Remove(add_unit_handle_);
  if (remove_unit_handle_) AdServices::OnRemoveInGameAdUnit.Remove(remove_unit_handle_);
}

// Changes only the adapter. Ads bound earlier keep the limits they copied until their
// SetMaxAttempts runs again.
void AdService::SetData(const AppConfigAdNetwork& network) {
  title = network.title;
  const AppConfigAdNetworkSettings& s = network.settings;
  max_interstitial_attempts = s.max_interstitial_attempts;
  max_interstitial_video_attempts = s.max_interstitial_video_attempts;
  max_rewarded_video_attempts = s.max_rewarded_video_attempts;
  max_panel_attempts = s.max_panel_attempts;
  max_banner_attempts = s.max_banner_attempts;
  max_in_game_attempts = s.max_in_game_attempts;
  test_mode = s.test_mode > 0;
}

bool AdService::ShowAd(const std::shared_ptr<AdData>& ad) {
  ad_failed_timeout = AD_FAILED_TIMEOUT_ANDROID;
  ad_show_start = engine::Time::LocalNow();
  ad_showing = ad;
  // Locking keeps the placement alive for the events reported at the end of the show. It is null
  // if the placement is already gone.
  location_showing = ad ? ad->ad_location.lock() : nullptr;
  return true;
}

bool AdService::ShowInGameAd(const std::shared_ptr<AdData>& ad, const AdShowParameters&) {
  // The subclass's result: a failed in-game show must not count as shown.
  return ShowAd(ad);
}

// Counts only while a show is running. With steps of 0.5 seconds the 5 seconds are used up on the
// tenth, and the show then ends as completed however short it was. AdCompleted changes the state,
// so this happens once per show.
void AdService::Update() {
  if (state != STATE_SHOWING_AD) return;
  ad_failed_timeout -= TimeUtils::capped_unscaled_delta_time();
  if (ad_failed_timeout <= 0) AdCompleted(true);
}

// Without a key every ad of the type matches; null entries are skipped.
template <typename Fn>
void AdService::ForMatches(const std::optional<std::string>& key, const std::string& type,
                           Fn fn) const {
  for (const std::shared_ptr<AdData>& ad : ads)
    if (ad && ad->type == type && (!key || ad->key == *key)) fn(*ad);
}

void AdService::SetAdLoaded(const std::optional<std::string>& key, const std::string& type) {
  ForMatches(key, type, [](AdData& ad) { ad.SetLoaded(); });
}

void AdService::SetAdCached(const std::optional<std::string>& key, const std::string& type) {
  ForMatches(key, type, [](AdData& ad) { ad.SetCached(); });
}

void AdService::SetAdEmpty(const std::optional<std::string>& key, const std::string& type) {
  ForMatches(key, type, [](AdData& ad) { ad.SetEmpty(); });
}

void AdService::SetAdFailedToLoad(const std::optional<std::string>& key, const std::string& type) {
  ForMatches(key, type, [](AdData& ad) { ad.SetFailedToLoad(); });
}

void AdService::SetAdShown(const std::optional<std::string>&, const std::string&) {}

int AdService::GetAdState(const std::optional<std::string>& key, const std::string& type) const {
  for (const std::shared_ptr<AdData>& ad : ads)
    if (ad && ad->type == type && (!key || ad->key == *key)) return ad->state;
  // -1 is not one of the ad states, so callers can tell "no such ad" from an empty one, which is
  // 0.
  return -1;
}

void AdService::AdCompleted(bool completed) {
  double reward_time = AppConfig::settings ? AppConfig::settings->ad_reward_time : 10.0;
  double on_screen =
      std::chrono::duration<double>(engine::Time::LocalNow() - ad_show_start).count();
  // With the default of 10 seconds, an ad closed after 12 counts as completed even if false was
  // passed; at exactly 10 it does not.
  ad_completed = on_screen > reward_time || completed;
  state = STATE_ENABLED;
  if (last_ad_info_sink && title && ad_showing && !ad_showing->type.empty())
    last_ad_info_sink(*title, ad_showing->type, ad_completed);
}

bool AdService::TryGetImpressionRate(const std::string& ad_type, double* rate) const {
  *rate = 0;
  if (!ad_impression_rate) return false;
  const AppConfigAdImpressionRate& r = *ad_impression_rate;
  // Types outside this table, such as "in_game", have no rate and yield false.
  const std::pair<const char*, double> rates[] = {
      {"interstitial", r.interstitial},
      {"interstitial_video", r.interstitial_video},
      {"static", r.static_},
      {"video", r.video},
      {"banner", r.banner},
      {"more_apps", r.more_apps},
      {"panel", r.panel},
      {"playable", r.playable},
  };
  for (const auto& [type, value] : rates)
    if (ad_type == type) {
      *rate = value;
      return true;
    }
  return false;
}

void AdService::TrackEvent(const std::optional<std::string>& event_type, const AdLocation* location,
                           const std::optional<std::string>& ad_type,
                           const ImpressionData* impression_data, bool track_to_third_parties) {
  if (!event_type || !ad_type || !title) return;
  // Returns ahead of the counters and trackers, so an untracked request leaves no trace anywhere.
  if (*event_type == EVENT_REQUEST &&
      !(AppConfig::settings && AppConfig::settings->ad_requests_tracker_enabled))
    return;
  UpdateSessionAdStats(*event_type, *ad_type);
  if (*event_type == EVENT_SHOW) AnalyticsHelper::IncreaseAdImpressionCounter();
  if (track_to_third_parties)
    AnalyticsHelper::TrackAdImpressions(*title, *event_type, location, *ad_type, impression_data,
                                        AnalyticsHelper::ALL_TRACKERS);
  // Does not depend on track_to_third_parties: revenue is reported here even when that flag is
  // false, and goes through both calls when it is true.
  if (*event_type == EVENT_REVENUE)
    AnalyticsHelper::TrackAdRevenueEvents(*title, *event_type, location, *ad_type, impression_data,
                                          AnalyticsHelper::ALL_TRACKERS);
  std::optional<std::string> source = impression_data ? impression_data->ad_source : std::nullopt;
  std::optional<std::string> keyword;
  // Stays unset without a placement, so the click and finished reports can go out without a
  // keyword.
  if (location) keyword = location->keyword.getKeyword();
  if (*event_type == EVENT_CLICK)
    WimoPulseListener::TrackAdClick(title, source, ad_type, keyword);
  else if (*event_type == EVENT_FINISHED)
    WimoPulseListener::TrackAdFinished(title, source, ad_type, keyword);
}

void AdService::UpdateSessionAdStats(const std::string& event_type, const std::string& ad_type) {
  if (event_type != EVENT_SHOW) return;
  if (ad_type == AdData::TYPE_INTERSTITIAL) {
    ++AdServices::interstitials_shown;
  } else if (ad_type == AdData::TYPE_INTERSTITIAL_VIDEO) {
    ++AdServices::interstitial_videos_shown;
  } else if (ad_type == AdData::TYPE_VIDEO) {
    ++AdServices::rewarded_videos_shown;
  } else if (ad_type == AdData::TYPE_PLAYABLE) {
    ++AdServices::playables_shown;
  } else if (ad_type == AdData::TYPE_IN_GAME) {
    ++AdServices::in_game_ads_shown;
  }
  // The total covers only these three types. One rewarded video and one playable raise their own
  // counters by 1 each, but the total only by 1.
  if (ad_type == AdData::TYPE_VIDEO || ad_type == AdData::TYPE_INTERSTITIAL_VIDEO ||
      ad_type == AdData::TYPE_INTERSTITIAL)
    ++AdServices::total_shown;
}

}  // namespace WimoWORKS
