/*
 * Connects the mediation SDK to the kit's ad service interface. SetData picks the keys, Init
 * configures and starts the SDK, and the success event creates the three format wrappers and
 * enables the network. From then on, load and show requests are routed by the record's type to the
 * matching wrapper, which reports back through the raw pointer to this adapter. SetData therefore
 * has to come before Init, and the wrappers must not outlive the adapter.
 */
#include "kit/ads/networks/ironsource/iron_source_wrapper.h"

#include <cmath>
#include <exception>

#include "kit/ads/ad_services.h"
#include "kit/ads/networks/ironsource/ironsource_privacy_settings.h"
#include "kit/foundation/class_lookup.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/foundation/wimo_logger.h"

#ifndef WIMO_IRONSOURCE_BANNER_UNIT_ID
// A build can define this macro itself to use another banner unit; the value here is only the
// fallback.
#define WIMO_IRONSOURCE_BANNER_UNIT_ID "k3wq8vnt5zhm2pfe"
#endif

namespace WimoWORKS {

namespace is = engine::sdk::ironsource;
using IronSourceMediation::IronsourcePrivacySettings;

namespace {

constexpr SDKDebug::ServiceName kService = SDKDebug::ServiceName::IronSourceMediation;
void Log(const std::string& line) {
  SDKDebug::Log(kService, line);
}

}  // namespace

const char* const IronSourceWrapper::kBannerAdUnitKey = WIMO_IRONSOURCE_BANNER_UNIT_ID;

IronSourceWrapper::IronSourceWrapper() {
  service_id = SERVICE_IRONSOURCE;
}

IronSourceWrapper::~IronSourceWrapper() {
  // The wrappers go first: their handlers reach this adapter.
  bannerAd.reset();
  interstitialAd.reset();
  rewardedVideoAd.reset();
  Unsubscribe();
}

std::shared_ptr<IronSourceWrapper> IronSourceWrapper::RegisterAdService() {
  auto service = AdService::Create<IronSourceWrapper>();
  AdServices::unintialized_ad_services.push_back(service);
  return service;
}

void IronSourceWrapper::RegisterClasses() {
  ClassLookup::Register("WimoWORKS.IronSourceWrapper");
}

// A handle of 0 means "not subscribed". Resetting both handles makes repeated calls harmless, and
// Init relies on that to avoid registering its handlers twice.
void IronSourceWrapper::Unsubscribe() {
  if (!sdk_) return;
  if (init_success_handle_) sdk_->OnInitSuccess.Remove(init_success_handle_);
  if (init_failed_handle_) sdk_->OnInitFailed.Remove(init_failed_handle_);
  init_success_handle_ = init_failed_handle_ = 0;
}

void IronSourceWrapper::SetData(const AppConfigAdNetwork& network) {
  AdService::SetData(network);
  const AppConfigAdNetworkSettings& s = network.settings;
  // The age flag is read only here: false selects key1 to key3, true the "_no_comp" set. If the
  // flag changes later, the stored keys stay as they are until SetData runs again. The banner unit
  // is the same in both cases.
  if (!PrivacySettings::age_over_kids_protection_limit) {
    appKey = s.key1;
    interstitalAdUnitKey = s.key2;
    rewardedAdUnitKey = s.key3;
  } else {
    appKey = s.key1_no_comp;
    interstitalAdUnitKey = s.key2_no_comp;
    rewardedAdUnitKey = s.key3_no_comp;
  }
  bannerAdUnitKey = kBannerAdUnitKey;
}

std::string IronSourceWrapper::MaskedKey(const std::string& key) {
  // Capping at the key's length keeps the unsigned subtraction below from wrapping. "abcdefgh"
  // gives shown = 4 and "****efgh"; "abc" gives shown = 3 and no asterisks.
  const size_t shown = key.size() < 4 ? key.size() : 4;
  return std::string(key.size() - shown, '*') + key.substr(key.size() - shown);
}

void IronSourceWrapper::Init() {
  SDKDebug::InitDebugService(kService);
  // Without an app key the SDK is not even looked up, so sdk_ stays null and no wrapper is
  // created.
  if (appKey.empty()) return;
  sdk_ = is::IronSourceSdk::Installed();
  if (!sdk_) {
    Log("IronSource Mediation: no SDK in this build, the network stays disabled");
    Logging::WimoLogger::LogWarning(
        "IronSource Mediation: no SDK in this build, the network stays disabled");
    return;
  }
  const bool test_suite = SDKDebug::IsServiceInTestMode(kService);
  if (test_suite) {
    sdk_->SetMetaData("is_test_suite", "enable");
    sdk_->ValidateIntegration();
  }
  Unsubscribe();
  // Both handlers are in place before the SDK's Init at the end, so a result reported during that
  // call is not missed.
  init_success_handle_ = sdk_->OnInitSuccess.Add([this] { SdkInitializationCompletedEvent(); });
  init_failed_handle_ =
      sdk_->OnInitFailed.Add([this](const is::Error& e) { SdkInitializationFailedEvent(e); });
  // The privacy flags and the segment go to the SDK before it starts, so that it starts with them.
  // UpdateUserSegment uses sdk_ unchecked and relies on the null test above.
  SetPrivacyMetaData();
  UpdateUserSegment();
  // The key is a credential and the service log is saved to files.
  Log("IronSource Mediation: Initialized with app key: " + MaskedKey(appKey));
  sdk_->Init(appKey);
}

// Sends one of two sets of flags, chosen by age. For a child the stored consent is ignored: even
// with consent true, the SDK gets consent false and device ID opt-out true. For others both follow
// the consent, while "do not sell" is true in either case.
void IronSourceWrapper::SetPrivacyMetaData() {
  const bool child = !PrivacySettings::age_over_kids_protection_limit;
  const bool consent = PrivacySettings::consent_to_collect_data;
  using P = IronsourcePrivacySettings;
  if (child) {
    P::ConsentToCollectData(false);
    P::DoNotSell(true);
    P::IsChildDirected(true);
    P::DeviceIdOptout(true);
    P::AdMobFamilySelfCertifiedSDK(true);
    P::AdMobChildDirected(true);
    P::AdMobUnderAgeOfConsent(true);
    P::ChartboostIsChildDirected(true);
    P::ApplovinAgeRestricedUser(true);
    // Set in this branch only; for other users no rating is written at all.
    P::SetAdmobContentRating(IronSourceMediation::AdmobContentRating::ContentRating_G);
  } else {
    P::ConsentToCollectData(consent);
    P::DoNotSell(true);
    P::IsChildDirected(false);
    // The opt-out mirrors the consent: consent false sends opt-out true.
    P::DeviceIdOptout(!consent);
    P::AdMobFamilySelfCertifiedSDK(false);
    P::AdMobChildDirected(false);
    P::AdMobUnderAgeOfConsent(false);
    P::ChartboostIsChildDirected(false);
    P::ApplovinAgeRestricedUser(false);
  }
  P::VexaAdsCoppa(child);
  P::VungleCoppa(child);
  P::PangleCoppa(child);
  P::InmobiAgeRestricted(child);
  P::FacebookCoppa(child);
}

void IronSourceWrapper::UpdateUserSegment() {
  is::Segment segment;
  // The fraction is cut off, not rounded: 1700000000.9 is sent as 1700000000.
  segment.UserCreationDate = static_cast<int64_t>(std::trunc(SavedData::first_launch_timestamp));
  segment.SetCustom("newUser", SavedData::first_run ? "1" : "0");
  segment.SetCustom("under3SessionsUser", SavedData::session_num < 4 ? "1" : "0");
  sdk_->SetSegment(segment);
}

// The wrappers are created here and not in Init because they need a started SDK. Should the event
// come again, new wrappers replace the old ones, whose destructors remove their handlers.
void IronSourceWrapper::SdkInitializationCompletedEvent() {
  Log("IronSource Mediation: Initialized");
  interstitialAd =
      std::make_shared<IronSourceMediation::InterstitialAd>(interstitalAdUnitKey, this, sdk_);
  interstitialAd->Start();
  rewardedVideoAd =
      std::make_shared<IronSourceMediation::RewardedAd>(rewardedAdUnitKey, this, sdk_);
  rewardedVideoAd->Start();
  bannerAd = std::make_shared<IronSourceMediation::BannerAd>(bannerAdUnitKey, this, sdk_);
  bannerAd->Start();
  // Set after all three wrappers have been started, so an enabled network has them in place.
  state = STATE_ENABLED;
  if (SDKDebug::IsServiceInTestMode(kService)) sdk_->LaunchTestSuite();
}

void IronSourceWrapper::SdkInitializationFailedEvent(const is::Error& error) {
  Log("IronSource Mediation: InitializationFailed: " + error.ToString());
}

bool IronSourceWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& prefs) {
  try {
    // A record that is already loading or loaded is refused unchanged, which prevents a second
    // request for it.
    if (state == STATE_DISABLED || !ad || ad->state != AdData::STATE_EMPTY) return false;
    if (ad->type == AdData::TYPE_INTERSTITIAL && interstitialAd)
      return interstitialAd->LoadAd(ad, prefs);
    if (ad->type == AdData::TYPE_VIDEO && rewardedVideoAd)
      return rewardedVideoAd->LoadAd(ad, prefs);
    if (ad->type == AdData::TYPE_BANNER && bannerAd) return bannerAd->LoadAd(ad, prefs);
    // Reached when the type is unknown or its wrapper does not exist; the record is marked as
    // failed instead of staying empty.
    ad->SetFailedToLoad();
    return false;
  } catch (const std::exception& e) {
    Logging::WimoLogger::Log(std::string("IronSource LoadAd exception: ") + e.what());
    return false;
  }
}

