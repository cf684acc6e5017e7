/*
 * Runs ad mediation frame by frame as a state machine held in static members. Init enters
 * configuration loading unless the privacy wait was set beforehand; Update then polls until
 * configuration, privacy and blockers permit ReadAppConfig, which starts adapters, links ads to
 * them and ends in ENABLED or DISABLED. While enabled, PreloadPass requests missing ads; during a
 * show, Update watches the active adapter and a watchdog, then answers the stored callback and
 * returns to ENABLED. Ads hold plain pointers to adapters, so the adapter lists must outlive those
 * links.
 */
#include "kit/ads/ad_services.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "engine/audio/audio_listener.h"
#include "engine/render/camera.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/foundation/time_utils.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

using Logging::WimoLogger;

namespace {

const char* Bool(bool value) { return value ? "True" : "False"; }

// The exception's type and message.
std::string FullText(const std::exception& e) {
  // typeid on a polymorphic reference yields the dynamic type, so a std::runtime_error is reported
  // as that and not as std::exception.
  const char* mangled = typeid(e).name();
  int status = 0;
  // With null buffer arguments the result is allocated by malloc, hence the free once text has
  // copied it. On failure the mangled name is used and free receives null, which it accepts.
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string text = status == 0 && name ? name : mangled;
  std::free(name);
  return text + ": " + e.what();
}

// Folds only A to Z, so the result does not depend on the locale. The size check keeps b[i] in
// range.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// "Inner Exception: " lines for every nested exception, innermost last.
void LogInner(const std::exception& e) {
  try {
    // Throws only when e carries a nested exception, so the recursion ends at the innermost one. A
    // nested object not derived from std::exception ends the walk without a line.
    std::rethrow_if_nested(e);
  } catch (const std::exception& inner) {
    WimoLogger::Log(std::string("Inner Exception: ") + inner.what());
    LogInner(inner);
  } catch (...) {
  }
}

}  // namespace

void AdServices::SetState(int value) {
  if (internalState == value) return;
  // Stored before the event is raised, so a subscriber that reads state() already sees the new
  // value.
  internalState = value;
  OnStateChange.Invoke(value);
}

void AdServices::Init() {
  forced_ads_timeout = 0;
  next_ad_delay = 90;
  muted = false;
  // A privacy wait chosen before Init survives it; any other state goes to configuration loading.
  if (internalState != STATE_WAITING_FOR_PRIVACY_SETTINGS) SetState(STATE_LOADING_CONFIG);
}

void AdServices::Update() {
  const float dt = TimeUtils::capped_unscaled_delta_time();
  // Runs in every state, shows included, and goes on below zero, which is what CanShowForcedAd
  // tests for.
  forced_ads_timeout -= dt;
  HandleAudio();
  if (internalState != STATE_DISABLED && internalState != STATE_LOADING_CONFIG) {
    for (size_t i = 0; i < ad_services.size(); ++i) ad_services[i]->Update();
  }
  if (internalState == STATE_SHOWING_AD) {
    // Zero means not armed. The first frame of a show sets 60, later frames subtract dt, and
    // reaching zero ends the show. Leaving SHOWING_AD clears the timer, so the next show starts
    // with a full 60.
    if (adShowingStateTimer <= 0) {
      adShowingStateTimer = SHOW_WATCHDOG_SECONDS;
    } else {
      adShowingStateTimer -= dt;
      if (adShowingStateTimer <= 0) {
        SetState(STATE_ENABLED);
        InvokeAdFinishedCallback();
      }
    }
  } else {
    adShowingStateTimer = 0;
  }
  const bool config_loaded = AppConfig::state() == AppConfig::STATE_LOADED;
  switch (internalState) {
    case STATE_DISABLED:
      // Answers a show that was running when the state became DISABLED. Later frames find no
      // stored callback and do nothing.
      InvokeAdFinishedCallback();
      break;
    case STATE_LOADING_CONFIG:
      if (config_loaded && !IsAnyBlockerBlocking()) ReadAppConfig();
      break;
    case STATE_WAITING_FOR_PRIVACY_SETTINGS: {
      if (PrivacySettings::is_privacy_init_locked) break;
      // Evaluated before the test below, so blockers are asked each frame once privacy is
      // unlocked, even while the configuration is still loading. In STATE_LOADING_CONFIG they are
      // asked only after it has loaded.
      const bool blocked = IsAnyBlockerBlocking();
      if (config_loaded && PrivacySettings::is_privacy_settings_collected && !blocked)
        ReadAppConfig();
      break;
    }
    case STATE_ENABLED:
      PreloadPass(dt);
      break;
    case STATE_SHOWING_AD:
      // Without an adapter (a state set from outside) only the watchdog ends it.
      if (active_service && active_service->state != AdService::STATE_SHOWING_AD) {
        // Copied first because InvokeAdFinishedCallback passes on the mediator's own flag. The
        // callback runs while the state is still SHOWING_AD, so a ShowAd made inside it returns
        // false, and active_service is cleared before ENABLED is announced.
        ad_completed = active_service->ad_completed;
        ResetForcedAdTimeout();
        InvokeAdFinishedCallback();
        active_service = nullptr;
        SetState(STATE_ENABLED);
      }
      break;
    default:
      break;
  }
}

