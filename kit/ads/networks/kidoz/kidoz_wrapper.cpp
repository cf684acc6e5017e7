/*
 * Runs interstitial and rewarded ads through the Kidoz SDK, which is a single object with separate
 * events for each format. SetData chooses the credentials, Init starts the SDK and subscribes the
 * handlers, and LoadAd and ShowAd then forward requests by the record's type. Outcomes arrive as
 * events that update the records, report to analytics and finish the show. The completed flag
 * links those events: it is set during a show and read when the ad closes. The impression handlers
 * defer their work through OnMainThread, while the others act directly.
 */
#include "kit/ads/networks/kidoz/kidoz_wrapper.h"

#include <exception>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/tasks.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/foundation/class_lookup.h"

namespace WimoWORKS {

namespace kz = engine::sdk::kidoz;

namespace {

constexpr SDKDebug::ServiceName kService = SDKDebug::ServiceName::Kidoz;
void Log(const std::string& line) {
  SDKDebug::Log(kService, line);
}

template <typename E, typename Fn>
std::function<void()> Add(E& event, Fn fn) {
  // The remover built from this handle refers to the event itself, which belongs to the SDK
  // object, so it may run only while that object exists.
  const engine::EventHandle h = event.Add(std::move(fn));
  return [&event, h] { event.Remove(h); };
}

}  // namespace

KidozWrapper::KidozWrapper() {
  service_id = SERVICE_KIDOZ;
}

KidozWrapper::~KidozWrapper() {
  // Runs before the members are destroyed, so sdk_ still keeps the events alive. Without it the
  // SDK would go on calling handlers that hold a dangling pointer to this adapter.
  Unsubscribe();
}

void KidozWrapper::RegisterClasses() {
  ClassLookup::Register("WimoWORKS.KidozWrapper");
  ClassLookup::Register("KidozSDK.Kidoz", [] { return engine::sdk::kidoz::KidozSdk::Installed() != nullptr; });
}

std::shared_ptr<KidozWrapper> KidozWrapper::RegisterAdService() {
  auto service = AdService::Create<KidozWrapper>();
  AdServices::unintialized_ad_services.push_back(service);
  return service;
}

void KidozWrapper::SetData(const AppConfigAdNetwork& network) {
  AdService::SetData(network);
  const AppConfigAdNetworkSettings& s = network.settings;
  // The age flag selects the pair of credentials, "_no_comp" when it is true. Both values come
  // from the same set and must stay together.
  if (!PrivacySettings::age_over_kids_protection_limit) {
    dev_id = s.key1;
    token = s.key2;
  } else {
    dev_id = s.key1_no_comp;
    token = s.key2_no_comp;
  }
}

void KidozWrapper::Init() {
  SDKDebug::InitDebugService(kService);
  // Both credentials are required; if either is empty the SDK is not looked up and LoadAd and
  // ShowAd return false.
  if (dev_id.empty() || token.empty()) return;
  sdk_ = kz::KidozSdk::Installed();
  if (!sdk_) {
    Log("Kidoz: no SDK in this build, the network stays disabled");
    return;
  }
  sdk_->Init(dev_id, token);
  Subscribe();
  Log("Kidoz: Init");
  // The network counts as enabled as soon as the call returns; no success event is awaited.
  state = STATE_ENABLED;
}

void KidozWrapper::Subscribe() {
  // Drops earlier subscriptions first, so that a repeated Init does not make each event run its
  // handler twice.
  Unsubscribe();
  kz::KidozSdk& s = *sdk_;
  // Wraps a member function as a callable for the event. The inner lambda copies both the adapter
  // pointer and the handler, so it stays valid after this local helper is gone.
  auto on = [this](void (KidozWrapper::*handler)(const std::string&)) {
    return [this, handler](const std::string& v) { (this->*handler)(v); };
  };
  unsubscribe_.push_back(Add(s.OnInterstitialLoaded, on(&KidozWrapper::OnInterstitialLoaded)));
  unsubscribe_.push_back(
      Add(s.OnInterstitialFailedToLoad, on(&KidozWrapper::OnInterstitialFailedToLoad)));
  unsubscribe_.push_back(
      Add(s.OnInterstitialFailedToShow, on(&KidozWrapper::OnInterstitialFailedToShow)));
  unsubscribe_.push_back(
      Add(s.OnInterstitialImpression, on(&KidozWrapper::OnInterstitialImpression)));
  unsubscribe_.push_back(Add(s.OnInterstitialShown, on(&KidozWrapper::OnInterstitialShown)));
  unsubscribe_.push_back(Add(s.OnInterstitialClosed, on(&KidozWrapper::InterstitialClosed)));
  unsubscribe_.push_back(Add(s.OnRewardedLoaded, on(&KidozWrapper::OnRewardedVideoLoaded)));
  unsubscribe_.push_back(
      Add(s.OnRewardedFailedToLoad, on(&KidozWrapper::OnRewardedVideoFailedToLoad)));
  unsubscribe_.push_back(Add(s.OnRewardedShown, on(&KidozWrapper::OnRewardedVideoShown)));
  unsubscribe_.push_back(
      Add(s.OnRewardedFailedToShow, on(&KidozWrapper::OnRewardedVideoFailedToShow)));
  unsubscribe_.push_back(Add(s.OnRewardedImpression, on(&KidozWrapper::OnRewardedVideoImpression)));
  unsubscribe_.push_back(Add(s.OnRewardedReceived, on(&KidozWrapper::OnRewardedReceived)));
  unsubscribe_.push_back(Add(s.OnRewardedClosed, on(&KidozWrapper::OnRewardedVideoClosed)));
}

void KidozWrapper::Unsubscribe() {
  for (auto& off : unsubscribe_) off();
  // Emptying the list makes a second call do nothing, so a remover runs only once.
  unsubscribe_.clear();
}

bool KidozWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences&) {
  try {
    // A network that never started is not asked; the record stays EMPTY.
    if (state == STATE_DISABLED || !sdk_ || !ad) return false;
    // Only an empty record starts a load; one that is loading or loaded is refused without a
    // change.
    if (ad->state != AdData::STATE_EMPTY) return false;
    if (ad->type == AdData::TYPE_INTERSTITIAL) {
      Log("Kidoz: Load interstitial ad");
      ad->SetStartedLoading();
      // Remembered before the SDK call, because the load events carry only a string and the
      // handlers need the record for their report.
      lastInterstitialLoad = ad;
      sdk_->LoadInterstitialAd();
    } else if (ad->type == AdData::TYPE_VIDEO) {
      Log("Kidoz: Load video ad");
      ad->SetStartedLoading();
      lastRewardedLoad = ad;
      sdk_->LoadRewardedAd();
    } else {
      // Other types, banners among them, are refused and the record is left as it was.
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("Kidoz LoadAd exception: ") + e.what());
    return false;
  }
}

