// The built-in event catalogue: the parameters each operation hands to the
// client, as the JSON the event record writes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/test_world.h"
#include "kit/analytics/wimo_pulse/default_events.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/tools/install_tracker_data.h"

namespace {

using namespace WimoWORKS::WimoPulse;
using WimoWORKS::AppConfigAd;
using WimoWORKS::InstallTrackerData;
using WimoWORKS::SavedData;

// Keeps what one track call delivered in a form that can be compared after the call; the listener
// is reduced to whether there was one.
struct Tracked {
  std::string name;
  std::string ep;  // "null" when the event has no parameter object
  // Counts the parameters an operation offered, including null ones, so it can be larger than the
  // number of keys in ep.
  int count = 0;
  EventType type = EventType::defaultEvent;
  bool trimmed = false;
  bool mandatory = false;
  bool hasListener = false;
};

std::vector<Tracked> tracked;

// Takes the client's place and writes the parameters through WimoPulseEvent, so a null parameter
// object, a skipped null value and the key order are seen as the event record produces them.
void Record(std::string_view name, const EventParameters* parameters, EventType type,
            DefaultEvents::ResultListener listener, bool trimmed, bool mandatory) {
  WimoPulseEvent e;
  e.SetEventParameters(parameters);
  tracked.push_back({std::string(name),
                     e.eventParametersJson.IsNull() ? "null" : e.eventParametersJson.Value(),
                     e.eventParametersCount, type, trimmed, mandatory,
                     static_cast<bool>(listener)});
}

class DefaultEventsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tracked.clear();
    DefaultEvents::SetTrackFunction(&Record);
    // The fraction shows that play time is cut to whole seconds: 125.9 must appear as 125, where
    // rounding would give 126.
    SavedData::total_play_time = 125.9;
  }
  void TearDown() override {
    DefaultEvents::Reset();
    // The play time is static and would otherwise carry over into the next test.
    SavedData::total_play_time = 0;
    tracked.clear();
    EngineTest::TearDown();
  }
};

// One row of the catalogue. The operation is stored as a callable so that it runs inside the loop,
// after the records of the previous row are cleared.
struct CatalogueCase {
  const char* label;
  std::function<void()> track;
  const char* name;
  const char* ep;
  int count;
};

