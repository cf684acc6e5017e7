#pragma once
// What the interstitial and rewarded wrappers share: one SDK unit, its load
// and show, and its event handlers. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "kit/ads/networks/ironsource/ad_implementation.h"

namespace WimoWORKS::IronSourceMediation {

class FullScreenAd : public AdImplementation {
 public:
  FullScreenAd(std::string ad_unit_id, IronSourceWrapper* ad_service,
               std::shared_ptr<engine::sdk::ironsource::IronSourceSdk> sdk, std::string ad_type,
               std::string log_prefix, std::string unavailable_line);
  ~FullScreenAd() override;

  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& prefs) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;

  std::shared_ptr<AdData> lastLoadData;

 protected:
  // Subscribes the handlers to `unit`, which this wrapper then owns.
  void Attach(std::shared_ptr<engine::sdk::ironsource::FullScreenAdUnit> unit);
  virtual void BeforeShow() {}
  virtual bool ShowCompleted() const { return true; }
  // The rewarded wrapper reports a load after its TrackEvent, the interstitial before.
  virtual bool LoadReportFirst() const { return true; }

  void OnLoaded(const engine::sdk::ironsource::AdInfo& info);
  void OnLoadFailed(const engine::sdk::ironsource::Error& error);
  void OnAdDisplayedEvent(const engine::sdk::ironsource::AdInfo& info);
  void OnAdDisplayFailed(const engine::sdk::ironsource::AdInfo& info,
                         const engine::sdk::ironsource::Error& error);
  void OnAdClicked(const engine::sdk::ironsource::AdInfo& info);
  void OnAdClosed(const engine::sdk::ironsource::AdInfo& info);
  void OnAdInfoChanged(const engine::sdk::ironsource::AdInfo& info);
  void Log(const std::string& event, const std::string& info) const;

  std::shared_ptr<engine::sdk::ironsource::FullScreenAdUnit> unit_;

 private:
  std::string log_prefix_;
  std::string unavailable_line_;
  std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace WimoWORKS::IronSourceMediation