bool KidozWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  try {
    AdService::ShowAd(ad);
    if (!sdk_ || !ad) return false;
    if (ad->type == AdData::TYPE_INTERSTITIAL) {
      // The SDK is asked whether an ad is there, not the record. If it has none, the record keeps
      // its state and the caller gets false.
      if (!sdk_->GetIsInterstitialLoaded()) return false;
      Log("Kidoz: Show interstitial ad");
      // The ad is used up by this show, so the record is emptied and can be loaded again.
      ad->SetEmpty();
      sdk_->ShowInterstitial();
    } else if (ad->type == AdData::TYPE_VIDEO) {
      if (!sdk_->GetIsRewardedLoaded()) return false;
      Log("Kidoz: Show video ad");
      ad->SetEmpty();
      sdk_->ShowRewarded();
    } else {
      return false;
    }
    // Reached only after the SDK call has returned; if that call throws, the state stays unchanged
    // although the record is already empty.
    state = STATE_SHOWING_AD;
    return true;
  } catch (const std::exception& e) {
    engine::Debug::Log(std::string("Kidoz ShowAd exception: ") + e.what());
    return false;
  }
}

// Builds the record from a rate looked up by ad type, since the SDK's events bring no revenue.
// Without a rate there is no record at all, so an unknown value is not reported as 0.
std::optional<ImpressionData> KidozWrapper::GetImpressionData(const std::string& ad_type) const {
  double rate = 0;
  if (!TryGetImpressionRate(ad_type, &rate)) return std::nullopt;
  ImpressionData data;
  data.ad_format = ad_type;
  data.ad_platform = "Kidoz";
  data.currency = "USD";
  data.value = rate;
  return data;
}

void KidozWrapper::TrackWimopulseAdLoadEvent(const AdData* ad, const std::string& loadFailReason) {
  // No record exists if the SDK reports a load before LoadAd has asked for that format.
  if (!ad) return;
  WimoPulseListener::TrackAdLoaded(ad->load_time, ad->state == AdData::STATE_LOADED, loadFailReason,
                                   ad->attempt, title.value_or(""), ad->type);
}

void KidozWrapper::OnMainThread(std::function<void(KidozWrapper&)> fn) {
  // The queued action holds only a weak reference. If the adapter is destroyed before the action
  // runs, lock() returns null and fn is skipped instead of touching a dead object.
  std::weak_ptr<KidozWrapper*> alive = alive_;
  auto action = [alive, fn = std::move(fn)] {
    if (auto self = alive.lock()) fn(**self);
  };
  // Without an executor instance the action goes to the engine's own main thread queue.
  if (MainThreadExecutor* executor = MainThreadExecutor::Instance())
    executor->Execute(std::move(action));
  else
    engine::MainThread::Post(std::move(action));
}

// --- SDK events ---------------------------------------------------------------

