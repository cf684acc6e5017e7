/*
 * Checks the parts that work without a running scene: parsing and printing the conversion model,
 * the dummy bridge's defaults, the iOS bridge's callback slots, the name constants and the event's
 * properties. The iOS slots are static and shared by every bridge object, so handlers go in
 * through an instance or through Add, and Invoke on the slot raises them directly. Tests that
 * touch those slots use a fixture that resets them afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kit/ads/networks/wimo_ads/conversion_model.h"
#include "kit/ads/networks/wimo_ads/utils.h"
#include "kit/ads/networks/wimo_ads/wimo_ads_dummy.h"
#include "kit/ads/networks/wimo_ads/wimo_ads_event.h"
#include "kit/ads/networks/wimo_ads/wimo_ads_ios.h"

namespace {

using WimoWORKS::ConversionModel;
using WimoWORKS::Ads::Utils;
using WimoWORKS::Ads::WimoAdsDummy;
using WimoWORKS::Ads::WimoAdsEvent;
using WimoWORKS::Ads::WimoAdsIOS;

// Parsing is all or nothing, and a null pointer is the only sign of failure. Text that is not
// JSON, a root that is not an object and a known field of the wrong type, even inside a level, are
// all rejected. Unknown keys such as "x" are skipped whatever they hold, and "{}" gives a model
// with no fields set.
TEST(ConversionModelTest, ReadsTheFieldsTheTextHasAndNothingOnAnyError) {
  struct Case {
    const char* text;
    bool parses;
  };
  for (const Case& c :
       {Case{"", false}, Case{"not json", false}, Case{"[1]", false}, Case{"\"text\"", false},
        Case{R"({"name":3})", false}, Case{R"({"levels":{"keyword":"x"}})", false},
        Case{R"({"levels":["x"]})", false}, Case{R"({"levels":[{"link":false}]})", false},
        Case{R"({"name":"a","levels":[{"keyword":"k"}],"x":[1,{}]})", true}, Case{"{}", true}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ConversionModel::FromJson(c.text) != nullptr, c.parses);
  }
  // The top level has no keyword here while its first level does, so the checks below also show
  // that a level's value does not leak into the model itself.
  auto m = ConversionModel::FromJson(
      R"({"name":"n","ad_type":"rewarded","levels":[{"keyword":"k1","link":"l1"},{"link":"l2"}],"other":1})");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, "n");
  EXPECT_FALSE(m->keyword.has_value());
  EXPECT_EQ(m->ad_type, "rewarded");
  // The list is optional as well as its fields, so it is asserted before it is dereferenced; a
  // missing list and an empty one are different states.
  ASSERT_TRUE(m->levels.has_value());
  ASSERT_EQ(m->levels->size(), 2u);
  EXPECT_EQ((*m->levels)[0].keyword, "k1");
  EXPECT_FALSE((*m->levels)[1].keyword.has_value());
  EXPECT_EQ((*m->levels)[1].link, "l2");
}

// Keys come out in a fixed order, not in that of the input: levels, name, keyword goes in and
// name, keyword, levels comes out. Fields without a value, here ad_type and the level's keyword,
// are left out instead of being printed as null.
TEST(ConversionModelTest, TextFormIsThePrettyPrintedJson) {
  auto m = ConversionModel::FromJson(R"({"levels":[{"link":"l"}],"name":"n","keyword":"k"})");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ToString(),
            "{\n"
            "    \"name\": \"n\",\n"
            "    \"keyword\": \"k\",\n"
            "    \"levels\": [\n"
            "        {\n"
            "            \"link\": \"l\"\n"
            "        }\n"
            "    ]\n"
            "}");
}

// The dummy accepts calls but keeps nothing: filter "a" and campaign "c" are gone when read back.
// Callers get an empty list, an empty string and a null model, so the model needs a null check.
TEST(WimoAdsDummyTest, GettersGiveTheirDefaults) {
  WimoAdsDummy dummy;
  dummy.InitNativeBridge("WimoWORKS");
  dummy.Init();
  dummy.AddFilter("a");
  dummy.SetTargetAdCampaign("c");
  EXPECT_TRUE(dummy.GetFilters().empty());
  EXPECT_EQ(dummy.GetTargetAdCampaign(), "");
  EXPECT_EQ(dummy.GetConversionModel(), nullptr);
}

// Handlers in these tests capture locals by reference. A static slot still holding one after its
// test would call into a dead stack frame, so the slots are emptied each time.
class WimoAdsIOSTest : public ::testing::Test {
 protected:
  void TearDown() override { WimoAdsIOS::Reset(); }
};

// Setting callbacks overwrites the slot instead of appending to it, so "early 1" never shows up.
// Invoke returns whether anything was there to call, which is how the emptied click slot is seen.
TEST_F(WimoAdsIOSTest, HandingOverCallbacksReplacesWhatWasAdded) {
  std::vector<std::string> seen;
  WimoAdsIOS::OnPanelShowCallback.Add([&](const std::string& m) { seen.push_back("early " + m); });
  WimoAdsIOS ios;
  ios.SetPanelEventCallbacks([&](const std::string& m) { seen.push_back("loaded " + m); },
                             [&](const std::string& m) { seen.push_back("show " + m); }, nullptr,
                             nullptr, [&](const std::string& m) { seen.push_back("error " + m); });
  WimoAdsIOS::OnPanelShowCallback.Invoke("1");
  WimoAdsIOS::OnPanelLoadedCallback.Invoke("2");
  WimoAdsIOS::OnPanelErrorCallback.Invoke("3");
  EXPECT_FALSE(WimoAdsIOS::OnPanelClickCallback.Invoke("4")) << "a null argument empties its slot";
  EXPECT_EQ(seen, (std::vector<std::string>{"show 1", "loaded 2", "error 3"}));

  // The video kinds take loaded, opened, closed, completed, ... in that order.
  std::vector<std::string> order;
  // The inner lambda copies the name pointer, which is fine for string literals, and refers to the
  // order list, which must outlive the slots' use of it.
  auto mark = [&](const char* name) {
    return [&order, name](const std::string&) { order.push_back(name); };
  };
  // All eight arguments have the same type, so the compiler cannot catch two that are swapped.
  // Raising the fourth and the eighth checks their positions.
  ios.SetRewardedVideoEventCallbacks(mark("loaded"), mark("opened"), mark("closed"),
                                     mark("completed"), mark("clicked"), mark("nofill"),
                                     mark("error"), mark("cached"));
  WimoAdsIOS::OnRewardedVideoCompletedCallback.Invoke("");
  WimoAdsIOS::OnRewardedVideoCachedCallback.Invoke("");
  EXPECT_EQ(order, (std::vector<std::string>{"completed", "cached"}));

  ios.SetMessageLoggedEventCallback(mark("logged"));
  ios.SetConversionModelUpdated(EventCallbackDelegate(mark("model")));
  WimoAdsIOS::OnMessageLoggedCallback.Invoke("");
  WimoAdsIOS::OnConversionModelUpdated.Invoke("");
  EXPECT_EQ(order.back(), "model");
  EXPECT_TRUE(ios.GetFilters().empty());
  EXPECT_EQ(ios.GetConversionModel(), nullptr);
}

// Add returns a handle that is good for one removal. With a, b and c added, removing a leaves
// "bc"; removing it again, or passing a number that was never handed out, returns false and
// changes nothing. Removing c then leaves only b.
TEST_F(WimoAdsIOSTest, RemoveTakesOnlyItsHandlerAndIgnoresUnknownOnes) {
  std::string seen;
  auto& slot = WimoAdsIOS::OnInterstitialLoadedCallback;
  auto a = slot.Add([&](const std::string&) { seen += "a"; });
  slot.Add([&](const std::string&) { seen += "b"; });
  auto c = slot.Add([&](const std::string&) { seen += "c"; });
  EXPECT_TRUE(slot.Remove(a));
  EXPECT_FALSE(slot.Remove(a));
  EXPECT_FALSE(slot.Remove(12345));
  slot.Invoke("");
  EXPECT_EQ(seen, "bc");
  EXPECT_TRUE(slot.Remove(c));
  EXPECT_EQ(slot.Count(), 1u);
}

// Changes to a slot must be able to overlap with each other and with Invoke. Each of the 8 threads
// adds and removes 200 handlers and then leaves one behind, so with the first handler the count
// must be exactly 9. A lost update would show up as another number.
TEST_F(WimoAdsIOSTest, AddAndRemoveFromManyThreadsLoseNothing) {
  auto& slot = WimoAdsIOS::OnPlayableClickedCallback;
  // Atomic because the handler runs on the raising thread.
  std::atomic<int> calls{0};
  auto keep = slot.Add([&](const std::string&) { calls++; });
  std::atomic<bool> stop{false};
  std::thread raiser([&] {
    while (!stop) slot.Invoke("x");
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        auto h = slot.Add([](const std::string&) {});
        EXPECT_TRUE(slot.Remove(h));
      }
      slot.Add([](const std::string&) {});
    });
  for (auto& t : threads) t.join();
  // The raiser is stopped only after the workers have been joined, so it can keep invoking for as
  // long as they change the slot. Stopping it earlier would weaken the test.
  stop = true;
  raiser.join();
  EXPECT_EQ(slot.Count(), 1u + 8u);
  EXPECT_TRUE(slot.Remove(keep));
}

// Callbacks are found by method name at run time, so a changed constant would still compile and
// merely stop matching. The literals are spelled out here for that reason, and EXPECT_STREQ
// compares the characters, not the pointers.
TEST(WimoAdsConstantsTest, NamesAreTheOnesTheLibraryAndTheFacadeUse) {
  struct Case {
    const char* constant;
    const char* expected;
  };
  for (const Case& c : {
           Case{Utils::WIMO_ADS_OBJECT_NAME, "WimoWORKS"},
           Case{Utils::METHOD_NAME_PRODUCTION_APP_ID_REQUEST, "RequestProductionAppId"},
           Case{Utils::METHOD_NAME_CONVERSION_MODEL_UPDATE, "OnConversionModelUpdateCallback"},
           Case{Utils::METHOD_NAME_LOGGED_MESSAGE_EVENT, "OnLoggedNativeMessageCallback"},
           Case{Utils::ANDROID_NATIVE_BRIDGE_CLASS, "com.wimoworks.vexa.VexaBridge"},
           Case{Utils::VEXA_ACTIVITY_CLASS, "com.wimo.engine.WimoPlayerActivity"},
           Case{Utils::METHOD_NAME_EVENT_INTERSTITIAL_NO_FILL, "OnInterstitialNoFillCallback"},
           Case{Utils::METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_COMPLETED,
                "OnInterstitialVideoCompletedCallback"},
           Case{Utils::METHOD_NAME_EVENT_REWARDED_VIDEO_CLOSED, "OnRewardedVideoClosedCallback"},
           Case{Utils::METHOD_NAME_EVENT_PLAYABLE_CACHED, "OnPlayableCachedCallback"},
           Case{Utils::METHOD_NAME_EVENT_PANEL_SHOW, "OnPanelShowCallback"},
           Case{Utils::METHOD_NAME_EVENT_PANEL_NO_FILL, "OnPanelNoFillCallback"},
           Case{WimoAdsIOS::INTERSTITIAL_NOFILL, "INTERSTITIAL_NOFILL"},
           Case{WimoAdsIOS::REWARDED_VIDEO_CACHED, "REWARDED_VIDEO_CACHED"},
           Case{WimoAdsIOS::PANEL_CLICK, "PANEL_CLICK"},
           Case{WimoAdsIOS::CONVERSION_MODEL_UPDATED, "CONVERSION_MODEL_UPDATED"},
           Case{WimoAdsIOS::MESSAGE_LOGGED, "MESSAGE_LOGGED"},
       }) {
    EXPECT_STREQ(c.constant, c.expected);
  }
}

// The numeric ids are part of what is checked, so adding an enumerator in the middle would fail
// here. Data can also be absent, which is not the same as an empty string.
TEST(WimoAdsEventTest, PropertiesReadWhatWasWritten) {
  WimoAdsEvent e(WimoAdsEvent::EventId::PANEL_SHOW, std::string("m"));
  EXPECT_EQ(static_cast<int>(e.id()), 32);
  e.set_id(WimoAdsEvent::EventId::LOGGED_MESSAGE);
  e.set_data(std::nullopt);
  EXPECT_EQ(static_cast<int>(e.id()), 38);
  EXPECT_FALSE(e.data().has_value());
}

}  // namespace