// The JSON is compared as text, so a changed key order fails just like a changed value.
TEST_F(DefaultEventsTest, EachOperationWritesItsParametersInOrder) {
  // These two ads are passed by address from a lambda that captures by reference, so they must
  // live until the loop below has run.
  AppConfigAd a;
  a.campaign_id = 11;
  AppConfigAd c;
  c.campaign_id = 33;
  const std::vector<CatalogueCase> cases = {
      {"first open", [] { DefaultEvents::TrackFirstOpen({}); }, "first_open", "null", 0},
      {"app open", [] { DefaultEvents::TrackAppOpen(); }, "app_open", "null", 0},
      {"session start", [] { DefaultEvents::TrackSessionStart(); }, "session_start", "null", 0},
      {"gameplay time", [] { DefaultEvents::TrackGameplayTime(42.99); }, "gameplay_time",
       R"({"t":"125","c":"42"})", 2},
      {"ping", [] { DefaultEvents::TrackPingEvent(7.5); }, "ping", R"({"t":"125","c":"7"})", 2},
      {"app config", [] { DefaultEvents::TrackConfigLoaded(std::string("cached"), 250); },
       "app_config", R"({"u":"cached","t":"250"})", 2},
      {"fps", [] { DefaultEvents::TrackFPS(60, 58, 59); }, "fps",
       R"({"t":"60","sf":"58","mf":"59"})", 3},
      {"fps location", [] { DefaultEvents::TrackLocationFPS(std::string("Map"), 57); },
       "fps_location", R"({"n":"Map","f":"57"})", 2},
      {"ad load success: null reason counted but absent",
       [] {
         // Six parameters are offered, but the null reason writes no key, which leaves five keys
         // and a count of 6.
         DefaultEvents::TrackAdLoaded(1200, true, std::nullopt, 2, std::string("admob"),
                                      std::string("banner"));
       },
       "ad_load", R"({"t":"1200","s":"1","a":"2","n":"admob","f":"banner"})", 6},
      {"ad load failure",
       [] {
         DefaultEvents::TrackAdLoaded(90, false, std::string("no fill"), 1, std::string("own"),
                                      std::string("interstitial"));
       },
       "ad_load", R"({"t":"90","s":"0","e":"no fill","a":"1","n":"own","f":"interstitial"})", 6},
      {"impression with data",
       [] {
         // The small revenue must keep its digits and not turn into exponent form. The tt value is
         // not an argument; it comes from the saved play time of 125.9.
         DefaultEvents::TrackAdImpression(std::string("admob"), std::string("meta"),
                                          std::string("banner"), 3, 40, std::string("start"),
                                          0.0012345, std::string("USD"));
       },
       "ad_impression",
       R"({"n":"admob","s":"meta","f":"banner","i":"3","t":"40","st":"0","tt":"125","l":"start","r":"0.0012345","c":"USD"})",
       10},
      {"impression without data",
       [] {
         // This overload does not offer s, r and c at all, so the count is 7 and equals the number
         // of keys. A null argument would still have been counted.
         DefaultEvents::TrackAdImpression(std::string("own"), std::string("banner"), 1, 2,
                                          std::string("map_panel"));
       },
       "ad_impression",
       R"({"n":"own","f":"banner","i":"1","t":"2","st":"0","tt":"125","l":"map_panel"})", 7},
      {"revenue",
       [] {
         // The null second argument is counted but not written, giving nine keys and a count of
         // 10. A whole revenue amount is written without decimals.
         DefaultEvents::TrackAdRevenue(std::string("admob"), std::nullopt, std::string("banner"),
                                       1, 1, std::string("start"), 2, std::string("EUR"));
       },
       "ad_revenue",
       R"({"n":"admob","f":"banner","i":"1","t":"1","st":"0","tt":"125","l":"start","r":"2","c":"EUR"})",
       10},
      {"finished",
       [] {
         DefaultEvents::TrackAdFinishedEvent(std::string("own"), std::string("own"),
                                             std::string("rewarded"), std::nullopt);
       },
       "ad_finished", R"({"n":"own","s":"own","f":"rewarded"})", 4},
      {"click",
       [] {
         DefaultEvents::TrackAdClickEvent(std::string("own"), std::string("x"),
                                          std::string("banner"), std::string("start"));
       },
       "ad_click", R"({"n":"own","s":"x","f":"banner","l":"start"})", 4},
      {"misconfiguration with a missing entry",
       [&] {
         // Missing entries count towards ta, which is 4, but the digest names them once: 11, then
         // hasNullCampaign for the first gap, then 33, and nothing more for the second gap.
         DefaultEvents::TrackAdMisconfigurationEvent(std::string("start"),
                                                     {&a, nullptr, &c, nullptr});
       },
       "ad_misconfiguration", R"({"l":"start","ta":"4","acd":"11;hasNullCampaign;33;"})", 3},
      {"misconfiguration without ads: no digest",
       [] { DefaultEvents::TrackAdMisconfigurationEvent(std::string("start"), {}); },
       "ad_misconfiguration", R"({"l":"start","ta":"0"})", 2},
      {"page view with a time", [] { DefaultEvents::TrackPageView(std::string("Map"), 17); },
       "page_view", R"({"l":"Map","t":"17"})", 2},
      {"age feedback",
       [] { DefaultEvents::TrackWimoClubAgeFeedback(std::string("3-5"), 2); },
       "wimoclub_age_feedback", R"({"ag":"3-5","sc":"2"})", 2},
      {"club event",
       [] {
         // The null third argument drops its key while the count stays at 6.
         DefaultEvents::TrackWimoClubEventA(std::string("p"), std::string("sp"), std::nullopt,
                                            std::string("a"), std::string("c"), std::string("l"));
       },
       "wwc_a", R"({"p":"p","sp":"sp","a":"a","c":"c","l":"l"})", 6},
  };
  for (const CatalogueCase& c : cases) {
    SCOPED_TRACE(c.label);
    tracked.clear();
    c.track();
    // Exactly one record for each operation makes it valid to look at tracked[0] alone.
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].name, c.name);
    EXPECT_EQ(tracked[0].ep, c.ep);
    EXPECT_EQ(tracked[0].count, c.count);
    EXPECT_EQ(tracked[0].type, EventType::defaultEvent);
    EXPECT_FALSE(tracked[0].trimmed);
    // Of the events in this table, first_open is the one that must carry the mandatory flag.
    EXPECT_EQ(tracked[0].mandatory, std::string(c.name) == "first_open");
  }
}

