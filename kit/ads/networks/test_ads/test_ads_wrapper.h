#pragma once
// The test ad network's adapter (service id 100): interstitials, interstitial
// videos, rewarded videos and panels "load" half a second after being asked;
// a full-screen show opens the test overlay of TestAdsController on the next
// frame and ends when one of its buttons is pressed. Main thread.

#include <functional>
#include <memory>

#include "kit/ads/ad_service.h"
#include "kit/foundation/config/app_config_ad_network.h"

namespace WimoWORKS {

class TestAdsWrapper : public AdService {
 public:
  static constexpr int TRIES_LIMIT = 5;
  int tries_counter = 0;
  bool try_show_ad = false;

  TestAdsWrapper();
  ~TestAdsWrapper() override;

  // Seconds from a load request to its answer.
  static float RandomLoadTime() { return 0.5f; }

  // Throws while no TestAdsController exists: there is nothing to show on.
  void Init() override;
  bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& preferences) override;
  void HidePanelAd(bool show_animation) override;
  bool ShowAd(const std::shared_ptr<AdData>& ad) override;
  // Opens the overlay once a show is armed; no show watchdog.
  void Update() override;

  void TryShowAd();
  void EventAdClosed(bool completed);
  // Runs `action` on the main thread `seconds` from now (whole milliseconds).
  void InvokeAfter(std::function<void()> action, float seconds);

  // The network record of the test network.
  static AppConfigAdNetwork GetAdnetworkParameters();

  // Registers a test adapter as an adapter's start-up hook does, for a run
  // that serves test ads: each time the configuration has been read, forced
  // placements open after 5 seconds and 1 second after every show (the
  // console's shortened timers) and the test network's placements come first.
  static void RegisterForThisRun();
  // Drops what RegisterForThisRun subscribed (tests).
  static void Reset();

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace WimoWORKS
