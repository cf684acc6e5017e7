#include "kit/ads/networks/wimo_ads/wimo_ads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/java/java_bridge.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/messaging.h"
#include "engine/scene/scene_manager.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "engine/standins/wimo_ads/wimo_ads_library.h"
#include "engine/testing/test_world.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/wimo_ads/native_bridge_error.h"
#include "kit/ads/networks/wimo_ads/wimo_ads_android.h"
#include "kit/ads/networks/wimo_ads/wimo_ads_ios.h"
#include "recording_native_bridge.h"

namespace {

using engine::SceneObject;
using engine::standins::WimoAdsLibrary;
using WimoWORKS::Ads::NativeBridgeError;
using WimoWORKS::Ads::WimoAds;
using WimoWORKS::Ads::WimoAdsEvent;
using Id = WimoWORKS::Ads::WimoAdsEvent::EventId;

// The order matters, because a name's position gives the event id expected for it. The groups are
// 7 interstitial, 8 interstitial video, 8 rewarded video, 8 playable and 5 panel names, which fill
// ids 0 to 35. The last two names have ids 37 and 38. A new receiver has to be inserted at the
// place its id demands.
const std::vector<std::string>& ReceiverNames() {
  static const std::vector<std::string> names = {"OnInterstitialLoadedCallback",
                                                 "OnInterstitialOpenedCallback",
                                                 "OnInterstitialClickedCallback",
                                                 "OnInterstitialClosedCallback",
                                                 "OnInterstitialNoFillCallback",
                                                 "OnInterstitialErrorCallback",
                                                 "OnInterstitialCachedCallback",
                                                 "OnInterstitialVideoLoadedCallback",
                                                 "OnInterstitialVideoOpenedCallback",
                                                 "OnInterstitialVideoClosedCallback",
                                                 "OnInterstitialVideoCompletedCallback",
                                                 "OnInterstitialVideoClickedCallback",
                                                 "OnInterstitialVideoNoFillCallback",
                                                 "OnInterstitialVideoErrorCallback",
                                                 "OnInterstitialVideoCachedCallback",
                                                 "OnRewardedVideoLoadedCallback",
                                                 "OnRewardedVideoOpenedCallback",
                                                 "OnRewardedVideoClosedCallback",
                                                 "OnRewardedVideoCompletedCallback",
                                                 "OnRewardedVideoClickedCallback",
                                                 "OnRewardedVideoNoFillCallback",
                                                 "OnRewardedVideoErrorCallback",
                                                 "OnRewardedVideoCachedCallback",
                                                 "OnPlayableLoadedCallback",
                                                 "OnPlayableOpenedCallback",
                                                 "OnPlayableClosedCallback",
                                                 "OnPlayableCompletedCallback",
                                                 "OnPlayableClickedCallback",
                                                 "OnPlayableNoFillCallback",
                                                 "OnPlayableErrorCallback",
                                                 "OnPlayableCachedCallback",
                                                 "OnPanelLoadedCallback",
                                                 "OnPanelShowCallback",
                                                 "OnPanelClickCallback",
                                                 "OnPanelNoFillCallback",
                                                 "OnPanelErrorCallback",
                                                 "OnConversionModelUpdateCallback",
                                                 "OnLoggedNativeMessageCallback"};
  return names;
}

// Tests begin with no facade, no handlers and an empty Java registry. The component types are
// registered again in SetUp so that scene objects can carry the facade.
class WimoAdsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::JavaRegistry::Reset();
    WimoAds::Reset();
    WimoWORKS::Ads::RegisterWimoAdsTypes(engine::ComponentRegistry::Instance());
  }
  void TearDown() override {
    WimoAds::Reset();
    WimoWORKS::Ads::WimoAdsIOS::Reset();
    WimoAdsLibrary::Unregister();
    engine::standins::FullScreenActivity::Reset();
    engine::JavaRegistry::Reset();
    EngineTest::TearDown();
  }
  // A recording bridge behind a facade on "WimoWORKS".
  WimoAds* Start() {
    recorder = std::make_shared<RecordingNativeBridge>();
    // The factory holds its own shared pointer to the same recorder, so the test reads the very
    // calls the facade makes. Start does not bind callbacks or initialize; tests that need this
    // call InitNativeBridge or Init themselves.
    WimoAds::bridge_factory = [r = recorder] { return r; };
    return SceneObject::Create("WimoWORKS")->AddComponent<WimoAds>();
  }

  std::shared_ptr<RecordingNativeBridge> recorder;
};

