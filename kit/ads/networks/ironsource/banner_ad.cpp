/*
 * Loads, shows and hides one banner through an SDK ad unit. Each load drops the previous unit and
 * creates a new one from the current preferences, subscribes to its events and only then starts
 * loading. Load results and clicks are passed to the owning service; the other events are just
 * logged. Removers for the subscriptions are collected in one list, which has to be run while the
 * unit they refer to still exists.
 */
#include "kit/ads/networks/ironsource/banner_ad.h"

#include "kit/ads/ad_location.h"
#include "kit/ads/networks/ironsource/iron_source_wrapper.h"
#include "kit/foundation/diagnostics/sdk_debug.h"

namespace WimoWORKS::IronSourceMediation {

namespace is = engine::sdk::ironsource;

namespace {

void Log(const std::string& line) {
  SDKDebug::Log(SDKDebug::ServiceName::IronSourceMediation, line);
}

}  // namespace

BannerAd::BannerAd(std::string ad_unit_id, IronSourceWrapper* ad_service,
                   std::shared_ptr<is::IronSourceSdk> sdk)
    : AdImplementation(std::move(ad_unit_id), ad_service, std::move(sdk)) {
  adType = AdData::TYPE_BANNER;
}

// The handlers capture this, so they are removed before the wrapper's members go.
BannerAd::~BannerAd() {
  Unsubscribe();
}

void BannerAd::Unsubscribe() {
  // Each entry removes one handler from its event; clearing the list keeps a later call from
  // removing them twice.
  for (auto& off : unsubscribe_) off();
  unsubscribe_.clear();
}

is::BannerAdConfig BannerAd::BuildBannerAdConfig(const AdData& ad, const AdPreferences& prefs) {
  is::BannerAdConfig::Builder b;
  std::string placement;
  // The ad holds its location weakly; once that is gone the placement name stays empty.
  if (auto location = ad.ad_location.lock()) placement = location->keyword.getKeyword();
  // Loading alone must not put the banner on screen; that is left to ShowAd.
  b.SetPlacementName(placement).SetDisplayOnLoad(false).SetRespectSafeArea(true);
  switch (prefs.BannerPosition) {
    case BannerPositionOptions::Bottom:
      b.SetPosition(is::BannerPosition::BottomCenter);
      break;
    case BannerPositionOptions::Top:
      b.SetPosition(is::BannerPosition::TopCenter);
      break;
  }
  switch (prefs.BannerSize) {
    case BannerSizeOptions::Small:
      b.SetSize(is::BannerSize::BANNER());
      break;
    case BannerSizeOptions::Large:
      b.SetSize(is::BannerSize::LARGE());
      break;
    case BannerSizeOptions::Smart:
      b.SetSize(is::BannerSize::CreateAdaptiveAdSize(-1));
      break;
  }
  return b.Build();
}

bool BannerAd::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& prefs) {
  Log("IronSource Mediation: Load banner ad");
  // Order matters: the removers refer to events inside the unit, so they run before it is
  // destroyed and released.
  if (adUnit) {
    Unsubscribe();
    adUnit->DestroyAd();
    adUnit->Dispose();
    adUnit.reset();
  }
  // Position and size are fixed in the configuration at creation, which is why changed preferences
  // need a new unit. The ad must not be null, as it is dereferenced here.
  adUnit = sdk_->CreateBannerAdUnit(adUnitId, BuildBannerAdConfig(*ad, prefs));
  // The old unit is already gone here, so after a failed creation ShowAd and Hide have nothing to
  // act on.
  if (!adUnit) return false;
  is::BannerAdUnit& u = *adUnit;
  // Adds a handler and stores its remover in one step, so no subscription can be forgotten. The
  // remover keeps a reference to the event, not a copy.
  auto sub = [this](auto& event, auto fn) {
    const engine::EventHandle h = event.Add(std::move(fn));
    unsubscribe_.push_back([&event, h] { event.Remove(h); });
  };
  // Builds the log text: for "OnAdLoadedEvent" it reads "IronSource Mediation: banner
  // OnAdLoadedEvent event", with the info on the next line.
  auto line = [](const char* name, const std::string& info) {
    return Line(std::string("IronSource Mediation: banner ") + name + " event\n{0}", info);
  };
  sub(u.OnAdLoaded, [this, line](const is::AdInfo& i) {
    Log(line("OnAdLoadedEvent", i.ToString()));
    adService->SetAdLoaded(std::nullopt, AdData::TYPE_BANNER);
  });
  sub(u.OnAdLoadFailed, [this, line](const is::Error& e) {
    Log(line("OnAdLoadFailedEvent", e.ToString()));
    adService->SetAdFailedToLoad(std::nullopt, AdData::TYPE_BANNER);
  });
  sub(u.OnAdDisplayed,
      [line](const is::AdInfo& i) { Log(line("OnAdDisplayedEvent", i.ToString())); });
  sub(u.OnAdDisplayFailed, [line](const is::AdInfo&, const is::Error& e) {
    Log(line("OnAdDisplayFailedEvent", e.ToString()));
  });
  sub(u.OnAdClicked, [this, line](const is::AdInfo& i) {
    Log(line("OnAdClickedEvent", i.ToString()));
    // The click carries the latest impression record, or null when none has arrived yet.
    adService->TrackEvent(AdService::EVENT_CLICK, adService->location_showing.get(),
                          AdData::TYPE_BANNER, impressionData ? &*impressionData : nullptr, true);
  });
  sub(u.OnAdCollapsed,
      [line](const is::AdInfo& i) { Log(line("OnAdCollapsedEvent", i.ToString())); });
  sub(u.OnAdLeftApplication,
      [line](const is::AdInfo& i) { Log(line("OnAdLeftApplicationEvent", i.ToString())); });
  sub(u.OnAdExpanded,
      [line](const is::AdInfo& i) { Log(line("OnAdExpandedEvent", i.ToString())); });
  // Comes after the subscriptions so that no load event, however early, is missed.
  adUnit->LoadAd();
  ad->SetStartedLoading();
  return true;
}

bool BannerAd::ShowAd(const std::shared_ptr<AdData>&) {
  Log("IronSource Mediation: Show banner ad");
  if (adUnit) adUnit->ShowAd();
  return false;
}

void BannerAd::Hide() {
  // Hiding before a load, or after a failed creation, does nothing. The unit is kept, so ShowAd
  // can still use it afterwards.
  if (!adUnit) return;
  Log("IronSource Mediation: Hide banner ad");
  adUnit->HideAd();
}

}  // namespace WimoWORKS::IronSourceMediation
