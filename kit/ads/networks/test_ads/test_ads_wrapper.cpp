/*
 * Stands in for an ad network: loads are answered after a fixed delay and shows open an overlay in
 * the scene. Init comes first, as it routes the overlay's close back to the adapter. A full-screen
 * ShowAd merely arms the show; Update then runs TryShowAd until `location_showing` is set, and the
 * close arrives through EventAdClosed at AdCompleted. Panels go straight to the controller.
 */
#include "kit/ads/networks/test_ads/test_ads_wrapper.h"

#include <stdexcept>

#include "engine/core/tasks.h"
#include "engine/core/timers.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/test_ads/test_ads_controller.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"

namespace WimoWORKS {

namespace {

bool IsFullScreen(const std::string& type) {
  return type == AdData::TYPE_INTERSTITIAL || type == AdData::TYPE_INTERSTITIAL_VIDEO ||
         type == AdData::TYPE_VIDEO;
}

// 0 while nothing is subscribed. Kept at file scope because RegisterForThisRun and Reset are
// static.
engine::EventHandle run_subscription = 0;
int previous_state = AdServices::STATE_DISABLED;

}  // namespace

TestAdsWrapper::TestAdsWrapper() { service_id = SERVICE_TEST_ADS; }

TestAdsWrapper::~TestAdsWrapper() { *alive_ = false; }

void TestAdsWrapper::Init() {
  TestAdsController* controller = TestAdsController::instance.get();
  if (!controller) throw std::runtime_error("TestAdsController is missing from the scene");
  // The callback can outlast this adapter; the weak pointer expires with it, and a late close is
  // then dropped.
  std::weak_ptr<bool> alive = alive_;
  controller->SetCloseCallback([this, alive](bool completed) {
    if (!alive.expired()) EventAdClosed(completed);
  });
  state = STATE_ENABLED;
  max_interstitial_attempts = max_interstitial_video_attempts = max_rewarded_video_attempts = -1;
  max_panel_attempts = max_banner_attempts = max_in_game_attempts = -1;
  test_mode = false;
}

bool TestAdsWrapper::LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences&) {
  if (!ad || ad->state != AdData::STATE_EMPTY) return false;
  ad->SetStartedLoading();
  const std::string type = ad->type;
  if (!IsFullScreen(type) && type != AdData::TYPE_PANEL) return false;  // times out
  std::weak_ptr<AdData> weak_ad = ad;
  InvokeAfter(
      [this, weak_ad, type] {
        // SetAdLoaded goes first, so the state tracked below is the one it leaves. The ad is held
        // weakly and may be gone by now; then nothing is tracked.
        SetAdLoaded(std::nullopt, type);
        if (auto loaded = weak_ad.lock())
          WimoPulseListener::TrackAdLoaded(loaded->load_time,
                                           loaded->state == AdData::STATE_LOADED, "",
                                           loaded->attempt, title.value_or(""), type);
      },
      RandomLoadTime());
  return true;
}

void TestAdsWrapper::InvokeAfter(std::function<void()> action, float seconds) {
  // Cuts off fractions of a millisecond: 0.5 gives 500 and a wait of 0.5 s, 0.0009 gives 0.
  const int ms = static_cast<int>(seconds * 1000);
  std::weak_ptr<bool> alive = alive_;
  engine::Timers::After(ms / 1000.0, [alive, action = std::move(action)] {
    // The adapter is checked inside the posted call, so its destruction on the main thread cannot
    // fall between the check and the action.
    engine::MainThread::Post([alive, action] {
      if (!alive.expired()) action();
    });
  });
}

void TestAdsWrapper::HidePanelAd(bool) {
  if (TestAdsController* controller = TestAdsController::instance.get()) controller->HidePanelAd();
}

bool TestAdsWrapper::ShowAd(const std::shared_ptr<AdData>& ad) {
  AdService::ShowAd(ad);
  TestAdsController* controller = TestAdsController::instance.get();
  if (!ad || !controller) return false;
  if (IsFullScreen(ad->type)) {
    state = STATE_SHOWING_AD;
    try_show_ad = true;
    // Gives each show its full wait for `location_showing`.
    tries_counter = 0;
    ad->SetEmpty();
    UpdateSessionAdStats(EVENT_SHOW, ad->type);
    return true;
  }
  if (ad->type == AdData::TYPE_PANEL) {
    controller->ShowPanelAd();
    return true;
  }
  return false;
}

void TestAdsWrapper::Update() {
  if (try_show_ad) TryShowAd();
}

void TestAdsWrapper::TryShowAd() {
  TestAdsController* controller = TestAdsController::instance.get();
  if (!controller) {
    // Nothing left to show on: the show ends unwatched.
    try_show_ad = false;
    AdCompleted(false);
    return;
  }
  if (location_showing) {
    // Disarmed before opening, or the next Update would open the overlay again.
    try_show_ad = false;
    const std::string type = location_showing->ad ? location_showing->ad->type : "undefined";
    controller->ShowAd(type, location_showing->keyword.getKeyword());
    return;
  }
  // Counts 1 to 5 wait for another frame; the sixth call makes 6 > 5 and opens the overlay without
  // a known placement.
  if (++tries_counter > TRIES_LIMIT) {
    try_show_ad = false;
    controller->ShowAd("undefined", "undefined");
  }
}

void TestAdsWrapper::EventAdClosed(bool completed) { AdCompleted(completed); }

AppConfigAdNetwork TestAdsWrapper::GetAdnetworkParameters() {
  AppConfigAdNetwork network;
  network.ad_network_id = SERVICE_TEST_ADS;
  network.keyword = "testads";
  network.title = "Test Ads";
  network.settings.enabled = true;
  network.settings.test_mode = 0;
  network.settings.allow_no_comp = true;
  return network;  // keys empty, attempt limits -1
}

void TestAdsWrapper::RegisterForThisRun() {
  AdServices::unintialized_ad_services.push_back(AdService::Create<TestAdsWrapper>());
  // Without this a second call would lose the older handle and leave two listeners.
  Reset();
  previous_state = AdServices::state();
  run_subscription = AdServices::OnStateChange.Add([](int state) {
    const bool read = state == AdServices::STATE_ENABLED &&
                      (previous_state == AdServices::STATE_LOADING_CONFIG ||
                       previous_state == AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS);
    // Stored before the early return, so the next change is compared with its direct predecessor:
    // LOADING_CONFIG to ENABLED applies the settings, DISABLED to ENABLED does not.
    previous_state = state;
    if (!read) return;
    AdServices::next_ad_delay = 1;
    AdServices::forced_ads_timeout = 5;
    for (const auto& location : AdServices::ad_locations)
      if (location->ad && location->ad->ad_network_id == SERVICE_TEST_ADS) location->priority = 0;
  });
}

void TestAdsWrapper::Reset() {
  if (run_subscription) AdServices::OnStateChange.Remove(run_subscription);
  run_subscription = 0;
}

}  // namespace WimoWORKS