// "m<i>", or "" for 0; appended, since GCC 12 -O3 misreports -Wrestrict on "m" + temporary.
std::string MessageText(size_t i) {
  // Index 0 sends empty text on purpose: it has to arrive as an empty string, not as missing data,
  // which the handler would write as "<null>".
  if (i == 0) return "";
  std::string text(1, 'm');
  text += std::to_string(i);
  return text;
}

// One handler is added to every event, so a receiver that raised the wrong event, two events or
// none would change the recorded list. Both the id and the text are compared, in sending order.
TEST_F(WimoAdsTest, EachReceiverRaisesItsEventWithItsIdAndTheTextUnchanged) {
  Start();
  std::vector<std::pair<int, std::string>> seen;
  for (WimoAds::Handlers* event : WimoAds::Events())
    event->Add([&](const WimoAdsEvent& e) {
      seen.push_back({static_cast<int>(e.id()), e.data().value_or("<null>")});
    });
  for (size_t i = 0; i < ReceiverNames().size(); ++i)
    engine::Messaging::SendMessage("WimoWORKS", ReceiverNames()[i],
                                   MessageText(i));
  // This receiver raises no event, so it must add nothing to the list.
  engine::Messaging::SendMessage("WimoWORKS", "RequestProductionAppId", "nobody answers");
  Step();
  std::vector<std::pair<int, std::string>> expected;
  // Id 36 is skipped: i = 35 expects id 35 with "m35", but i = 36 expects id 37 with "m36", and i
  // = 37 expects id 38.
  for (int i = 0; i < 38; ++i)
    expected.push_back({i < 36 ? i : i + 1, MessageText(size_t(i))});
  EXPECT_EQ(seen, expected);
}

// Events keep no backlog, so a handler must be added before the message it wants to see. Both
// handlers get "late", in the order they were added, and once the first is removed only the second
// gets "last".
TEST_F(WimoAdsTest, ACallbackWithoutHandlersIsLostAndHandlersRunInAddOrder) {
  Start();
  engine::Messaging::SendMessage("WimoWORKS", "OnInterstitialCachedCallback", "early");
  Step();
  std::vector<std::string> seen;
  auto first = WimoAds::OnInterstitialCached.Add(
      [&](const WimoAdsEvent& e) { seen.push_back("1:" + *e.data()); });
  WimoAds::OnInterstitialCached.Add(
      [&](const WimoAdsEvent& e) { seen.push_back("2:" + *e.data()); });
  Step(3);
  EXPECT_TRUE(seen.empty()) << "nothing is replayed";
  engine::Messaging::SendMessage("WimoWORKS", "OnInterstitialCachedCallback", "late");
  Step();
  EXPECT_TRUE(WimoAds::OnInterstitialCached.Remove(first));
  engine::Messaging::SendMessage("WimoWORKS", "OnInterstitialCachedCallback", "last");
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"1:late", "2:late", "2:last"}));
}

// Filter and campaign operations made before Init are queued, and their futures stay open however
// many steps pass. Init calls the bridge first and then drains the queue before it returns, so the
// futures are complete without another step.
TEST_F(WimoAdsTest, AsynchronousOperationsWaitForInitAndRunInsideItInCallOrder) {
  WimoAds* ads = Start();
  recorder->filters = {"a", "b"};
  WimoAds::AddFilter("a");
  WimoAds::AddFilter("b");
  auto filters = WimoAds::GetFilters();
  auto target = WimoAds::GetTargetAdCampaign();
  ads->SetDebugMode(true);  // settings need only the bridge
  Step(5);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"SetDebugMode(true)"}));
  EXPECT_FALSE(filters.IsCompleted());
  EXPECT_FALSE(target.IsCompleted());

  ads->Init();
  // Called straight after Init to mark where it ended: the queued operations must be recorded
  // before this one.
  ads->SetVastUrl("u");
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{
                                 "SetDebugMode(true)", "Init()", "AddFilter(a)", "AddFilter(b)",
                                 "GetFilters()", "GetTargetAdCampaign()", "SetVastUrl(u)"}));
  ASSERT_TRUE(filters.IsCompleted());
  EXPECT_EQ(filters.Result(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(WimoAds::initialization_completion.Result());

  // From now on they run at once; a second Init changes nothing.
  recorder->calls.clear();
  WimoAds::RemoveFilter("a");
  ads->Init();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"RemoveFilter(a)"}));
  EXPECT_TRUE(WimoAds::is_initialized);
}

