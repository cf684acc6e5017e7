// The show side of the ad services: whether a keyword can show now, the
// selection and rotation of its ready placements, the misconfiguration
// report, panel and banner hiding, in-game units and the test network switch.

#include <algorithm>
#include <exception>

#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/gui/debug_error_text.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

using Logging::WimoLogger;

namespace {

// Without settings nothing counts as switched off. Static ads follow the interstitial switch, and
// types not named here cannot be switched off.
bool TypeSwitchedOff(const std::string& type) {
  if (!AppConfig::settings) return false;
  if (type == AdData::TYPE_INTERSTITIAL || type == AdData::TYPE_INTERSTITIAL_VIDEO ||
      type == AdData::TYPE_STATIC)
    return !AppConfig::settings->interstitial_ads_enabled;
  if (type == AdData::TYPE_VIDEO) return !AppConfig::settings->rewarded_ads_enabled;
  return false;
}

}  // namespace

// A cached ad counts as loaded. The adapter itself must be ENABLED too, so one that is busy with a
// show offers nothing.
bool AdServices::ReadyAt(const AdLocation& location) {
  const AdData* ad = location.ad.get();
  return ad && (ad->state == AdData::STATE_LOADED || ad->is_ad_cached) && ad->ad_service &&
         ad->ad_service->state == AdService::STATE_ENABLED;
}

// The comparison is strict, so a remainder of exactly 0 still waits. Keywords that are not forced
// give false here, which is why CanShowAd asks IsLocationForced first.
bool AdServices::CanShowForcedAd(const std::string& keyword) {
  return AdLocation::IsLocationForced(keyword) && forced_ads_timeout < 0;
}

bool AdServices::CanShowAd(const AdLocationKeyword& location, bool /*skipNoFill*/) {
  if (internalState != STATE_ENABLED) return false;
  const std::string& k = location.getKeyword();
  if (AdLocation::IsLocationForced(k) && !CanShowForcedAd(k)) return false;
  // With the full bundle postfix only soft locations may show.
  if (AppConfig::bundle_id_postfix == AppConfig::BUNDLE_ID_POSTFIX_FULL &&
      !AdLocation::IsLocationSoft(k))
    return false;
  for (const auto& placement : ad_locations) {
    if (placement->keyword.keyword != k || !ReadyAt(*placement)) continue;
    if (!TypeSwitchedOff(placement->ad->type)) return true;
  }
  // Reached when no ready placement of a permitted type was found. A caller that polls a
  // misconfigured keyword triggers the report on each such call.
  CheckIfLocationIsCorrect(k);
  return false;
}

// Has a side effect: with two or more candidates, a call can use up one entry of ad_priorities,
// whether or not the ad is shown afterwards. Call it for a real show, not to test availability.
std::vector<std::shared_ptr<AdLocation>> AdServices::SelectLocations(const std::string& keyword) {
  std::vector<std::shared_ptr<AdLocation>> candidates;
  for (const auto& placement : ad_locations)
    if (placement->keyword.keyword == keyword && ReadyAt(*placement))
      candidates.push_back(placement);
  if (candidates.size() < 2) return candidates;
  // Equal priorities keep configuration order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a->priority < b->priority; });
  // The type of the best-priority candidate picks the rotation list, but the search below compares
  // network ids only.
  auto rotation = ad_priorities.find(candidates.front()->ad->type);
  if (rotation == ad_priorities.end()) return candidates;
  std::vector<int>& networks = rotation->second;
  // Takes the first network in the rotation that has a candidate. With candidates from networks 1,
  // 2, 3 and rotation 4, 2, 1, network 4 is passed over and kept, 2 is erased, and the order
  // becomes 2, 1, 3. The next call uses 1 and leaves the order 1, 2, 3; after that only 4 remains
  // and priority alone decides.
  for (auto id = networks.begin(); id != networks.end(); ++id) {
    auto match = std::find_if(candidates.begin(), candidates.end(),
                              [&](const auto& c) { return c->ad->ad_network_id == *id; });
    if (match == candidates.end()) continue;
    // The erase invalidates the iterators of this loop, so the function must return without
    // another step.
    networks.erase(id);
    if (match != candidates.begin()) std::iter_swap(match, candidates.begin());
    return candidates;
  }
  return candidates;
}