TEST_F(DefaultEventsTest, InstallRecordSendsSourcePartsOnlyWhenSetAndReferrerEscapedOnce) {
  // The source text is split at semicolons: 7 becomes sv, 4 becomes sabv, and the 0 between them
  // yields no key. The referrer holds a real quote, backslash and tab; escaping it a second time
  // would double the backslashes in the result. The time is too large for 32 bits.
  DefaultEvents::TrackInstall(InstallTrackerData::FromFields(
      "com.src.app;7;0;4", "a\"b\\c\td", "kw", "com.target", 1700000000123));
  // Without semicolons the source is just the app name, so sabv and sv are absent rather than
  // empty.
  DefaultEvents::TrackInstall(
      InstallTrackerData::FromFields("com.src.app", "plain", "kw", "com.target", 5));
  ASSERT_EQ(tracked.size(), 2u);
  EXPECT_EQ(tracked[0].name, "crosspromo_install");
  EXPECT_EQ(tracked[0].ep,
            R"({"t":"1700000000123","k":"kw","sa":"com.src.app","ta":"com.target",)"
            R"("r":"a\"b\\c\td","sabv":"4","sv":"7"})");
  EXPECT_EQ(tracked[1].ep,
            R"({"t":"5","k":"kw","sa":"com.src.app","ta":"com.target","r":"plain"})");
}

TEST_F(DefaultEventsTest, EscapeHandlesTheFiveCharacters) {
  // The backslash comes first in the input for a reason: if it were replaced after the other
  // characters, the backslashes added for them would be doubled. Five characters become two each
  // and x stays, so 6 characters turn into 11.
  EXPECT_EQ(DefaultEvents::EscapeStringForJson("\\\"\n\r\tx"), "\\\\\\\"\\n\\r\\tx");
}

TEST_F(DefaultEventsTest, DoubleToStringUsesTenDecimalsWithoutExponent) {
  // Values are rounded to ten decimals and trailing zeros are dropped: 0.1 + 0.2 is slightly above
  // 0.3 and becomes 0.3, and 1e-11 becomes 0. A tiny negative value must not leave a minus sign in
  // front of the zero. The long number ends in 791 because that is the nearest double to the
  // literal.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.1 + 0.2, "0.3"},
      {1e-11, "0"},
      {123456789.123456789, "123456789.123456791"},
      {-0.5, "-0.5"},
      {1e21, "1000000000000000000000"},
      {0, "0"},
      {-1e-12, "0"},
      {2.5, "2.5"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(DefaultEvents::DoubleToString(value), text);
}

TEST_F(DefaultEventsTest, CustomEventCutsLongTextsAndMarksThemTrimmed) {
  const std::string long90(90, 'x');
  struct Case {
    const char* label;
    std::optional<std::string> category;
    std::optional<double> value;
    std::string ep;
    bool trimmed;
  };
  // The limits are 12 characters for the value and 80 for the category. 12345678.125 has exactly
  // 12 and stays whole; 123456789.125 has 13 and loses its last digit by cutting, not rounding.
  // Reaching a limit does not set the trimmed flag, passing it does.
  const std::vector<Case> cases = {
      {"value of 12 characters kept", std::string("cat"), 12345678.125, R"({"c":"cat","v":"12345678.125"})",
       false},
      {"value of 13 characters cut to 12", std::string("cat"), 123456789.125,
       R"({"c":"cat","v":"123456789.12"})", true},
      {"category over 80 cut", long90, std::nullopt,
       R"({"c":")" + std::string(80, 'x') + R"("})", true},
      {"only null values: no parameters", std::nullopt, std::nullopt, "null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    tracked.clear();
    // The listener does nothing when called; it is there so the record can show that it was passed
    // on.
    DefaultEvents::TrackCustomEvent(std::string("tap"), c.category, std::nullopt, std::nullopt,
                                    c.value, [](WimoWORKS::WimoPulse::SendResult) {});
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].name, "tap");
    EXPECT_EQ(tracked[0].ep, c.ep);
    EXPECT_EQ(tracked[0].type, EventType::customEvent);
    EXPECT_EQ(tracked[0].trimmed, c.trimmed);
    EXPECT_FALSE(tracked[0].mandatory);
    EXPECT_TRUE(tracked[0].hasListener);
  }
  tracked.clear();
  // An empty or missing name discards the event entirely, even though the other parameters are
  // usable.
  DefaultEvents::TrackCustomEvent(std::string(""), std::string("c"), {}, {}, 1.0);
  DefaultEvents::TrackCustomEvent(std::nullopt, std::string("c"), {}, {}, 1.0);
  EXPECT_TRUE(tracked.empty());
}

}  // namespace