// Where an error goes depends on what the caller holds. GetFilters has a future, which becomes
// faulted; AddFilter returns nothing to inspect, so its error is logged. Neither escapes from Init
// or stops the rest of the queue.
TEST_F(WimoAdsTest, FailuresOfAsynchronousOperationsGoToTheFutureOrTheLog) {
  WimoAds* ads = Start();
  recorder->throwing = {"GetFilters", "AddFilter"};
  auto filters = WimoAds::GetFilters();
  WimoAds::AddFilter("x");
  WimoAds::SetTargetAdCampaign("c");
  ads->Init();
  ASSERT_TRUE(filters.IsCompleted());
  EXPECT_TRUE(filters.IsFaulted());
  EXPECT_TRUE(logs().Contains("WimoAds: AddFilter failed"));
  EXPECT_EQ(recorder->calls.back(), "SetTargetAdCampaign(c)") << "the next one still runs";
  // A synchronous operation passes the error to its caller.
  recorder->throwing = {"SetVastUrl"};
  EXPECT_THROW(ads->SetVastUrl("u"), NativeBridgeError);
}

// Unlike filter operations, requests are not queued. The five made before Init leave no trace, and
// after it only the two new ones are recorded, so callers have to ask again once Init has run.
TEST_F(WimoAdsTest, RequestsNeedInitAndShowPanelReadsTheOffsetOfThatMoment) {
  WimoAds* ads = Start();
  // The offset is static, so the test gives it a known start. The recorded (12, -30) then shows
  // that ShowPanel picked up the later value and not the one in place when the facade started.
  WimoWORKS::AdServices::panel_offset = {0, 0};
  ads->ShowPanel(true);
  ads->LoadInterstitial();
  ads->ShowRewardedVideo();
  ads->HidePanel(true);
  ads->LoadPanel();
  EXPECT_TRUE(recorder->calls.empty());
  ads->Init();
  WimoWORKS::AdServices::SetPanelAdOffset({12, -30});
  ads->ShowPanel(true);
  ads->LoadInterstitial();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Init()", "ShowPanel(true, (12, -30))",
                                                       "LoadInterstitial()"}));
}

// The iOS bridge calls its slots directly, without messages, so the ids are there as soon as
// Invoke returns and no step is needed. The same events with the same ids are raised as on the
// message path.
TEST_F(WimoAdsTest, BindingUsesTheObjectNameAndHandsOverEveryCallback) {
  // Kept in a shared pointer that the factory copies, so the facade gets this bridge and not a new
  // one.
  auto ios = std::make_shared<WimoWORKS::Ads::WimoAdsIOS>();
  WimoAds::bridge_factory = [ios] { return ios; };
  // A facade that is not attached to a scene object does not count as the instance, so binding has
  // no object to name and throws.
  EXPECT_THROW(WimoAds().InitNativeBridge(), std::exception) << "no facade yet";
  SceneObject* o = SceneObject::Create("AdsHost");
  WimoAds* ads = o->AddComponent<WimoAds>();
  ads->InitNativeBridge();
  std::vector<int> ids;
  for (WimoAds::Handlers* event : WimoAds::Events())
    event->Add([&](const WimoAdsEvent& e) { ids.push_back(static_cast<int>(e.id())); });
  using WimoWORKS::Ads::WimoAdsIOS;
  WimoAdsIOS::OnInterstitialVideoCachedCallback.Invoke("");
  WimoAdsIOS::OnPanelShowCallback.Invoke("");
  WimoAdsIOS::OnConversionModelUpdated.Invoke("");
  WimoAdsIOS::OnMessageLoggedCallback.Invoke("");
  EXPECT_FALSE(WimoAdsIOS::OnProductionAppIdRequest.Invoke("")) << "never handed over";
  EXPECT_EQ(ids, (std::vector<int>{14, 32, 37, 38}));
  // The 38 filled slots are 7 + 8 + 8 + 8 + 5 for the ad kinds plus one each for the conversion
  // model and logged messages. The production app id slot stays empty.
  int filled = 0;
  for (auto* slot : WimoAdsIOS::Slots()) filled += slot->Empty() ? 0 : 1;
  EXPECT_EQ(filled, 38);

  // The recording bridge sees the name and the seven hand-overs in order.
  WimoAds::Reset();
  ads = Start();
  ads->InitNativeBridge();
  std::vector<std::string> names;
  // Cuts each record at its opening parenthesis, since only the order of the calls matters here
  // and not how their arguments are written.
  for (const std::string& c : recorder->calls) names.push_back(c.substr(0, c.find('(')));
  EXPECT_EQ(recorder->calls.front(), "InitNativeBridge(WimoWORKS)");
  EXPECT_EQ(names, (std::vector<std::string>{
                       "InitNativeBridge", "SetInterstitialEventCallbacks",
                       "SetInterstitialVideoEventCallbacks", "SetRewardedVideoEventCallbacks",
                       "SetPlayableEventCallbacks", "SetPanelEventCallbacks",
                       "SetConversionModelUpdated", "SetMessageLoggedEventCallback"}));
}

