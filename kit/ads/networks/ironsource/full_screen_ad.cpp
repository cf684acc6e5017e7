/*
 * Drives one SDK full-screen unit for an ad format, turning its load and show requests into SDK
 * calls and its events into adapter state and reports. A subclass creates the unit and hands it to
 * Attach; until then LoadAd and ShowAd return false. LoadAd keeps the record in lastLoadData so
 * that the later load event can report on it. Results travel back through the raw adService
 * pointer, so the adapter has to outlive this object. Subclasses adjust the flow through
 * BeforeShow, ShowCompleted and LoadReportFirst.
 */
#include "kit/ads/networks/ironsource/full_screen_ad.h"

#include "kit/ads/ad_location.h"
#include "kit/ads/networks/ironsource/iron_source_wrapper.h"
#include "kit/foundation/diagnostics/sdk_debug.h"

namespace WimoWORKS::IronSourceMediation {

namespace is = engine::sdk::ironsource;

namespace {

template <typename E, typename Fn>
std::function<void()> Subscribe(E& event, Fn fn) {
  // The returned remover keeps a reference to the event and a copy of the handle, so the event's
  // owner must still exist when the remover runs.
  const engine::EventHandle h = event.Add(std::move(fn));
  return [&event, h] { event.Remove(h); };
}

}  // namespace

FullScreenAd::FullScreenAd(std::string ad_unit_id, IronSourceWrapper* ad_service,
                           std::shared_ptr<is::IronSourceSdk> sdk, std::string ad_type,
                           std::string log_prefix, std::string unavailable_line)
    : AdImplementation(std::move(ad_unit_id), ad_service, std::move(sdk)),
      log_prefix_(std::move(log_prefix)),
      unavailable_line_(std::move(unavailable_line)) {
  // adType is a member of the base class, so it cannot go in the initializer list above.
  adType = std::move(ad_type);
}

FullScreenAd::~FullScreenAd() {
  // unit_ is still held while this body runs, which keeps the events behind the removers valid.
  for (auto& off : unsubscribe_) off();
}

// Call it once per wrapper: the removers refer to the events of the unit held in unit_, and a
// second call would replace that unit without running them. A null unit leaves the wrapper inert.
void FullScreenAd::Attach(std::shared_ptr<is::FullScreenAdUnit> unit) {
  unit_ = std::move(unit);
  if (!unit_) return;
  is::FullScreenAdUnit& u = *unit_;
  unsubscribe_.push_back(Subscribe(u.OnAdLoaded, [this](const is::AdInfo& i) { OnLoaded(i); }));
  unsubscribe_.push_back(
      Subscribe(u.OnAdLoadFailed, [this](const is::Error& e) { OnLoadFailed(e); }));
  unsubscribe_.push_back(
      Subscribe(u.OnAdDisplayed, [this](const is::AdInfo& i) { OnAdDisplayedEvent(i); }));
  unsubscribe_.push_back(
      Subscribe(u.OnAdDisplayFailed,
                [this](const is::AdInfo& i, const is::Error& e) { OnAdDisplayFailed(i, e); }));
  unsubscribe_.push_back(Subscribe(u.OnAdClicked, [this](const is::AdInfo& i) { OnAdClicked(i); }));
  unsubscribe_.push_back(Subscribe(u.OnAdClosed, [this](const is::AdInfo& i) { OnAdClosed(i); }));
  unsubscribe_.push_back(
      Subscribe(u.OnAdInfoChanged, [this](const is::AdInfo& i) { OnAdInfoChanged(i); }));
}

bool FullScreenAd::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences&) {
  if (!unit_) return false;
  // An ad the SDK already holds is taken over without a new request, so no load event follows from
  // this call.
  if (unit_->IsAdReady()) {
    ad->SetLoaded();
    return true;
  }
  // Set before the SDK call, so that a handler running during it already finds the record to
  // report.
  lastLoadData = ad;
  ad->SetStartedLoading();
  unit_->LoadAd();
  return true;
}

bool FullScreenAd::ShowAd(const std::shared_ptr<AdData>& ad) {
  if (unit_ && unit_->IsAdReady()) {
    SetCanTrackImpressionEvent(true);
    std::string placement;
    // The location is held weakly; if it is gone, the placement stays an empty string.
    if (auto location = ad->ad_location.lock()) placement = location->keyword.getKeyword();
    unit_->ShowAd(placement);
    BeforeShow();
    adService->state = AdService::STATE_SHOWING_AD;
    return true;
  }
  SDKDebug::Log(SDKDebug::ServiceName::IronSourceMediation, unavailable_line_);
  // IronSourceWrapper::LoadAd accepts only empty records, so this makes the record loadable again.
  ad->SetEmpty();
  return false;
}

void FullScreenAd::Log(const std::string& event, const std::string& info) const {
  SDKDebug::Log(SDKDebug::ServiceName::IronSourceMediation,
                Line(log_prefix_ + event + "\n{0}", info));
}

void FullScreenAd::OnLoaded(const is::AdInfo& info) {
  Log("OnLoaded", info.ToString());
  adService->SetAdLoaded(std::nullopt, adType);
  if (LoadReportFirst()) adService->TrackWimopulseAdLoadEvent(lastLoadData.get(), "");
  adService->TrackEvent(AdService::EVENT_LOADED, adService->location_showing.get(), adType, nullptr,
                        true);
  if (!LoadReportFirst()) adService->TrackWimopulseAdLoadEvent(lastLoadData.get(), "");
}

void FullScreenAd::OnLoadFailed(const is::Error& error) {
  Log("OnLoadFailed", error.ToString());
  adService->SetAdFailedToLoad(std::nullopt, adType);
  // The code becomes part of the reason: error code 12 gives "failedToLoad_code_12".
  adService->TrackWimopulseAdLoadEvent(lastLoadData.get(),
                                       "failedToLoad_code_" + std::to_string(error.ErrorCode));
}

void FullScreenAd::OnAdDisplayedEvent(const is::AdInfo& info) {
  Log("OnAdDisplayed", info.ToString());
  OnAdDisplayed(adType);
}

void FullScreenAd::OnAdDisplayFailed(const is::AdInfo&, const is::Error& error) {
  Log("OnAdDisplayFailed", error.ToString());
  adService->SetAdFailedToLoad(std::nullopt, adType);
  adService->AdCompleted(false);
}

void FullScreenAd::OnAdClicked(const is::AdInfo& info) {
  Log("OnAdClicked", info.ToString());
  adService->TrackEvent(AdService::EVENT_CLICK, adService->location_showing.get(), adType,
                        impressionData ? &*impressionData : nullptr, true);
}

void FullScreenAd::OnAdClosed(const is::AdInfo& info) {
  Log("OnAdClosed", info.ToString());
  // The result is read at this moment, so a reward has to arrive before the close to count. An
  // interstitial keeps the default and completes with true.
  adService->AdCompleted(ShowCompleted());
  adService->state = AdService::STATE_ENABLED;
  adService->TrackEvent(AdService::EVENT_FINISHED, adService->location_showing.get(), adType,
                        impressionData ? &*impressionData : nullptr, true);
  adService->SetAdEmpty(std::nullopt, adType);
}

void FullScreenAd::OnAdInfoChanged(const is::AdInfo& info) {
  Log("OnAdInfoChanged", info.ToString());
}

}  // namespace WimoWORKS::IronSourceMediation