void KidozWrapper::OnInterstitialLoaded(const std::string& value) {
  Log("Kidoz: Interstitial ad loaded " + value);
  // Comes before the report, which sends "loaded" only if the record's state is already
  // STATE_LOADED.
  SetAdLoaded(std::nullopt, AdData::TYPE_INTERSTITIAL);
  TrackWimopulseAdLoadEvent(lastInterstitialLoad.get(), "");
  TrackEvent(EVENT_LOADED, location_showing.get(), AdData::TYPE_INTERSTITIAL, nullptr, true);
}

void KidozWrapper::OnInterstitialFailedToLoad(const std::string&) {
  Log("Kidoz: Interstitial ad failed to load");
  TrackWimopulseAdLoadEvent(lastInterstitialLoad.get(), "failedToLoad");
  SetAdFailedToLoad(std::nullopt, AdData::TYPE_INTERSTITIAL);
}

void KidozWrapper::OnInterstitialFailedToShow(const std::string& value) {
  Log("Kidoz: Interstitial ad failed to show " + value);
  SetAdFailedToLoad(std::nullopt, AdData::TYPE_INTERSTITIAL);
  // Ends the show as not completed.
  AdCompleted(false);
}

void KidozWrapper::OnInterstitialImpression(const std::string& value) {
  // The string is captured by copy because the work may run after this handler has returned.
  OnMainThread([value](KidozWrapper& self) {
    Log("Kidoz: Interstitial ad impression " + value);
    self.AdStarted();
    // For an interstitial the impression alone counts as completion; the close handler passes this
    // value on.
    self.completed = true;
    const auto data = self.GetImpressionData(AdData::TYPE_INTERSTITIAL);
    // The pointer refers to the local data and is valid only during this call; without a rate it
    // is null.
    self.TrackEvent(EVENT_SHOW, self.location_showing.get(), AdData::TYPE_INTERSTITIAL,
                    data ? &*data : nullptr, true);
  });
}

void KidozWrapper::OnInterstitialShown(const std::string& value) {
  // Only logged: the start of the ad and EVENT_SHOW are reported by the impression handler, and
  // doing it here too would count the show twice.
  Log("Kidoz: Interstitial ad shown " + value);
}

void KidozWrapper::InterstitialClosed(const std::string&) {
  Log("Kidoz: Interstitial ad closed");
  AdCompleted(completed);
  TrackEvent(EVENT_FINISHED, location_showing.get(), AdData::TYPE_INTERSTITIAL, nullptr, true);
}

void KidozWrapper::OnRewardedVideoLoaded(const std::string& value) {
  Log("Kidoz: Rewarded video loaded " + value);
  SetAdLoaded(std::nullopt, AdData::TYPE_VIDEO);
  TrackWimopulseAdLoadEvent(lastRewardedLoad.get(), "");
  TrackEvent(EVENT_LOADED, location_showing.get(), AdData::TYPE_VIDEO, nullptr, true);
}

void KidozWrapper::OnRewardedVideoFailedToLoad(const std::string& value) {
  Log("Kidoz: Rewarded video failed to load " + value);
  TrackWimopulseAdLoadEvent(lastRewardedLoad.get(), "failedToLoad");
  SetAdFailedToLoad(std::nullopt, AdData::TYPE_VIDEO);
}

void KidozWrapper::OnRewardedVideoShown(const std::string& value) {
  Log("Kidoz: Rewarded video ad shown " + value);
}

void KidozWrapper::OnRewardedVideoFailedToShow(const std::string& value) {
  Log("Kidoz: Rewarded video ad failed to show " + value);
  SetAdFailedToLoad(std::nullopt, AdData::TYPE_VIDEO);
  AdCompleted(false);
}

void KidozWrapper::OnRewardedVideoImpression(const std::string& value) {
  OnMainThread([value](KidozWrapper& self) {
    Log("Kidoz: Rewarded video impression " + value);
    self.AdStarted();
    // Clears the result of an earlier show, so that this one completes only if its own reward
    // arrives.
    self.completed = false;
    const auto data = self.GetImpressionData(AdData::TYPE_VIDEO);
    self.TrackEvent(EVENT_SHOW, self.location_showing.get(), AdData::TYPE_VIDEO,
                    data ? &*data : nullptr, true);
  });
}

void KidozWrapper::OnRewardedReceived(const std::string& value) {
  Log("Kidoz: Rewarded video ad reward received " + value);
  // Only recorded here; the result is handed on when the ad closes.
  completed = true;
}

void KidozWrapper::OnRewardedVideoClosed(const std::string& value) {
  Log("Kidoz: Rewarded video ad closed " + value);
  // A close without a reward passes false, so a video that was left early does not count as
  // completed.
  AdCompleted(completed);
  TrackEvent(EVENT_FINISHED, location_showing.get(), AdData::TYPE_VIDEO, nullptr, true);
}

}  // namespace WimoWORKS
