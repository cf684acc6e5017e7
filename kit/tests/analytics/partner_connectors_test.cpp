/*
 * Checks what the Firebase and Singular connectors send to their SDKs, using SDK doubles that
 * record each call. An ad impression enters through AnalyticsHelper, which passes it to the
 * trackers chosen by a mask; these turn it into events, milestones and revenue reports. Firebase
 * events wait in a queue until the dependency check has succeeded and the configuration is loaded,
 * while Singular starts with the first applied configuration. The last group covers
 * AdsPerMinuteTracker, which sends its counts through Firebase when play time passes set minutes.
 * Nearly all state is static, so the fixtures reset it around each test, and trackers must be
 * initialized after that reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/sdk/firebase_analytics/firebase_analytics.h"
#include "engine/standins/firebase_analytics/firebase_analytics_stand_in.h"
#include "engine/standins/singular/singular_stand_in.h"
#include "engine/testing/test_world.h"
#include "kit/analytics/ads_per_minute_tracker.h"
#include "kit/analytics/analytics_helper.h"
#include "kit/analytics/firebase_ad_tracking_listener.h"
#include "kit/analytics/firebase_connector_event_sink.h"
#include "kit/analytics/firebase_wrapper.h"
#include "kit/analytics/singular_ad_tracking.h"
#include "kit/analytics/singular_wrapper.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/saved_data/firebase_event_sink.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::standins::FirebaseAnalyticsStandIn;
using engine::standins::SingularStandIn;
using WimoWORKS::AdsPerMinuteTracker;
using WimoWORKS::AnalyticsHelper;
using WimoWORKS::AppConfig;
using WimoWORKS::FirebaseWrapper;
using WimoWORKS::ImpressionData;
using WimoWORKS::KitServices;
using WimoWORKS::SavedData;
using WimoWORKS::SingularWrapper;
using Collection = FirebaseAnalyticsStandIn::Collection;
using Lines = std::vector<std::string>;

// "name{a=1, b=x}" for one recorded Firebase event.
std::string Describe(const FirebaseAnalyticsStandIn::Call& c) {
  std::string s = c.name + "{";
  for (size_t i = 0; i < c.parameters.size(); ++i) {
    if (i) s += ", ";
    s += c.parameters[i].name + "=";
    // The suffix shows which type was sent, not just the value: strings have none, doubles get
    // "d", integers "i". So finished_count=10 went out as text, while rewardedWatched=3i is a
    // number. Doubles are cut to four characters, 0.250000 to 0.25.
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>)
            s += v;
          else if constexpr (std::is_same_v<V, double>)
            s += std::to_string(v).substr(0, 4) + "d";
          else
            s += std::to_string(v) + "i";
        },
        c.parameters[i].value);
  }
  return s + "}";
}

ImpressionData Record(std::optional<std::string> currency) {
  ImpressionData d;
  d.ad_platform = "IronSource";
  d.ad_source = "Kidoz";
  d.ad_unit_name = "unit";
  d.ad_format = "rewarded";
  d.currency = std::move(currency);
  // Fits the four characters that Describe keeps of a double, so nothing is lost in the
  // comparison.
  d.value = 0.25;
  return d;
}

// Class-wide state of the connectors, trackers and what they read, as in a
// new process before and after each test; a recording Firebase SDK installed.
class PartnerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetAll();
    SavedData::Init(true);
    SavedData::first_run = true;
    // Must follow ResetAll, which uninstalls whatever Firebase SDK is present.
    firebase = FirebaseAnalyticsStandIn::Install();
  }
  void TearDown() override {
    // Writes still in progress are waited for while the world they belong to exists.
    EXPECT_TRUE(SavedData::WaitForPendingSaves(10));
    ResetAll();
    EngineTest::TearDown();
  }
  // Also called in the middle of tests to start a second scenario. It leaves no Firebase SDK and
  // saved data marked as not initialized, so the caller has to set up both again.
  static void ResetAll() {
    AnalyticsHelper::Reset();
    AppConfig::Reset();
    AppConfig::settings.reset();
    AppConfig::info.reset();
    FirebaseWrapper::Reset();
    SingularWrapper::Reset();
    FirebaseAdTrackingListener::Reset();
    SingularAdTracking::Reset();
    AdsPerMinuteTracker::Reset();
    // Drops the count callbacks, which capture a fixture that is about to be destroyed.
    KitServices::Clear();
    WimoWORKS::FirebaseEventSink::Set(nullptr);
    engine::sdk::firebase::FirebaseAnalytics::Install(nullptr);
    // Memory size and time scale belong to the engine and are changed by some Singular tests, so
    // they are put back here.
    engine::SystemInfo::systemMemorySize = 4096;
    engine::Time::SetTimeScale(1);
    SavedData::initialized = false;
    SavedData::total_play_time = 0;
  }

  // Settings that let Firebase collect (the country is not excluded).
  void Configure(bool ga_disabled = false, const char* countries = "us;de") {
    // Only fills in the values; no listener hears of it until Load or OnConfigInitialized.
    // Collection is allowed when ga_disabled is false and the list of excluded countries is not
    // empty and does not contain "fr".
    AppConfig::settings.emplace();
    AppConfig::settings->ga_disabled = ga_disabled;
    AppConfig::settings->ga_disabled_countries = countries;
    AppConfig::settings->singular_api_key = "key";
    AppConfig::settings->singular_api_secret = "secret";
    AppConfig::info.emplace();
    AppConfig::info->country = "fr";
  }
  // Reaching this state is what releases the waiting Firebase events; STATE_FAILED does not.
  void Load() { AppConfig::SetState(AppConfig::STATE_LOADED); }

  // The connector in a scene, under a parent; its dependency check answers
  // a few frames later.
  FirebaseWrapper* StartFirebase() {
    SceneObject* parent = SceneObject::Create("Services");
    SceneObject* o = SceneObject::Create("FirebaseWrapper", parent->transform());
    FirebaseWrapper* w = o->AddComponent<FirebaseWrapper>();
    // One frame more than the check takes, so the connector has also handled the answer on return.
    Step(firebase->check_frames + 1);
    return w;
  }
  void ReadyFirebase(bool ga_disabled = false, const char* countries = "us;de") {
    Configure(ga_disabled, countries);
    Load();
    StartFirebase();
    // True with a closed gate as well: initialized means that the collection switch has been
    // decided, not that it is on. A failed ASSERT here leaves only this helper, and the calling
    // test goes on.
    ASSERT_TRUE(FirebaseWrapper::is_initialized());
  }

  Lines FirebaseEvents() const {
    Lines out;
    for (const auto& c : firebase->Events()) out.push_back(Describe(c));
    return out;
  }

  // One "show" of a video as the dispatcher reports it: lifetime count, day.
  void Show(int count, int day, const ImpressionData* record, int mask) {
    // The lifetime count is set directly instead of being raised by one, so a case can jump to any
    // milestone.
    SavedData::SetInt(AnalyticsHelper::TOTAL_ADS_SHOWED_SAVE_KEY, count);
    // Places the first launch the given days plus one hour ago. For day 2 that is 176,400 s, which
    // whole-day division turns into 2; the extra hour keeps the result away from the day boundary.
    SavedData::first_launch_timestamp =
        static_cast<double>(engine::Time::UtcMilliseconds() / 1000) - day * 86400.0 - 3600;
    AnalyticsHelper::TrackAdImpressions("Net", "show", nullptr, "video", record, mask);
  }

  std::shared_ptr<FirebaseAnalyticsStandIn> firebase;
};

// --- Firebase ---------------------------------------------------------------

TEST_F(PartnerTest, FirebaseImpressionsBecomeEventsInOrder) {
  ReadyFirebase();
  FirebaseAdTrackingListener::Init();
  const ImpressionData eur = Record("eur");
  const ImpressionData xyz = Record("XYZ");
  const ImpressionData none = Record(std::nullopt);
  // The part a record adds to ad_finished. Its currency is USD in each case here, whatever the
  // record says; only ad_impression carries the record's own code.
  const std::string finished_record =
      ", ad_platform=IronSource, ad_source=Kidoz, ad_unit_name=unit, ad_format=rewarded, "
      "currency=USD, revenue=0.25d}";
  const std::string impression =
      "ad_impression{ad_platform=IronSource, ad_source=Kidoz, ad_unit_name=unit, "
      "ad_format=rewarded, currency=";
  struct Case {
    const char* name;
    int count, day;
    const ImpressionData* record;
    Lines events;
  };
  // The cases mark out when each event appears. ad_impression needs a record, ad_impression_day
  // comes with each show, and a count milestone such as ad_finished_10 does not depend on the day,
  // while 60 has none. The 24h milestone needs day 0: the 6th ad sends it on day 0 but not on day
  // 1.
  const Case cases[] = {
      {"10th ad, day 2",
       10,
       2,
       nullptr,
       {"ad_finished{ad_network=Net, ad_type=video, finished_count=10}", "ad_finished_10{}",
        "ad_impression_day{day=2}"}},
      {"60th ad",
       60,
       0,
       nullptr,
       {"ad_finished{ad_network=Net, ad_type=video, finished_count=60}",
        "ad_impression_day{day=0}"}},
      {"6th ad on day 0, eur",
       6,
       0,
       &eur,
       {"ad_finished{ad_network=Net, ad_type=video, finished_count=6" + finished_record,
        impression + "EUR, value=0.25d}", "ad_impression_day{day=0}", "ad_finished_24h_6{}"}},
      {"6th ad on day 1, XYZ",
       6,
       1,
       &xyz,
       {"ad_finished{ad_network=Net, ad_type=video, finished_count=6" + finished_record,
        impression + "USD, value=0.25d}", "ad_impression_day{day=1}"}},
      {"no currency",
       7,
       3,
       &none,
       {"ad_finished{ad_network=Net, ad_type=video, finished_count=7" + finished_record,
        impression + "USD, value=0.25d}", "ad_impression_day{day=3}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorded events pile up over the cases, so only those after this index belong to the
    // current one.
    size_t before = firebase->Events().size();
    Show(c.count, c.day, c.record, AnalyticsHelper::ALL_TRACKERS);
    Lines all = FirebaseEvents();
    EXPECT_EQ(Lines(all.begin() + static_cast<long>(before), all.end()), c.events);
  }
  // Outside the mask, nothing.
  size_t before = firebase->Events().size();
  Show(10, 0, &eur, static_cast<int>(WimoWORKS::Trackers::singular));
  EXPECT_EQ(firebase->Events().size(), before);
  // The SDK double notes the state of the collection switch with each event, so this proves that
  // the switch was on at the moment of sending.
  for (const auto& e : firebase->Events()) EXPECT_EQ(e.collection, Collection::On);
}

TEST_F(PartnerTest, FirebaseCurrencyIsOneOfTheListedCodesOrUsd) {
  // Case is ignored, but nothing is trimmed: " EUR" does not match and falls back to USD, as do
  // unknown, short and absent codes.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"eur", "EUR"}, {"Gbp", "GBP"}, {"ZMW", "ZMW"},        {"XYZ", "USD"},
      {"", "USD"},    {"eu", "USD"},  {std::nullopt, "USD"}, {" EUR", "USD"}};
  for (const auto& [in, out] : cases)
    EXPECT_EQ(FirebaseAdTrackingListener::GetFirebaseCurrency(in), out) << in.value_or("<none>");
}

TEST_F(PartnerTest, AClosedGateDropsEveryGatedEventAndSwitchesCollectionOff) {
  struct Case {
    const char* name;
    bool ga_disabled;
    const char* countries;
  };
  for (const Case& c : {Case{"ga_disabled", true, "us"}, Case{"empty country list", false, ""},
                        Case{"the country excluded", false, "fr"}}) {
    SCOPED_TRACE(c.name);
    // The gate is decided once per initialization, so each case needs a full reset; the two lines
    // after it restore what the reset took away.
    ResetAll();
    SavedData::Init(true);
    firebase = FirebaseAnalyticsStandIn::Install();
    ReadyFirebase(c.ga_disabled, c.countries);
    FirebaseAdTrackingListener::Init();
    EXPECT_EQ(firebase->collection(), Collection::Off);
    ImpressionData eur = Record("eur");
    // With an open gate this would also send ad_finished and ad_impression_day. They pass through
    // the gated path and are dropped, while ad_impression goes to the SDK directly.
    Show(10, 0, &eur, AnalyticsHelper::ALL_TRACKERS);
    FirebaseWrapper::TrackEvent("c", "a", "l", 1);
    FirebaseWrapper::TrackGenericEvent("generic");
    // Only the direct event reaches the SDK, whose switch is off.
    ASSERT_EQ(firebase->Events().size(), 1u);
    EXPECT_EQ(firebase->Events()[0].name, "ad_impression");
    EXPECT_EQ(firebase->Events()[0].collection, Collection::Off);
  }
}

TEST_F(PartnerTest, EventsBeforeTheConfigurationWaitAndGoOutInCallOrderOnceTheSwitchIsSet) {
  // Routes events raised by saved data through the same connector, so they join the same queue as
  // the ad events.
  WimoWORKS::FirebaseEventSink::Set(std::make_shared<WimoWORKS::FirebaseConnectorEventSink>());
  FirebaseAdTrackingListener::Init();
  FirebaseWrapper* w = StartFirebase();
  EXPECT_EQ(w->transform()->parent(), nullptr);  // detached to the root
  EXPECT_EQ(w->dependency_status, FirebaseWrapper::DependencyStatus::Available);
  EXPECT_NE(w->app, nullptr);
  // The dependency check has succeeded, but that is only half of the condition: no configuration
  // has been loaded yet.
  EXPECT_FALSE(FirebaseWrapper::is_initialized());

  ImpressionData eur = Record("eur");
  Show(2, 0, &eur, AnalyticsHelper::ALL_TRACKERS);
  WimoWORKS::FirebaseEventSink::Current().LogEvent("saved_data_recovered", "source", "backup");
  // Generic events are not queued. Called before the connector is ready, this one is lost and must
  // not show up in the count or the list below.
  FirebaseWrapper::TrackGenericEvent("dropped before ready");
  SavedData::first_run = true;
  AdsPerMinuteTracker::Init();
  // Sends the 30-minute event without any play time. No count callbacks are installed, so its
  // three counts are 0.
  AdsPerMinuteTracker::TrySendAdsWatchedEventUnique(30);
  EXPECT_EQ(AdsPerMinuteTracker::data->lastMinuteTracked, 30);  // moves at once
  Step(120);
  EXPECT_TRUE(firebase->Events().empty());  // nothing while the switch is unset
  // Four from Show (ad_finished, ad_impression, ad_impression_day, ad_finished_24h_2), one from
  // the saved data sink and one from the ads tracker.
  EXPECT_EQ(FirebaseWrapper::PendingCount(), 6u);

  Configure();
  AppConfig::SetState(AppConfig::STATE_FAILED);
  // A failed configuration neither sends nor discards the queue.
  EXPECT_TRUE(firebase->Events().empty());
  // The queue is emptied inside this call: no frame is stepped before the events are compared.
  Load();
  EXPECT_TRUE(logs().Contains("Firebase Analytics initialized"));
  EXPECT_EQ(
      FirebaseEvents(),
      (Lines{"ad_finished{ad_network=Net, ad_type=video, finished_count=2, "
             "ad_platform=IronSource, ad_source=Kidoz, ad_unit_name=unit, "
             "ad_format=rewarded, currency=USD, revenue=0.25d}",
             "ad_impression{ad_platform=IronSource, ad_source=Kidoz, ad_unit_name=unit, "
             "ad_format=rewarded, currency=EUR, value=0.25d}",
             "ad_impression_day{day=0}", "ad_finished_24h_2{}",
             "saved_data_recovered{source=backup}",
             "ads_in_30_mins{rewardedWatched=0i, interstitialWatched=0i, playableWatched=0i}"}));
  for (const auto& e : firebase->Events()) EXPECT_EQ(e.collection, Collection::On);
  EXPECT_EQ(FirebaseWrapper::PendingCount(), 0u);

  // The gate is read once: a later configuration does not close it.
  AppConfig::settings->ga_disabled = true;
  FirebaseWrapper::TrackGenericEvent("after");
  EXPECT_EQ(firebase->Events().back().name, "after");
}

TEST_F(PartnerTest, AFailedOrSilentDependencyCheckLeavesTheConnectorWaiting) {
  Configure();
  Load();
  // Has to be set before StartFirebase, which steps past the answer.
  firebase->check_result = FirebaseWrapper::DependencyStatus::UnavailableMissing;
  StartFirebase();
  EXPECT_TRUE(logs().Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  FirebaseWrapper::TrackAdImpressionDay("0");
  Step(10);
  EXPECT_FALSE(FirebaseWrapper::is_initialized());
  // Unset, not Off: without a usable SDK the connector never gets as far as touching the switch.
  EXPECT_EQ(firebase->collection(), Collection::Unset);
  EXPECT_TRUE(firebase->Events().empty());

  ResetAll();
  firebase = FirebaseAnalyticsStandIn::Install();
  firebase->check_never_answers = true;
  Configure();
  Load();
  StartFirebase();
  // Long past the usual answer. The single recorded call below shows that the connector neither
  // repeats the check nor gives up and goes on without it.
  Step(600);
  EXPECT_FALSE(FirebaseWrapper::is_initialized());
  EXPECT_EQ(firebase->calls().size(), 1u);  // the check only
}

TEST_F(PartnerTest, AThrowingSdkIsLoggedAndTheOtherEventsStillGo) {
  ReadyFirebase();
  // The exception must not reach the caller, which is reporting an ad and knows nothing of
  // Firebase. It is logged with the event's name, and later events are sent as usual.
  firebase->throw_on_log = true;
  FirebaseWrapper::TrackAdImpressionDay("1");
  EXPECT_TRUE(
      logs().Contains("Could not send event:\nFirebase stand-in: LogEvent failed for "
                      "ad_impression_day"));
  firebase->throw_on_log = false;
  FirebaseWrapper::TrackAdImpressionDay("2");
  EXPECT_EQ(FirebaseEvents().back(), "ad_impression_day{day=2}");
}

// --- Singular ---------------------------------------------------------------

class SingularTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    SceneObject* o = SceneObject::Create("SingularSDKObject");
    sdk = o->AddComponent<SingularStandIn>();
    SingularAdTracking::Init();
  }
  // The first applied configuration, as AppConfig raises it.
  void Apply(const char* key, const char* secret) {
    Configure();
    AppConfig::settings->singular_api_key = key;
    AppConfig::settings->singular_api_secret = secret;
    // Raises the event itself, without going through SetState, so the credentials set above are in
    // place when listeners read them.
    AppConfig::OnConfigInitialized.Invoke();
  }
  Ref<SingularStandIn> sdk;
};

TEST_F(SingularTest, InitConfiguresTheSdkInItsOrderWithTheChildSettingsOnce) {
  // Gives the initialization something to undo: it asks whether tracking is stopped and resumes it
  // only as part of its own sequence.
  sdk->StopAllTracking();
  engine::SystemInfo::systemMemorySize = 3900;
  // Requested before the SDK runs, so the event has to be held; it comes out as the last call,
  // after InitializeSingularSDK.
  SingularWrapper::AddInitEvent();
  Apply("key", "secret");
  Apply("other", "other");  // only the first configuration starts it
  // The order matters. Data sharing is limited and the under-13 mark set before
  // InitializeSingularSDK, so the SDK never runs without them. 3,900 MB is 3.81 GB, sent as ram=4.
  // The second Apply adds no line.
  EXPECT_EQ(sdk->CallTexts(),
            (Lines{"StopAllTracking", "SessionTimeoutSec 43200", "IsAllTrackingStopped",
                   "ResumeAllTracking", "SingularAPIKey key", "SingularAPISecret (set)",
                   "SetGlobalProperty ram=4 override", "LimitDataSharing true", "TrackingUnder13",
                   "InitializeSingularSDK", "Event app_open"}));
  // The flags are the SDK state at the time of the call: started, not stopped, limited and marked
  // as under 13.
  EXPECT_EQ(sdk->calls().back().ToString(),
            "Event app_open [started=1 stopped=0 limited=1 under13=1]");
  EXPECT_TRUE(SingularWrapper::is_initialized());
  EXPECT_TRUE(logs().Contains("Singular initialized"));
  EXPECT_EQ(sdk->api_key, "key");
}

TEST_F(SingularTest, RamIsWholeGigabytesHalfToEvenAtLeastOne) {
  // Halves go to the even neighbour: 1536 MB is 1.5 and gives 2, 2560 is 2.5 and also gives 2,
  // 3584 is 3.5 and gives 4. 512 is 0.5, which would round to 0 and is raised to 1.
  const std::pair<int, int> cases[] = {{3900, 4}, {1536, 2}, {2560, 2}, {512, 1},
                                       {3584, 4}, {0, 1},    {8192, 8}};
  for (auto [mb, gb] : cases) EXPECT_EQ(SingularWrapper::RamGigabytes(mb), gb) << mb;
}

TEST_F(SingularTest, WithoutCredentialsTrackingStopsAndNothingIsSent) {
  for (auto [key, secret] : {std::pair{"", "secret"}, std::pair{"key", ""}}) {
    SCOPED_TRACE(std::string(key) + "/" + secret);
    // Only the first configuration counts, so the wrapper is reset to let the second pair be
    // judged as well. The SDK object is shared, hence the index into its calls.
    SingularWrapper::Reset();
    SingularWrapper::AddInitEvent();
    size_t before = sdk->calls().size();
    Apply(key, secret);
    ImpressionData d = Record("USD");
    Show(10, 0, &d, AnalyticsHelper::ALL_TRACKERS);
    SingularWrapper::FirstAppOpenEvent();
    Lines all = sdk->CallTexts();
    // One missing credential is enough. The held app_open, the ad events, the revenue report and
    // the first open must all be absent; the only call is the one that stops tracking.
    EXPECT_EQ(Lines(all.begin() + static_cast<long>(before), all.end()), Lines{"StopAllTracking"});
    EXPECT_TRUE(sdk->tracking_stopped());
    EXPECT_FALSE(SingularWrapper::is_initialized());
    EXPECT_TRUE(logs().Contains("ad revenue not reported"));
  }
}

TEST_F(SingularTest, WithoutTheSdkObjectInitLogsAndCallsNothing) {
  // Destroyed at once and not at the end of the frame, so Instance() is already null on the next
  // line.
  engine::DestroyImmediate(sdk->gameObject());
  ASSERT_EQ(engine::sdk::singular::SingularSDK::Instance(), nullptr);
  SingularWrapper::Init("key", "secret");
  EXPECT_TRUE(logs().Contains("SingularWrapper:Init: Singular SDK instance is null"));
  EXPECT_FALSE(SingularWrapper::is_initialized());
  ImpressionData d = Record("USD");
  Show(10, 0, &d, AnalyticsHelper::ALL_TRACKERS);  // no call on nothing
}

TEST_F(SingularTest, FirstOpenFollowsInScaledTimeOnTheFirstRunOnly) {
  for (bool first_run : {true, false}) {
    SCOPED_TRACE(first_run);
    // Clears the initialized state and the first-open mark left by the first pass; otherwise the
    // second pass would prove nothing.
    SingularWrapper::Reset();
    SavedData::first_run = first_run;
    SceneObject* o = SceneObject::Create("SingularWrapper");
    SingularWrapper* w = o->AddComponent<SingularWrapper>();
    SingularWrapper::Init("key", "secret");
    engine::Time::SetTimeScale(2);
    int frames = 0;
    const size_t before = sdk->calls().size();
    // Counts from the index taken above, since both passes share one SDK object and the first
    // leaves its event in the list.
    auto first_opens = [&] {
      int n = 0;
      for (size_t i = before; i < sdk->calls().size(); ++i)
        n += sdk->calls()[i].text == "Event first_open";
      return n;
    };
    // The limit is 600 frames of 0.01 s, which is 6 s of real time or 12 s of game time at speed
    // 2, well beyond the 5 s delay. Reaching it means that the event is not coming.
    while (first_opens() == 0 && frames < 600) {
      Step(1, 0.01f);
      ++frames;
    }
    if (first_run) {
      // 5 s of game time at speed 2: about 2.5 s of real time.
      EXPECT_NEAR(frames * 0.01, 2.5, 0.05);
      EXPECT_TRUE(SingularWrapper::first_open_tracked);
    } else {
      EXPECT_EQ(frames, 600);
    }
    // Another 6 s of game time, enough for a second event if the delay were to start again.
    Step(300, 0.01f);
    EXPECT_EQ(first_opens(), first_run ? 1 : 0);
    // The second pass creates its own wrapper; two living ones could each send the event.
    engine::DestroyImmediate(w->gameObject());
    engine::Time::SetTimeScale(1);
  }
}

TEST_F(SingularTest, ImpressionsBecomeEventsMilestonesAndRevenueReports) {
  SingularWrapper::Init("key", "secret");
  size_t before = sdk->calls().size();
  ImpressionData d;
  d.ad_platform = "IronSource";
  d.currency = "USD";
  d.value = 0.5;
  d.ad_unit_id = "u1";
  d.ad_unit_name = "";  // empty: no setter
  d.impression_id = "imp";
  d.ad_placement = "pl";
  d.ad_format = "rewarded";
  // Day 3 rules out the 24h milestone, so the 20th ad gives the plain one, and the record adds a
  // revenue report.
  Show(20, 3, &d, AnalyticsHelper::ALL_TRACKERS);
  // The opposite case: day 0 and no record give the 24h milestone and no revenue report.
  Show(6, 0, nullptr, AnalyticsHelper::ALL_TRACKERS);
  // The mask names only Firebase, so this call must leave no trace in the list below.
  Show(10, 0, nullptr, static_cast<int>(WimoWORKS::Trackers::firebase));
  Lines all = sdk->CallTexts();
  // Unlike the Firebase version, ad_finished carries no fields of the record here; they travel in
  // the revenue report. ad_unit_name is empty and therefore missing from its attributes.
  EXPECT_EQ(Lines(all.begin() + static_cast<long>(before), all.end()),
            (Lines{"Event ad_finished{ad_network=Net, ad_type=video, finished_count=20}",
                   "Event ad_finished_20",
                   "AdRevenue IronSource USD 0.5 "
                   "{ad_unit_id=u1;impression_id=imp;placement_name=pl;ad_type=rewarded;}",
                   "Event ad_finished{ad_network=Net, ad_type=video, finished_count=6}",
                   "Event ad_finished_24h_6"}));
  for (const auto& c : sdk->calls()) {
    // rfind with position 0 can match only at the start, so this skips the setup calls, made while
    // the protective settings were still being applied.
    if (c.text.rfind("Event ", 0) != 0 && c.text.rfind("AdRevenue", 0) != 0) continue;
    EXPECT_TRUE(c.started && c.data_sharing_limited && c.under13 && !c.tracking_stopped)
        << c.ToString();
  }
}

TEST_F(SingularTest, TheConversionValueNoticeIsLogged) {
  SceneObject* o = SceneObject::Create("SingularWrapper");
  o->AddComponent<SingularWrapper>();
  Step(1);
  // Plays the SDK's own callback; the wrapper component created above turns it into a log line.
  sdk->FireConversionValueUpdated(12);
  EXPECT_TRUE(logs().Contains("Singular updated conversion value to 12"));
}

// --- Ads per play time -------------------------------------------------------

class AdsPerMinuteTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    KitServices::ad_services_interstitials_shown = [this] { return interstitials; };
    KitServices::ad_services_interstitial_videos_shown = [this] { return videos; };
    KitServices::ad_services_rewarded_videos_shown = [this] { return rewarded; };
    KitServices::ad_services_playables_shown = [this] { return playables; };
  }
  void StartRun(const char* stored) {
    // A null record means a first run. Otherwise the text is stored first, because the Update
    // below initializes the tracker and reads it.
    SavedData::first_run = stored == nullptr;
    if (stored) SavedData::SetJSON(AdsPerMinuteTracker::ADS_OVER_TIME_SAVEDATA_KEY, stored);
    AdsPerMinuteTracker::Update();  // Init
    ASSERT_TRUE(AdsPerMinuteTracker::initialized);
  }
  std::string Stored() {
    return SavedData::GetJSON(AdsPerMinuteTracker::ADS_OVER_TIME_SAVEDATA_KEY, "");
  }
  int interstitials = 0, videos = 0, rewarded = 0, playables = 0;
};

TEST_F(AdsPerMinuteTest, AFirstRunReportsThirtyMinutesWithThisRunsCounts) {
  ReadyFirebase();
  StartRun(nullptr);
  EXPECT_TRUE(logs().Contains("User first run, AdsPerMinuteTracker will be enabled."));
  // Interstitials and interstitial videos are reported as one number, 2 + 1 = 3.
  interstitials = 2, videos = 1, rewarded = 3, playables = 1;
  // One second short of the threshold: 1,799 s sends nothing, 1,800 s does.
  SavedData::total_play_time = 30 * 60 - 1;
  AdsPerMinuteTracker::Update();
  EXPECT_TRUE(firebase->Events().empty());
  SavedData::total_play_time = 30 * 60;
  AdsPerMinuteTracker::Update();
  // The repeat at the same play time must not send again; the next threshold is not reached yet.
  AdsPerMinuteTracker::Update();
  EXPECT_EQ(
      FirebaseEvents(),
      Lines{"ads_in_30_mins{rewardedWatched=3i, interstitialWatched=3i, playableWatched=1i}"});
  // Nobody called the quit handler, so sending the event has stored the record.
  EXPECT_EQ(Stored(), "1|30|3|3|1");
}

TEST_F(AdsPerMinuteTest, PassedThresholdsGoOutOnePerFrameInAscendingOrder) {
  ReadyFirebase();
  // Set before StartRun, as the sorting happens when the tracker initializes.
  AdsPerMinuteTracker::minutesToTrack = {300, 60, 120, 30};  // sorted at Init
  StartRun("1|0|4|1|0");
  interstitials = 1, videos = 2, rewarded = 5;
  // 130 minutes pass 30, 60 and 120 but not 300. The counts are stored plus current: interstitials
  // 4 + 1 + 2 = 7, rewarded 1 + 5 = 6.
  SavedData::total_play_time = 130 * 60;
  const Lines expected{
      "ads_in_30_mins{rewardedWatched=6i, interstitialWatched=7i, playableWatched=0i}",
      "ads_in_60_mins{rewardedWatched=6i, interstitialWatched=7i, playableWatched=0i}",
      "ads_in_120_mins{rewardedWatched=6i, interstitialWatched=7i, playableWatched=0i}"};
  // One event per Update. The fourth frame finds nothing left to send, which is why the expected
  // length stays at 3.
  for (size_t frame = 1; frame <= 4; ++frame) {
    AdsPerMinuteTracker::Update();
    Lines events = FirebaseEvents();
    EXPECT_EQ(events, Lines(expected.begin(), expected.begin() + std::min<long>(frame, 3)));
  }
  EXPECT_EQ(Stored(), "1|120|7|6|0");
  EXPECT_EQ(firebase->Events()[0].collection, Collection::On);
}

TEST_F(AdsPerMinuteTest, ADisabledRecordSendsNothingAndIsStillSaved) {
  ReadyFirebase();
  StartRun("0|0|4|1|0");
  rewarded = 2;
  SavedData::total_play_time = 400 * 60;
  for (int i = 0; i < 5; ++i) AdsPerMinuteTracker::Update();
  EXPECT_TRUE(firebase->Events().empty());
  // Removes the text StartRun stored, so the final check sees only what the quit handler writes.
  SavedData::pairs.clear();
  AdsPerMinuteTracker::OnApplicationQuit();
  // Rewarded becomes 1 + 2 = 3 although tracking is off, and the last minute stays 0 because no
  // threshold was handled.
  EXPECT_EQ(Stored(), "0|0|4|3|0");
}

TEST_F(AdsPerMinuteTest, PausingTwiceStoresEarlierTotalsPlusThisRunsCountsOnly) {
  StartRun("1|60|7|3|0");
  rewarded = 1;
  AdsPerMinuteTracker::OnApplicationQuit();  // pause
  AdsPerMinuteTracker::OnApplicationQuit();  // resume
  interstitials = 2, playables = 1;
  AdsPerMinuteTracker::OnApplicationQuit();
  AdsPerMinuteTracker::OnApplicationQuit();
  // Each save adds this run's counts to the totals loaded at the start, not to the last saved
  // ones: 7 + 2 = 9, 3 + 1 = 4, 0 + 1 = 1. Adding to saved totals would count the rewarded video
  // four times.
  EXPECT_EQ(Stored(), "1|60|9|4|1");
  // The next run starts from what was stored.
  AdsPerMinuteTracker::Reset();
  interstitials = videos = rewarded = playables = 0;
  // Starts as a first run without writing, so the stored record survives. Once first_run is off
  // and the tracker is reset, the next Update loads it.
  StartRun(nullptr);
  SavedData::first_run = false;
  AdsPerMinuteTracker::Reset();
  AdsPerMinuteTracker::Update();
  EXPECT_EQ(AdsPerMinuteTracker::data->ToSavedDataString(), "1|60|9|4|1");
}

TEST_F(AdsPerMinuteTest, ADamagedRecordIsLoggedAndLeavesTheUserUntracked) {
  StartRun("1|zero|4|1|0");
  EXPECT_TRUE(logs().Contains("AdsPerMinuteTracker: damaged record \"1|zero|4|1|0\""));
  // A damaged record does not turn the user into a new one: tracking stays off instead of starting
  // again from zero.
  EXPECT_FALSE(AdsPerMinuteTracker::IsEnabled());
}

TEST_F(AdsPerMinuteTest, AFailedSendIsLoggedAndCountsAsDone) {
  ReadyFirebase();
  firebase->throw_on_log = true;
  StartRun(nullptr);
  // Both 30 and 60 minutes have passed, so two events are due, one per Update.
  SavedData::total_play_time = 61 * 60;
  AdsPerMinuteTracker::Update();
  EXPECT_TRUE(
      logs().Contains("Could not send event:\nFirebase stand-in: LogEvent failed for "
                      "ads_in_30_mins"));
  // The mark moves although the send failed, so the 30-minute event is not tried again and the
  // next Update goes on to 60.
  EXPECT_EQ(AdsPerMinuteTracker::data->lastMinuteTracked, 30);
  firebase->throw_on_log = false;
  AdsPerMinuteTracker::Update();
  EXPECT_EQ(firebase->Events().back().name, "ads_in_60_mins");
  EXPECT_EQ(Stored(), "1|60|0|0|0");
}

}  // namespace