void AdServices::PreloadPass(float dt) {
  const AdPreferences preferences = ad_load_preferences.value_or(AdPreferences::DefaultSettings());
  for (size_t i = 0; i < unique_ads.size(); ++i) {
    AdData& ad = *unique_ads[i];
    if (ad.state == AdData::STATE_LOADED) continue;
    // One timer serves two purposes: the time limit of a load in progress, and otherwise the wait
    // before the next attempt.
    ad.preload_timeout -= dt;
    if (ad.preload_timeout > 0) continue;
    if (ad.state == AdData::STATE_LOADING) {
      ad.SetEmpty();  // the load timed out
      continue;
    }
    // A negative max_attempts means no limit. With a limit of 3, an ad whose attempt count is 3 is
    // not requested again.
    if (ad.max_attempts >= 0 && ad.attempt >= ad.max_attempts) continue;
    AdService* service = ad.ad_service;
    if (!service) continue;
    // A failing adapter is logged and the loop goes on, so it does not keep the other ads from
    // loading.
    try {
      service->LoadAd(unique_ads[i], preferences);
    } catch (const std::exception& e) {
      WimoLogger::Log("Failed to load ad from ad service ID: " + service->title.value_or("") +
                      " with error: " + FullText(e));
    }
  }
}

void AdServices::ReadAppConfig() {
  ad_services_initialized = true;
  WimoLogger::LogFormat(engine::LogType::Log, "Initializing AdServices with age over {0}, age {1}, data {2}",
                        std::string(Bool(PrivacySettings::age_over_kids_protection_limit)),
                        PrivacySettings::user_age,
                        std::string(Bool(PrivacySettings::consent_to_collect_data)));
  if (!AppConfig::settings || !AppConfig::settings->ads_enabled) {
    SetState(STATE_DISABLED);
    return;
  }
  const AppConfigSettings& settings = *AppConfig::settings;
  // Assigning the whole list also refills a rotation that SelectLocations has used up since the
  // last reading.
  for (const AppConfigAdPriorities& entry : settings.ad_priorities)
    ad_priorities[entry.type] = entry.ad_networks;

  const std::string country = AppConfig::info ? AppConfig::info->country : std::string();
  for (const AppConfigAdNetwork& network : AppConfig::ad_networks) {
    const AppConfigAdNetworkSettings& s = network.settings;
    if (!s.enabled) continue;
    const int id = network.ad_network_id;
    std::shared_ptr<AdService> service;
    for (const auto& candidate : unintialized_ad_services) {
      if (candidate && candidate->service_id == id) {
        service = candidate;
        break;
      }
    }
    bool started = false;
    for (const auto& candidate : ad_services)
      if (candidate->service_id == id) started = true;
    // Registered adapters take precedence; the started list is searched only for those that were
    // never registered, such as one added by SetupTestAds.
    if (!service) {
      // The last started adapter of that id when none is registered.
      for (auto it = ad_services.rbegin(); it != ad_services.rend(); ++it)
        if ((*it)->service_id == id) {
          service = *it;
          break;
        }
    }
    if (!service) continue;
    if (PrivacySettings::age_over_kids_protection_limit && !s.allow_no_comp) continue;
    // Data and impression rate are refreshed on a repeated reading too, while Init is skipped for
    // a network that is already started.
    service->SetData(network);
    service->ad_impression_rate = GetAdImpressionRate(country, id);
    if (started) continue;
    try {
      service->Init();
      // Reached only when Init did not throw. A failed adapter stays out of the list, its ads are
      // dropped below, and the next reading tries it again.
      ad_services.push_back(service);
    } catch (const std::exception& e) {
      WimoLogger::Log("Failed to add ad service ID: " + network.title + " with error: " + e.what());
      LogInner(e);
    }
  }

  // A second reading rebuilds the lists; ads still configured keep their state.
  std::vector<std::shared_ptr<AdData>> previous;
  previous.swap(unique_ads);
  ad_locations.clear();
  for (const auto& service : ad_services) service->ads.clear();
  // Old links are cut first, so an ad whose network is no longer started ends up with a null
  // adapter and is removed below.
  for (const auto& ad : previous) ad->ad_service = nullptr;

  BuildLocations(&previous);

  for (const auto& ad : unique_ads) {
    for (const auto& service : ad_services) {
      if (service->service_id != ad->ad_network_id) continue;
      ad->SetAdService(service.get());
      service->ads.push_back(ad);
      break;
    }
  }
  unique_ads.erase(std::remove_if(unique_ads.begin(), unique_ads.end(),
                                  [](const auto& ad) { return ad->ad_service == nullptr; }),
                   unique_ads.end());
  ad_locations.erase(std::remove_if(ad_locations.begin(), ad_locations.end(),
                                    [](const auto& l) { return !l->ad || !l->ad->ad_service; }),
                     ad_locations.end());

  forced_ads_timeout = settings.first_ad_delay;
  next_ad_delay = settings.next_ad_delay;

  if (ad_services.empty() || unique_ads.empty()) {
    SetState(STATE_DISABLED);
    return;
  }
  // A reading made while disabled fills the lists but does not lift DISABLED.
  if (internalState == STATE_DISABLED) return;
  if (!ad_load_preferences) ad_load_preferences = AdPreferences::DefaultSettings();
  WimoLogger::Log("AdServices.ReadAppConfig 3");
  SetState(STATE_ENABLED);
}