// The first facade wins. A second one on another object takes that whole object down with it, so a
// facade should not share an object with things that must survive. Neither case may disturb the
// instance or its initialized state.
TEST_F(WimoAdsTest, ALaterFacadeOnAnotherObjectDestroysItsObject) {
  WimoAds* first = Start();
  first->Init();
  // Held in a Ref because it turns false once the object is destroyed; a raw pointer could not be
  // checked after the step.
  engine::Ref<SceneObject> other = SceneObject::Create("Other");
  other->AddComponent<WimoAds>();
  first->gameObject()->AddComponent<WimoAds>();  // same object: left alone
  Step();
  EXPECT_FALSE(other);
  EXPECT_EQ(WimoAds::instance.get(), first);
  EXPECT_EQ(first->gameObject()->GetComponents<WimoAds>().size(), 2u);
  EXPECT_TRUE(WimoAds::is_initialized);
}

// Events take handlers from any thread while the main thread raises them. Each worker leaves one
// handler after 300 add and remove pairs, so exactly 8 must remain.
TEST_F(WimoAdsTest, HandlersAddedAndRemovedFromEightThreadsWhileRaisingAreKept) {
  Start();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 300; ++i) {
        auto h = WimoAds::OnPanelClick.Add([](const WimoAdsEvent&) {});
        WimoAds::OnPanelClick.Remove(h);
      }
      WimoAds::OnPanelClick.Add([](const WimoAdsEvent&) {});
    });
  // The receiver is called directly, so raising overlaps with the workers without going through
  // messages. The loop can end while short-lived handlers are still counted, so the exact count is
  // taken only after the joins.
  WimoAds* ads = WimoAds::instance.get();
  while (WimoAds::OnPanelClick.Count() < 8) ads->OnPanelClickCallback("x");
  for (auto& t : threads) t.join();
  EXPECT_EQ(WimoAds::OnPanelClick.Count(), 8u);
}

// No factory is set, so the facade uses its own bridge and the messages make the full trip through
// the library. The scene object has to be called "WimoWORKS", the name the facade passes on when
// it binds.
TEST_F(WimoAdsTest, TheNativeLibraryReachesTheReceiversByTheRegisteredNames) {
  auto library = WimoAdsLibrary::Register();
  SceneObject::Create("WimoWORKS")->AddComponent<WimoAds>();
  WimoAds* ads = WimoAds::instance.get();
  ads->InitNativeBridge();
  ads->Init();
  std::vector<std::string> seen;
  // Adding handlers after Init is early enough here: the library's start message is not delivered
  // until time moves on, so it is not lost.
  WimoAds::OnInterstitialLoaded.Add([&](const WimoAdsEvent& e) { seen.push_back(*e.data()); });
  WimoAds::OnLoggedNativeMessage.Add([&](const WimoAdsEvent& e) { seen.push_back(*e.data()); });
  Step();
  ads->LoadInterstitial();
  // Half a second after the request only the start message has arrived. Another 0.6 s makes 1.1 s
  // in total, and by then the interstitial has been reported, so loading takes time and does not
  // answer within the call.
  StepSeconds(0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"VexaBridge: ad library started"}));
  StepSeconds(0.6f);
  EXPECT_EQ(seen.back(), "interstitial loaded");
  EXPECT_TRUE(library->initialized());
}

}  // namespace