bool IronSourceWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  AdService::ShowAd(ad);
  if (!ad) return false;
  if (ad->type == AdData::TYPE_INTERSTITIAL && interstitialAd) return interstitialAd->ShowAd(ad);
  if (ad->type == AdData::TYPE_VIDEO && rewardedVideoAd) return rewardedVideoAd->ShowAd(ad);
  if (ad->type == AdData::TYPE_BANNER && bannerAd) return bannerAd->ShowAd(ad);
  return false;
}

void IronSourceWrapper::HideBannerAd() {
  Log("IronSource Mediation: Hide banner ad");
  // Before the SDK has reported success there is no banner wrapper, and the call only writes the
  // log line.
  if (bannerAd) bannerAd->Hide();
}

void IronSourceWrapper::TrackWimopulseAdLoadEvent(const AdData* ad,
                                                  const std::string& loadFailReason) {
  // There is no record when the SDK reports a load that no LoadAd call of the wrapper started.
  if (!ad) return;
  // The record's state is read at the time of the call, so the handlers update it before they
  // report.
  WimoPulseListener::TrackAdLoaded(ad->load_time, ad->state == AdData::STATE_LOADED, loadFailReason,
                                   ad->attempt, title.value_or(""), ad->type);
}

}  // namespace WimoWORKS