// Placements that name the same network, key and type share one AdData, so it is loaded once. Two
// keywords with network 5, key "k" and the same type give two locations and one ad. Passing null
// for previous makes every ad new.
void AdServices::BuildLocations(std::vector<std::shared_ptr<AdData>>* previous) {
  for (const AppConfigLocation& placement : AppConfig::ads) {
    for (const AppConfigAd& entry : placement.ad) {
      if (!entry.enabled) continue;
      auto location = std::make_shared<AdLocation>();
      location->keyword = AdLocationKeyword(placement.keyword);
      location->location_id = placement.location_id;
      location->campaign_id = entry.campaign_id;
      location->ad_id = entry.ad_id;
      location->fill_rate = entry.fill_rate;
      location->priority = entry.priority;
      ad_locations.push_back(location);
      auto same = [&](const std::shared_ptr<AdData>& ad) {
        return ad->ad_network_id == entry.ad_network_id && ad->key == entry.key &&
               ad->type == entry.type;
      };
      auto found = std::find_if(unique_ads.begin(), unique_ads.end(), same);
      if (found == unique_ads.end()) {
        // Taking over the old object keeps its load state, attempts and timer. It is erased from
        // previous, so what remains there is no longer configured.
        auto kept = previous ? std::find_if(previous->begin(), previous->end(), same)
                             : unique_ads.end();
        if (previous && kept != previous->end()) {
          unique_ads.push_back(*kept);
          previous->erase(kept);
        } else {
          unique_ads.push_back(std::make_shared<AdData>(entry.ad_network_id, entry.key,
                                                        entry.key_no_comp, entry.type, location));
        }
        // push_back may reallocate and invalidate found, so the iterator is taken again.
        found = unique_ads.end() - 1;
      }
      (*found)->UpdateAdLocation(location);
      location->ad = *found;
    }
  }
}

