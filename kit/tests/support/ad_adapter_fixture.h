#pragma once
// One ad network adapter on its SDK's stand-in: the stand-in installed, the
// service log and privacy flags cleared, the analytics listener and trackers
// recording into one call log, and helpers that start the adapter, file
// placements and read what it logged and reported.
//
// `Net` describes the network:
//   using Wrapper, StandIn (with a static Install()), Sdk (with a static Reset());
//   static constexpr int kService;
//   static AppConfigAdNetwork Network();        // the test's network settings
//   static std::vector<Trackers> Recorded();    // the trackers that record

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "kit/ads/ad_data.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_service.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/recording_trackers.h"
#include "kit/tests/support/recording_wimo_pulse_listener.h"

namespace WimoWORKS::testing {

template <typename Net>
class AdAdapterTest : public KitAdsTest {
 protected:
  using Wrapper = typename Net::Wrapper;
  using StandIn = typename Net::StandIn;

  void SetUp() override {
    KitAdsTest::SetUp();
    SDKDebug::logQueue.Clear();
    PrivacySettings::Reset();
    sdk = StandIn::Install();
    log = std::make_shared<CallLog>();
    listener = std::make_unique<RecordingWimoPulseListener>(log);
    WimoPulseListener::SetListener(listener.get());
    for (Trackers t : Net::Recorded()) {
      trackers.push_back(std::make_unique<RecordingTracker>(t, log));
      trackers.back()->Register();
    }
  }
  void TearDown() override {
    adapter.reset();
    Net::Sdk::Reset();
    sdk.reset();
    PrivacySettings::Reset();
    SDKDebug::logQueue.Clear();
    KitAdsTest::TearDown();
  }

  static AppConfigAdNetwork Network() { return Net::Network(); }

  // An adapter with its data set and Init run.
  Wrapper& Start(const AppConfigAdNetwork& network = Network()) {
    adapter = AdService::Create<Wrapper>();
    adapter->SetData(network);
    adapter->Init();
    return *adapter;
  }
  // A placement of `type` filed with the adapter.
  std::shared_ptr<AdData> Ad(const std::string& type, const std::string& key = "k",
                             const std::string& key_no_comp = "",
                             const AdLocationKeyword& keyword = AdLocation::KEYWORD_START) {
    auto location = std::make_shared<AdLocation>();
    location->keyword = keyword;
    location->ad = std::make_shared<AdData>(Net::kService, key, key_no_comp, type, location);
    location->ad->SetAdService(adapter.get());
    adapter->ads.push_back(location->ad);
    placements.push_back(location);
    return location->ad;
  }
  std::shared_ptr<AdData> Ad(const std::string& type, const AdLocationKeyword& keyword) {
    return Ad(type, "k", "", keyword);
  }
  // A placement loaded (the SDK answers within two frames).
  std::shared_ptr<AdData> Loaded(const std::string& type, const std::string& key = "k") {
    auto ad = Ad(type, key);
    EXPECT_TRUE(adapter->LoadAd(ad, AdPreferences::DefaultSettings()));
    Step(2);
    EXPECT_EQ(ad->state, AdData::STATE_LOADED);
    return ad;
  }

  // Shows the ad and runs until it has closed, then two more frames or, when
  // given, `settle_seconds` more.
  bool ShowThrough(const std::shared_ptr<AdData>& ad, float settle_seconds = 0) {
    const bool shown = adapter->ShowAd(ad);
    Step(2);
    for (int i = 0; i < 3000 && engine::standins::FullScreenActivity::IsActive(); ++i) Step();
    if (settle_seconds > 0)
      StepSeconds(settle_seconds);
    else
      Step(2);
    return shown;
  }

  // The service log's lines, oldest first (the queue holds the newest first).
  std::vector<std::string> ServiceLog() const {
    std::vector<std::string> lines;
    for (const auto& l : SDKDebug::logQueue) lines.insert(lines.begin(), l.Message());
    return lines;
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : SDKDebug::logQueue)
      if (l.Message() == line) return true;
    return false;
  }
  // The recorded analytics calls that start with `prefix`, in order.
  std::vector<std::string> Reports(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : *log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  int Count(const std::string& prefix) const { return static_cast<int>(Reports(prefix).size()); }

  std::shared_ptr<StandIn> sdk;
  std::shared_ptr<Wrapper> adapter;
  std::shared_ptr<CallLog> log;
  std::unique_ptr<RecordingWimoPulseListener> listener;
  std::vector<std::unique_ptr<RecordingTracker>> trackers;
  std::vector<std::shared_ptr<AdLocation>> placements;
};

}  // namespace WimoWORKS::testing