// Tries the candidates in order until an adapter accepts; a refusal or an exception moves on to
// the next one. When it returns false, the callback has not been stored and is not called.
bool AdServices::ShowAd(const AdLocationKeyword& location, OnAdFinished callback,
                        const AdShowParameters* parameters) {
  if (internalState != STATE_ENABLED || !CanShowAd(location)) return false;
  const auto candidates = SelectLocations(location.getKeyword());
  for (const auto& candidate : candidates) {
    AdService* service = candidate->ad->ad_service;
    try {
      // Several placements can share one ad, so it is pointed at the placement being shown before
      // the adapter gets it.
      candidate->ad->UpdateAdLocation(candidate);
      // An in-game ad leaves the state at ENABLED and does not store the callback, so neither the
      // watchdog nor the completion check in Update applies to it.
      if (parameters && parameters->in_game_ad_unit) {
        if (service->ShowInGameAd(candidate->ad, *parameters)) return true;
        continue;
      }
      if (!service->ShowAd(candidate->ad)) continue;
      start_show_ad = engine::Time::LocalNow();
      // A show ended by the watchdog or by DISABLED must not answer with the
      // previous show's result.
      ad_completed = false;
      WimoLogger::LogFormat(engine::LogType::Log, "AdServices.ShowAd, service: {0}, no_comp: {1}, data: {2}",
                            service->service_id,
                            std::string(PrivacySettings::age_over_kids_protection_limit ? "True" : "False"),
                            std::string(PrivacySettings::consent_to_collect_data ? "True" : "False"));
      // The ad knows its adapter only by plain pointer, so the shared owner is looked up in
      // ad_services. It stays null if the adapter is not listed there.
      active_service = nullptr;
      for (const auto& s : ad_services)
        if (s.get() == service) active_service = s;
      // Stored only after the adapter has accepted, and before SetState, so that subscribers to
      // the state change find the show fully set up.
      onAdFinishedCallback = std::move(callback);
      SetState(STATE_SHOWING_AD);
      return true;
    } catch (const std::exception& e) {
      WimoLogger::Log("Failed to show ad from ad service ID: " + service->title.value_or("") +
                      " with error: " + e.what());
    }
  }
  return false;
}

// Only the first placement with the keyword is examined. A placement with no ads at all is
// reported like one whose ads are all disabled; an unknown keyword is not reported.
void AdServices::CheckIfLocationIsCorrect(const std::string& keyword) {
  for (const AppConfigLocation& placement : AppConfig::ads) {
    if (placement.keyword != keyword) continue;
    bool any_enabled = std::any_of(placement.ad.begin(), placement.ad.end(),
                                   [](const AppConfigAd& ad) { return ad.enabled; });
    if (!any_enabled) {
      DisplayError(keyword);
      WimoPulseListener::TrackAdMisconfiguration(keyword, placement.ad);
    }
    return;
  }
}

void AdServices::DisplayError(const std::string& keyword) {
  WimoLogger::LogError("App config does not contain any enabled ads for '" + keyword + "' keyword");
  DebugErrorText::Show(std::string("Ad Services Error. Check Console!"));
}

// Sent to every started adapter, because the mediator does not record which one has a panel on
// screen.
void AdServices::HidePanelAd(bool show_animation) {
  for (size_t i = 0; i < ad_services.size(); ++i) ad_services[i]->HidePanelAd(show_animation);
}

void AdServices::HideBannerAd() {
  for (size_t i = 0; i < ad_services.size(); ++i) ad_services[i]->HideBannerAd();
}

// Missing settings count as enabled, so this can be true before the configuration has loaded. It
// says nothing about an ad being ready.
bool AdServices::RewardedAdsEnabled() {
  return (!AppConfig::settings || AppConfig::settings->rewarded_ads_enabled) &&
         internalState != STATE_DISABLED;
}

void AdServices::AddInGameAdUnit(InGameAdUnit* unit) {
  // The set rejects duplicates, so adding a unit twice raises one event. It stores plain pointers,
  // so a unit has to be removed before it is destroyed.
  if (in_game_ad_units.insert(unit).second) OnAddInGameAdUnit.Invoke(unit);
}

void AdServices::RemoveInGameAdUnit(InGameAdUnit* unit) {
  if (in_game_ad_units.erase(unit) > 0) OnRemoveInGameAdUnit.Invoke(unit);
}

void AdServices::SetupTestAds() {
  std::shared_ptr<AdService> test_ads = test_ads_factory ? test_ads_factory() : nullptr;
  if (!test_ads) {
    WimoLogger::LogError("AdServices.SetupTestAds: the test ad network is not available");
    return;
  }
  test_ads->service_id = AdService::SERVICE_TEST_ADS;
  test_ads->title = "Test ads";
  // Init runs before any list is touched, so a failure leaves the present ads and adapters in
  // place.
  try {
    test_ads->Init();
  } catch (const std::exception& e) {
    WimoLogger::LogError(std::string("AdServices.SetupTestAds: ") + e.what());
    return;
  }
  unique_ads.clear();
  ad_services.push_back(test_ads);
  BuildLocations(nullptr);
  // Only the first ad of each type stays.
  for (size_t i = 0; i < unique_ads.size(); ++i) {
    // Types video, interstitial, video, interstitial shrink to the first two: pass 0 removes the
    // later video, pass 1 the later interstitial. PreloadPass walks only this list, so one ad per
    // type is requested.
    const std::string type = unique_ads[i]->type;
    unique_ads.erase(std::remove_if(unique_ads.begin() + static_cast<long>(i) + 1, unique_ads.end(),
                                    [&](const auto& ad) { return ad->type == type; }),
                     unique_ads.end());
  }
  // Each adapter lists every ad; the test adapter, last, ends as its adapter.
  for (const auto& ad : unique_ads) {
    for (const auto& service : ad_services) {
      // Each call replaces the previous adapter, so the order of ad_services decides which one the
      // ad keeps.
      ad->SetAdService(service.get());
      service->ads.push_back(ad);
    }
  }
}

}  // namespace WimoWORKS