// A listed country wins over "all" wherever the two stand, because a match returns at once while
// "all" is only remembered. "all" counts only as the entire string, so "US;all" is no fallback.
std::optional<AppConfigAdImpressionRate> AdServices::GetAdImpressionRate(const std::string& country,
                                                                         int ad_service_id) {
  if (!AppConfig::settings) return std::nullopt;
  const auto& by_network = AppConfig::settings->ad_rates_by_ad_network;
  const AppConfigAdImpressionRate* all = nullptr;
  for (const auto& entry : by_network) {
    if (entry.ad_service_id != ad_service_id) continue;
    for (const AppConfigAdImpressionRate& rate : entry.rates_by_country) {
      if (rate.country.empty()) continue;
      size_t start = 0;
      while (true) {
        // "US;CA;GB" is cut at 2 and 5 into "US", "CA" and "GB"; the last part runs to the end of
        // the string. A trailing ';' gives an empty last part.
        size_t end = rate.country.find(';', start);
        std::string part = rate.country.substr(start, end == std::string::npos ? end : end - start);
        if (EqualsIgnoreCase(part, country)) return rate;
        if (end == std::string::npos) break;
        start = end + 1;
      }
      if (!all && EqualsIgnoreCase(rate.country, "all")) all = &rate;
    }
  }
  if (all) return *all;
  return std::nullopt;
}

// Stops at the first blocker that blocks, so later ones may not be asked in that frame. The list
// holds plain pointers and does not own the blockers.
bool AdServices::IsAnyBlockerBlocking() {
  for (IAdServiceInitBlocker* blocker : initBlockers)
    if (blocker && blocker->ShouldBlock()) return true;
  return false;
}

void AdServices::InvokeAdFinishedCallback() {
  if (!onAdFinishedCallback) return;
  // Moved out and cleared before the call, so each callback is answered once and a new one stored
  // during the call is not overwritten. Exceptions stop here so that Update can finish its frame.
  OnAdFinished callback = std::move(onAdFinishedCallback);
  onAdFinishedCallback = nullptr;
  try {
    callback(ad_completed);
  } catch (const std::exception& e) {
    WimoLogger::LogException(e);
  } catch (...) {
    WimoLogger::Log("AdServices: the ad finished callback threw");
  }
}

void AdServices::ResetForcedAdTimeout() {
  // Only ever lengthens the wait: with a delay of 90, a remainder of -5 becomes 90 and a remainder
  // of 120 stays.
  forced_ads_timeout = std::max(forced_ads_timeout, static_cast<double>(next_ad_delay));
}

void AdServices::OnApllicationPause(bool paused) {
  for (size_t i = 0; i < ad_services.size(); ++i) ad_services[i]->OnApplicationPause(paused);
}

// Update calls this every frame, so a listener volume set elsewhere lasts only until the next one.
void AdServices::HandleAudio() {
  float volume = 1;
  if (game_sounds_muted)
    volume = 0;
  else if (active_service && active_service->state == AdService::STATE_SHOWING_AD)
    volume = 0;
  engine::AudioListener::SetVolume(volume);
}

engine::Camera* AdServices::MainCamera() {
  if (engine::Camera* camera = mainCamera.get()) return camera;
  return engine::Camera::main();
}

// A null camera is still announced to subscribers, while MainCamera then falls back to the
// engine's main camera.
void AdServices::SetMainCamera(engine::Camera* camera) {
  mainCamera = engine::Ref<engine::Camera>(camera);
  OnCameraChange.Invoke(camera);
}

void AdServices::Reset() {
  OnAddInGameAdUnit.Clear();
  OnRemoveInGameAdUnit.Clear();
  OnAdImpression.Clear();
  OnStateChange.Clear();
  OnCameraChange.Clear();
  // Assigned directly, not through SetState, so no state event is raised. Update then does no
  // loading until Init runs again.
  internalState = STATE_DISABLED;
  unique_ads.clear();
  unintialized_ad_services.clear();
  ad_services.clear();
  ad_locations.clear();
  in_game_ad_units.clear();
  ad_priorities.clear();
  ad_load_preferences.reset();
  mainCamera = engine::Ref<engine::Camera>();
  active_service = nullptr;
  forced_ads_timeout = 0;
  next_ad_delay = 90;
  ad_completed = false;
  muted = false;
  game_sounds_muted = false;
  interstitials_shown = interstitial_videos_shown = rewarded_videos_shown = 0;
  playables_shown = in_game_ads_shown = total_shown = 0;
  adShowingStateTimer = 0;
  start_show_ad = {};
  panel_offset = AdOffset::GetDefault();
  initBlockers.clear();
  onAdFinishedCallback = nullptr;
  ad_services_initialized = false;
  test_ads_factory = nullptr;
}


}  // namespace WimoWORKS
