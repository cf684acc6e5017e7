/*
 * Starts the Singular SDK from the app configuration and sends events through it. AddInitEvent
 * subscribes to the configuration, whose first notice unsubscribes and calls Init. Init sets the
 * SDK up, marks it initialized and sends the app-open event. The senders obtain the SDK through a
 * helper that gives null until then, so earlier events are dropped, not queued. The component's
 * Update times the first-open event.
 */
#include "kit/analytics/singular_wrapper.h"

#include <cmath>
#include <map>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "kit/analytics/firebase_wrapper.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/class_lookup.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {
using engine::sdk::singular::SingularSDK;

constexpr int kLifetimeMilestones[] = {10, 20, 30, 40, 50};
constexpr int kFirstDayMilestones[] = {2, 4, 6, 8, 10, 15, 20, 25};

template <size_t N>
bool IsMilestone(const int (&table)[N], const std::string& count) {
  // A count that does not parse matches no milestone, so no event is sent for it.
  int n = 0;
  if (!ParseDecimalCount(count, &n)) return false;
  for (int m : table)
    if (m == n) return true;
  return false;
}

// Events go out only once started, so the SDK object is there.
SingularSDK* Sdk() {
  return SingularWrapper::initialized ? SingularSDK::Instance() : nullptr;
}
}  // namespace

void SingularWrapper::RegisterClasses() {
  ClassLookup::Register("WimoWORKS.SingularWrapper");
  ClassLookup::Register("SingularSDK",
                        [] { return engine::sdk::singular::SingularSDK::Instance() != nullptr; });
}

void SingularWrapper::AddInitEvent() {
  // A nonzero handle means the subscription is already in place, so repeated calls add no second
  // one.
  if (config_handle) return;
  config_handle = AppConfig::OnConfigInitialized.Add([] { AppConfig_OnConfigInitialized(); });
}

void SingularWrapper::AppConfig_OnConfigInitialized() {
  // Unsubscribing before Init keeps later configurations from reaching it, even when this one has
  // no credentials.
  if (config_handle) AppConfig::OnConfigInitialized.Remove(config_handle);
  config_handle = 0;
  const auto& s = AppConfig::settings;
  // Without settings both texts are empty, which makes Init stop tracking.
  Init(s ? s->singular_api_key : "", s ? s->singular_api_secret : "");
}

int SingularWrapper::RamGigabytes(int megabytes) {
  float gb = static_cast<float>(megabytes) / 1024.0f;
  // The default rounding mode rounds half to even.
  int ram = static_cast<int>(std::nearbyint(gb));
  // For example 1536 MB is 1.5 and gives 2, 2560 MB is 2.5 and also gives 2, and 400 MB rounds to
  // 0 and is raised to 1.
  return ram < 1 ? 1 : ram;
}

void SingularWrapper::Init(const std::string& key, const std::string& secret) {
  if (initialized) return;
  SingularSDK* sdk = SingularSDK::Instance();
  if (!sdk) {
    Logging::WimoLogger::LogError("SingularWrapper:Init: Singular SDK instance is null");
    return;
  }
  if (key.empty() || secret.empty()) {
    // initialized stays false here, so events remain blocked, but a later call with both
    // credentials can still start the SDK.
    sdk->StopAllTracking();
    return;
  }
  sdk->SetSessionTimeoutSec(SESSION_TIMEOUT);
  // Undoes a stop such as the one made above by an earlier call without credentials.
  if (sdk->IsAllTrackingStopped()) sdk->ResumeAllTracking();
  sdk->SetSingularAPIKey(key);
  sdk->SetSingularAPISecret(secret);
  sdk->SetGlobalProperty("ram", std::to_string(RamGigabytes(engine::SystemInfo::systemMemorySize)),
                         true);
  // The privacy settings, like the keys and the session timeout, must be in place before
  // InitializeSingularSDK starts the SDK with them.
  sdk->LimitDataSharing(true);
  sdk->TrackingUnder13();
  sdk->InitializeSingularSDK();
  // Must be set before AppOpenEvent, which would otherwise find no SDK and send nothing.
  initialized = true;
  Logging::WimoLogger::Log("Singular initialized");
  AppOpenEvent();
}

void SingularWrapper::AppOpenEvent() {
  if (SingularSDK* sdk = Sdk()) sdk->Event("app_open");
}

void SingularWrapper::FirstAppOpenEvent() {
  SingularSDK* sdk = Sdk();
  if (!sdk) return;
  sdk->Event("first_open");
  // Set only after the event was handed over, so a call made before the SDK started does not use
  // up the single first-open event.
  first_open_tracked = true;
}

void SingularWrapper::TrackEvent(const std::string& event) {
  if (SingularSDK* sdk = Sdk()) sdk->Event(event);
}

void SingularWrapper::TrackAdImpressionEvent(const std::string& ad_network,
                                             const std::string& ad_type, const std::string& count) {
  SingularSDK* sdk = Sdk();
  if (!sdk) return;
  sdk->Event({{"ad_network", ad_network}, {"ad_type", ad_type}, {"finished_count", count}},
             "ad_finished");
  TrackAdImpressionMilestoneEvents(count);
}

void SingularWrapper::TrackAdImpressionMilestoneEvents(const std::string& count) {
  SingularSDK* sdk = Sdk();
  // The event name carries the count as text, so "30" gives "ad_finished_30", while 31 sends
  // nothing.
  if (sdk && IsMilestone(kLifetimeMilestones, count)) sdk->Event("ad_finished_" + count);
}

void SingularWrapper::TrackAdFirst24hImpressions(int days_since_install,
                                                 const std::string& ad_impression_count) {
  // Only day 0 counts as the first 24 hours; later days are ignored whatever the count.
  if (days_since_install > 0) return;
  SingularSDK* sdk = Sdk();
  if (sdk && IsMilestone(kFirstDayMilestones, ad_impression_count))
    sdk->Event("ad_finished_24h_" + ad_impression_count);
}

void SingularWrapper::OnConversionValueUpdated(int value) {
  Logging::WimoLogger::Log("Singular updated conversion value to " + std::to_string(value));
}

void SingularWrapper::Start() {
  // The SDK object is remembered so that OnDestroy can tell whether the handler was set on the one
  // that still exists.
  handler_sdk_ = SingularSDK::Instance();
  if (handler_sdk_) handler_sdk_->SetConversionValueUpdatedHandler(this);
}

void SingularWrapper::OnDestroy() {
  // The stored pointer is compared before it is used: if the SDK object has been replaced or is
  // gone, it is not dereferenced.
  if (handler_sdk_ && handler_sdk_ == SingularSDK::Instance())
    handler_sdk_->SetConversionValueUpdatedHandler(nullptr);
  handler_sdk_ = nullptr;
}

void SingularWrapper::Update() {
  // The countdown does not run until the SDK is started, so the delay is measured from then and
  // not from scene load.
  if (!initialized) return;
  // The timeout is tested before this frame is subtracted and must be below zero. With 5 seconds
  // and one-second frames, six updates bring it to -1 and the seventh sends the event.
  if (!first_open_tracked && SavedData::first_run && first_open_timeout < 0) {
    FirstAppOpenEvent();
    return;
  }
  first_open_timeout -= engine::Time::deltaTime();
}

void SingularWrapper::Reset() {
  if (config_handle) AppConfig::OnConfigInitialized.Remove(config_handle);
  config_handle = 0;
  initialized = false;
  first_open_tracked = false;
}

}  // namespace WimoWORKS
