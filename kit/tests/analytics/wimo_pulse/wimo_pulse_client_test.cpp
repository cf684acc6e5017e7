// The analytics client against a real server on 127.0.0.1.

#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/java/java_registry.h"
#include "engine/net/publisher_hosts.h"
#include "engine/standins/wimo_tools/wimo_tools_library.h"
#include "engine/testing/local_server.h"
#include "engine/testing/test_world.h"
#include "engine/standins/singular/singular_stand_in.h"
#include "kit/analytics/singular_wrapper.h"
#include "kit/analytics/wimo_pulse/android_device_info.h"
#include "kit/analytics/wimo_pulse/event_cache.h"
#include "kit/analytics/wimo_pulse/logger.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/console/debug_console.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/file/file_wrapper.h"
#include "kit/foundation/generator_constants.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"
#include "kit/foundation/system_utils.h"
#include "kit/foundation/tools/wimo_tools.h"
#include "kit/foundation/entry/wimo_works.h"
#include "kit/startup/kit_startup.h"
#include "publisher_backend.h"

namespace {

using namespace WimoWORKS::WimoPulse;
using engine::standins::WimoToolsLibrary;
using engine::testing::RecordedRequest;
using engine::testing::ScriptedResponse;
using nlohmann::json;
using WimoWORKS::SavedData;
using WimoWORKS::SDKDebug;
using WimoWORKS::WimoTools;

// Sent as the configuration's "timestamp", in milliseconds. On a first run it is also the expected
// install time and the "t" of the download's own event.
constexpr int64_t kServerTime = 1767225600000;

// The service log lines, oldest first.
std::vector<std::string> ServiceLog() {
  std::vector<std::string> out;
  // The queue holds its newest line at the front, so it is walked from the end backwards. The
  // iterator is decremented before it is read because end() itself must not be dereferenced.
  for (auto it = SDKDebug::logQueue.end(); it != SDKDebug::logQueue.begin();)
    out.push_back((--it)->Message());
  return out;
}

// Matches part of a line, so callers can leave out the colour tags that the logger puts around its
// text.
bool ServiceLogHas(const std::string& fragment) {
  for (const std::string& line : ServiceLog())
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

// The records of a batch body, each as its raw text and parsed.
std::vector<json> Records(const std::string& body) {
  std::vector<json> out;
  // Parsing runs without exceptions. A body that is not JSON, or has no "records", gives an empty
  // list, so the caller's size check fails instead of the test being thrown out of.
  json j = json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.contains("records")) return out;
  for (auto& r : j["records"]) out.push_back(r["value"]);
  return out;
}

class WimoPulseClientTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Kept because the bundle id test replaces the identifier; TearDown puts it back for the tests
    // that follow.
    identifier = engine::Application::identifier();
    ResetKit();
    WimoWORKS::DebugConsole::console_open = true;  // information lines too
    PointHostsAtServer();
    // The body is built at request time, so the edits a test made to configText after SetUp are
    // served. With status 200 the text of configAnswer is ignored; with another status
    // configAnswer is sent as it stands.
    server.SetHandler("GET", WimoPulseWrapper::CONFIG_PATH, [this](const RecordedRequest&) {
      std::lock_guard<std::mutex> l(mu);
      return configAnswer.status == 200
                 ? ScriptedResponse::Text(200, configText.dump(), "application/json")
                 : configAnswer;
    });
    server.SetHandler("POST", "/track", [this](const RecordedRequest&) {
      std::lock_guard<std::mutex> l(mu);
      return postAnswer;
    });
    // The first rule list covers default events, the second custom ones. "mts" limits how often an
    // event is tracked, "mp" how many parameters it takes, and -1 sets no limit; "p" is the share
    // of users it is open to. Rule tests reach "half" by its position, customEvents[2], so the
    // order here matters.
    configText = {{"country", "DE"},
                  {"trackingEndpoint", server.Url("/track")},
                  {"defaultEventsEnabled", true},
                  {"customEventsEnabled", true},
                  {"maxSessionLength", 100000},
                  {"platformId", 1},
                  {"timestamp", kServerTime},
                  {"defaultEvents",
                   {{{"ev", "wimopulse_config"}, {"en", true}, {"mts", -1}, {"mp", -1}, {"p", 1}},
                    {{"ev", "first_open"}, {"en", true}, {"mts", -1}, {"mp", -1}, {"p", 1}}}},
                  {"customEvents",
                   {{{"ev", "tap"}, {"en", true}, {"mts", -1}, {"mp", 3}, {"p", 1}},
                    {{"ev", "once"}, {"en", true}, {"mts", 1}, {"mp", -1}, {"p", 1}},
                    {{"ev", "half"}, {"en", true}, {"mts", -1}, {"mp", -1}, {"p", 0.5}}}}};
  }

  // Undoes what SetUp and the tests changed in process-wide state: the hosts, the console flag,
  // the identifier and the kit's statics. Left in place, these would leak into the next test.
  void TearDown() override {
    ResetKit();
    WimoToolsLibrary::Unregister();
    engine::PublisherHosts::Reset();
    WimoWORKS::DebugConsole::console_open = false;
    engine::Application::SetIdentifier(identifier);
    server.Stop();
    EngineTest::TearDown();
  }

  // The test world's restart resets the hosts with the other statics.
  void PointHostsAtServer() {
    // Reads the current settings, replaces one host and writes them all back, so the other hosts
    // keep their values.
    engine::PublisherHostSettings hosts = engine::PublisherHosts::Get();
    hosts.analytics_config = server.base();
    engine::PublisherHosts::Set(hosts);
  }

  // The kit's statics this client meets, back to their start.
  void ResetKit() {
    // Used by SetUp and TearDown, and also in the middle of the restart test, where it plays the
    // end of the process. It must not touch SavedData: that test depends on a stored event
    // surviving it.
    WimoPulseWrapper::Reset();
    engine::JavaRegistry::Reset();
    WimoTools::isInitialized = false;
    WimoTools::wimoTools.reset();
    WimoTools::receivedAsyncValues.clear();
    WimoWORKS::ABTesting::Reset();
    WimoWORKS::AppConfig::app_id = WimoWORKS::GeneratorConstants::APP_ID;
    WimoWORKS::SystemUtils::device_language_source = nullptr;
    SDKDebug::logQueue.Clear();
    SDKDebug::activated_debug_services.clear();
  }

  // The saved data, the native tools on their stand-in and the client, as the
  // intro scene makes them.
  void Boot(WimoToolsLibrary::Options options = Slow()) {
    library = WimoToolsLibrary::Register(options);
    WimoWORKS::SystemUtils::device_language_source = [] { return WimoTools::GetDeviceLanguage(); };
    SavedData::Init(true);
    // Written on the first Boot alone, so a second Boot in the same test finds what the earlier
    // run saved. The id gives "uid":"-5" in the records. The share of 0.25 lets "half" through at
    // its normal 0.5 and keeps it out when a test lowers the rule to 0.2.
    if (!presetUser) {
      SavedData::SetString(WimoPulseWrapper::PSEUDO_ID_LONG_SAVE_KEY, "-5");
      SavedData::SetDouble(WimoPulseWrapper::PERCENTAGE_KEY, 0.25);
      presetUser = true;
    }
    WimoWORKS::MainThreadExecutor::Init();
    engine::SceneObject::Create("WimoTools")->AddComponent<WimoTools>();
    client = engine::SceneObject::Create("WimoPulse")->AddComponent<WimoPulseWrapper>();
  }

  // The stand-in answers half a second after a request, so the configuration
  // (awaited before each frame) is always accepted before the referrer is in.
  static WimoToolsLibrary::Options Slow() {
    WimoToolsLibrary::Options options;
    options.answer_delay_seconds = 0.5;
    return options;
  }

  // One frame, after the stand-in and the server have answered what is due.
  void Pump(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (library) library->WaitForDueMessages();
      WimoPulseWrapper::WaitForRequests(10);
      Step();
    }
  }
  bool PumpUntilInitialized(int frames = 120) {
    for (int i = 0; i < frames && !WimoPulseWrapper::IsInitialized(); ++i) Pump();
    return WimoPulseWrapper::IsInitialized();
  }
  // Frames until the server has `n` POSTs and their results are in.
  std::vector<RecordedRequest> Posts(size_t n) {
    // `n` is what to wait for, not a filter: all POSTs since the start or the last ClearRequests
    // come back, oldest first. After 60 frames it returns with fewer, so callers assert the size
    // before they index. The two extra frames let the results reach the listeners.
    for (int i = 0; i < 60 && PostCount() < n; ++i) Pump();
    Pump(2);
    std::vector<RecordedRequest> out;
    for (auto& r : server.Requests())
      if (r.method == "POST") out.push_back(r);
    return out;
  }
  size_t PostCount() const {
    size_t n = 0;
    for (auto& r : server.Requests()) n += r.method == "POST" ? 1 : 0;
    return n;
  }
  void SetPostAnswer(ScriptedResponse r) {
    // The POST handler reads postAnswer under the same mutex, so an answer can be exchanged while
    // the server is running.
    std::lock_guard<std::mutex> l(mu);
    postAnswer = std::move(r);
  }
  // A listener that appends each result to `out`.
  static WimoPulseEvent::ResultListener Into(std::vector<SendResult>* out) {
    // Captures the bare pointer, so the vector must live as long as an event that may still report
    // to it.
    return [out](SendResult r) { out->push_back(r); };
  }
  // Takes `mandatory` before `trimmed`, while TryTrackEvent expects them the other way round; the
  // call below swaps them. Empty parameters are passed as null. `params` is a local copy whose
  // address is good for this call alone, yet events that wait for the configuration are later sent
  // with the right values.
  void Track(const std::string& name, std::vector<SendResult>* results = nullptr,
             EventParameters params = {}, EventType type = EventType::customEvent,
             bool mandatory = false, bool trimmed = false) {
    WimoPulseWrapper::TryTrackEvent(name, params.empty() ? nullptr : &params, type,
                                    results ? Into(results) : WimoPulseEvent::ResultListener{},
                                    trimmed, mandatory);
  }

  engine::testing::LocalServer server;
  // Guards configText, configAnswer and postAnswer against the server's handlers. Tests edit
  // configText without it, but before Boot, when no request is on its way.
  std::mutex mu;
  json configText;
  // With status 200 this merely selects configText as the answer; its own empty text is not sent.
  ScriptedResponse configAnswer = ScriptedResponse::Text(200, "");
  ScriptedResponse postAnswer = ScriptedResponse::Text(200, "{\"status\":\"success\"}");
  std::shared_ptr<WimoToolsLibrary> library;
  // Set by Boot to the component it adds. The scene object holds the component, so this pointer
  // must not be deleted here.
  WimoPulseWrapper* client = nullptr;
  bool presetUser = false;
  std::string identifier;
};

TEST_F(WimoPulseClientTest, DownloadsItsConfigurationWithTheRawQueryAndInitializes) {
  WimoWORKS::AppConfig::app_id = "68+2";
  WimoToolsLibrary::Options options = Slow();
  options.device_language = "sr-Latn+%41";  // would need escaping: sent as it is
  Boot(options);
  ASSERT_TRUE(PumpUntilInitialized());
  auto requests = server.Requests();
  // At least one and not exactly one, because the event POST may already have followed the
  // download.
  ASSERT_GE(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/api/v1/config");
  EXPECT_EQ(requests[0].query,
            "bundle_id=com.wimo.demo&app_id=68+2&platform=android&cl=sr-Latn+%41");
  EXPECT_TRUE(ServiceLogHas("WimoPulseWrapper::LoadConfig(string) - Config Link\n" + server.base() +
                            "/api/v1/config?bundle_id=com.wimo.demo"));
  EXPECT_TRUE(
      ServiceLogHas("WimoPulseWrapper::OnConfigLoaded(WimoPulseConfig) - Package initialized"));
  // The native tools report themselves before the client does, and the comparison includes that
  // order.
  EXPECT_EQ(SDKDebug::activated_debug_services,
            (std::vector<SDKDebug::ServiceName>{SDKDebug::ServiceName::WimoTools,
                                                SDKDebug::ServiceName::WimoPulse}));
  EXPECT_EQ(WimoPulseWrapper::userID, -5);
  EXPECT_EQ(WimoPulseWrapper::deviceId.Value(), library->options().app_set_id);
  ASSERT_TRUE(WimoPulseWrapper::installSource);
  EXPECT_EQ(WimoPulseWrapper::installSource->source, "google-play");
  EXPECT_EQ(WimoPulseWrapper::installTimestamp.Value(), std::to_string(kServerTime))
      << "a first run takes the configuration's time as the install time";
  // After the install time is settled, the key for its initial value must no longer be in the
  // saved data.
  EXPECT_FALSE(SavedData::HasKey(WimoPulseWrapper::INSTALL_TIMESTAMP_INIT_SAVE_KEY));

  // The download's own event goes out with the link and the clock origin.
  auto posts = Posts(1);
  ASSERT_EQ(posts.size(), 1u);
  auto records = Records(posts[0].body);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["ev"], "wimopulse_config");
  EXPECT_EQ(records[0]["ep"]["u"], server.base() +
                                       "/api/v1/config?bundle_id=com.wimo.demo&"
                                       "app_id=68+2&platform=android&cl=sr-Latn+%41");
  // Repeats the client's arithmetic in float and cuts off the fraction in the same way. Computing
  // it in double could round differently and miss by one.
  EXPECT_EQ(records[0]["ep"]["t"],
            std::to_string(static_cast<int64_t>(WimoPulseWrapper::realtimeOffset * 1000.0f)));
  EXPECT_EQ(logs().ErrorCount(), 0);
}

TEST_F(WimoPulseClientTest, BundleIdGateRefusesAnotherAppWithoutARequest) {
  engine::Application::SetIdentifier("com.other.app");
  Boot();
  // Thirty frames give a download time to start, so the zero count below means that none was made,
  // not that it was still to come.
  Pump(30);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_FALSE(WimoPulseWrapper::IsInitialized());
  // The message names the identifier found first and the expected one after it.
  EXPECT_TRUE(ServiceLogHas("Bundle id is wrong\ncom.other.app\ncom.wimo.demo"));
  // The demo's own identity passes the gate.
  EXPECT_TRUE(WimoWORKS::SystemUtils::GetBundleID(
                  std::string(WimoWORKS::GeneratorConstants::BUNDLE_ID)) == "com.wimo.demo");
}

// `change` edits the configuration before it is served, and `error` is a part of the log line that
// the refusal must leave. The lambdas capture nothing, which is what lets them convert to plain
// function pointers.
struct RefusedCase {
  const char* name;
  void (*change)(json&);
  const char* error;
};

class WimoPulseRefusedConfigTest : public WimoPulseClientTest,
                                   public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(WimoPulseRefusedConfigTest, IsRefusedAndNothingIsSent) {
  GetParam().change(configText);
  Boot();
  std::vector<SendResult> results;
  // Tracked before any configuration arrives, so it joins the waiting events. A refused
  // configuration must neither send it nor report a failure: its listener stays silent.
  Track("tap", &results);
  Pump(30);
  EXPECT_FALSE(WimoPulseWrapper::IsInitialized());
  EXPECT_TRUE(ServiceLogHas(GetParam().error));
  EXPECT_EQ(PostCount(), 0u);
  EXPECT_TRUE(results.empty()) << "the event waits for a configuration";
}

// The cases stop at different points. A wrong type for "platformId" already fails while the text
// is read, in LoadConfig. Missing default rules and an empty endpoint are read but treated as no
// configuration, and a relative or file endpoint fails the check of the address itself.
INSTANTIATE_TEST_SUITE_P(
    Configurations, WimoPulseRefusedConfigTest,
    ::testing::Values(
        RefusedCase{"NoDefaultRules", [](json& c) { c.erase("defaultEvents"); },
                    "OnConfigLoaded(WimoPulseConfig) - Config is null"},
        RefusedCase{"EmptyEndpoint", [](json& c) { c["trackingEndpoint"] = ""; },
                    "OnConfigLoaded(WimoPulseConfig) - Config is null"},
        RefusedCase{"RelativeEndpoint", [](json& c) { c["trackingEndpoint"] = "/track"; },
                    "Tracking endpoint is not an absolute http or https URI\n/track"},
        RefusedCase{"FileEndpoint", [](json& c) { c["trackingEndpoint"] = "file:///etc/passwd"; },
                    "Tracking endpoint is not an absolute http or https URI\nfile:///etc/passwd"},
        RefusedCase{"NotAConfiguration", [](json& c) { c["platformId"] = "one"; },
                    "WimoPulseWrapper::LoadConfig(string) - member \"platformId\" is not a whole "
                    "number"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(WimoPulseClientTest, ASecondConfigurationIsRefusedOnceOneIsAccepted) {
  Boot();
  ASSERT_TRUE(PumpUntilInitialized());
  std::string error;
  // This configuration parses and its endpoint is absolute https, so the refusal can come from
  // nothing but the one already accepted. The endpoint must still be the first one afterwards.
  auto other = WimoPulseConfig::Parse(
      R"({"trackingEndpoint":"https://x.example","defaultEvents":[]})", &error);
  WimoPulseWrapper::OnConfigLoaded(std::move(other));
  EXPECT_TRUE(ServiceLogHas(
      "OnConfigLoaded(WimoPulseConfig) - Config is not null, package is already initialized!"));
  EXPECT_EQ(WimoPulseWrapper::endpointUri, server.Url("/track"));
}

TEST_F(WimoPulseClientTest, FailedDownloadsAreLoggedAndNotRetried) {
  {
    // The inner block releases the mutex before Boot and Pump. If it were still held, the handler
    // would block on it while Pump waits for the handler's answer.
    std::lock_guard<std::mutex> l(mu);
    configAnswer = ScriptedResponse::Text(500, "down for maintenance");
  }
  Boot();
  Pump(60);
  EXPECT_FALSE(WimoPulseWrapper::IsInitialized());
  EXPECT_TRUE(
      ServiceLogHas("WimoPulseWrapper::LoadConfig(string) - Could not download config\n"
                    "down for maintenance"));
  // Sixty frames after the failure the count is still one: a failed download is final for the run,
  // and the server's text goes to the log as the reason.
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_FALSE(WimoPulseWrapper::Config());
}

TEST_F(WimoPulseClientTest, EventsTrackedBeforeInitializationGoOutInOneStampedBatch) {
  WimoToolsLibrary::Options options = Slow();
  // The longer delay keeps the client waiting while both events are tracked and the clock moves on
  // between them.
  options.answer_delay_seconds = 2;
  Boot(options);
  std::vector<SendResult> a, b;
  Track("tap", &a, {{"n", "1"}});
  tw().clock().Advance(1);  // a second later, still before the configuration is in
  Track("tap", &b, {{"n", "2"}});
  int raised = 0;
  // The listener throws on purpose. Its exception must end up in the log while the client still
  // becomes ready and sends the batch.
  WimoPulseWrapper::OnInitialized += [&] {
    ++raised;
    throw std::runtime_error("listener broke");
  };
  ASSERT_TRUE(PumpUntilInitialized(300));
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(ServiceLogHas("OnLoad Exception\nlistener broke"));
  auto posts = Posts(1);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].Header("Content-Type"), "application/json");
  // Finding the text at position 0 makes this a prefix check. It pins the exact characters of the
  // envelope, spaces included, and "ev" as a record's first member, which comparing parsed JSON
  // would not notice.
  EXPECT_EQ(posts[0].body.rfind("{\"records\": [{\"value\":{\"ev\":\"tap\",", 0), 0u)
      << posts[0].body;
  auto records = Records(posts[0].body);
  // Two tracked events and the download's own, oldest first. The later two were created after the
  // first, and all three receive the user, device and install fields that became known only at
  // initialization.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["ep"]["n"], "1");
  EXPECT_EQ(records[1]["ep"]["n"], "2");
  EXPECT_EQ(records[2]["ev"], "wimopulse_config");
  for (auto& r : records) {
    EXPECT_EQ(r["uid"], "-5");
    EXPECT_EQ(r["did"], library->options().app_set_id);
    EXPECT_EQ(r["ists"], "google-play");
    EXPECT_EQ(r["istm"], "organic");
    EXPECT_FALSE(r.contains("istn"));
    EXPECT_EQ(r["c"], "DE");
    EXPECT_EQ(r["p"], "1");
    EXPECT_EQ(r["aid"], "682");
    EXPECT_EQ(r["av"], "1000000");
    EXPECT_EQ(r["wpmaj"], "2");
    EXPECT_EQ(r["wpmin"], "1");
    EXPECT_EQ(r["it"], std::to_string(kServerTime));
    EXPECT_EQ(r["up"], json({{"m", "n"}}));
    EXPECT_FALSE(r.contains("abid"));
  }
  // Earlier events are dated earlier: before the configuration's time.
  int64_t t0 = std::stoll(records[0]["t"].get<std::string>());
  int64_t t1 = std::stoll(records[1]["t"].get<std::string>());
  int64_t t2 = std::stoll(records[2]["t"].get<std::string>());
  EXPECT_LT(t0, t1);
  EXPECT_LT(t1, kServerTime);
  EXPECT_EQ(t2, kServerTime);
  // Advancing the clock by one second must put 1000 between the two stamps, with 20 either way
  // allowed for rounding and elapsed time.
  EXPECT_NEAR(static_cast<double>(t1 - t0), 1000.0, 20.0);

  // After acceptance an event goes out alone, later than all of them.
  Track("tap", &a);
  posts = Posts(2);
  ASSERT_EQ(posts.size(), 2u);
  records = Records(posts[1].body);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(posts[1].body.rfind("{\"records\": [{\"value\":{\"ev\":\"tap\",", 0), 0u);
  EXPECT_GE(std::stoll(records[0]["t"].get<std::string>()), kServerTime);
  // One listener vector served two events: the first Success came from the batch and the second
  // from the event sent alone.
  EXPECT_EQ(a, (std::vector<SendResult>{SendResult::Success, SendResult::Success}));
  EXPECT_EQ(b, (std::vector<SendResult>{SendResult::Success}));
}

// The rule for "once" allows a single event. Since the check begins with the newest, the later
// event uses up that allowance and the earlier one is refused, although it was tracked first.
// Checking oldest first would swap the two results.
TEST_F(WimoPulseClientTest, WaitingEventsAreCheckedNewestFirst) {
  Boot();
  std::vector<SendResult> older, newer;
  Track("once", &older);
  Track("once", &newer);
  ASSERT_TRUE(PumpUntilInitialized());
  auto posts = Posts(1);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(Records(posts[0].body).size(), 2u) << "the newer one and the download's event";
  EXPECT_EQ(older, std::vector<SendResult>{SendResult::FailedEventTrackLimitsReached});
  EXPECT_EQ(newer, std::vector<SendResult>{SendResult::Success});
}

// One event checked against one rule. `change` edits the configuration before Boot, `result` is
// what the listener must get, and `log` is a part of the line that gives the reason.
struct RuleCase {
  const char* name;
  void (*change)(json&);
  const char* event;
  EventType type;
  EventParameters params;
  SendResult result;
  const char* log;
};

class WimoPulseRuleCheckTest : public WimoPulseClientTest,
                               public ::testing::WithParamInterface<RuleCase> {};

TEST_P(WimoPulseRuleCheckTest, ReportsItsReasonToTheListener) {
  const RuleCase& c = GetParam();
  c.change(configText);
  Boot();
  ASSERT_TRUE(PumpUntilInitialized());
  StepSeconds(0.5f);
  std::vector<SendResult> results;
  Track(c.event, &results, c.params, c.type);
  // A refused event makes no POST, so in those cases this uses up its 60 frames, which also gives
  // a wrong second result time to show. In the Success case it ends once the event has gone out.
  Posts(2);
  EXPECT_EQ(results, std::vector<SendResult>{c.result});
  EXPECT_TRUE(ServiceLogHas(c.log));
}

// A missing "maxSessionLength" counts as a session that is too long, and a missing
// "customEventsEnabled" as switched off. With "half" lowered to 0.2, the user's 0.25 lies outside
// the share. Four parameters exceed the limit of 3 even though one of them is null. The last case
// passes because a custom event may be matched by a rule from the default list.
INSTANTIATE_TEST_SUITE_P(
    Checks, WimoPulseRuleCheckTest,
    ::testing::Values(
        RuleCase{"SessionLimitMissing",
                 [](json& c) { c.erase("maxSessionLength"); },
                 "tap",
                 EventType::customEvent,
                 {},
                 SendResult::FailedSessionTooLong,
                 "tap, Session is too long!"},
        RuleCase{"CustomEventsSwitchedOff",
                 [](json& c) { c.erase("customEventsEnabled"); },
                 "tap",
                 EventType::customEvent,
                 {},
                 SendResult::FailedEventTypeDisabled,
                 "tap, Custom events disabled!"},
        RuleCase{"DefaultEventsSwitchedOff",
                 [](json& c) { c["defaultEventsEnabled"] = false; },
                 "first_open",
                 EventType::defaultEvent,
                 {},
                 SendResult::FailedEventTypeDisabled,
                 "first_open, Default events disabled!"},
        RuleCase{"NoRule",
                 [](json&) {},
                 "unknown",
                 EventType::customEvent,
                 {},
                 SendResult::FailedEventConfigDoesNotExist,
                 "unknown, Cannot send event!\nEvent config is null"},
        RuleCase{"OutsideTheShare",
                 [](json& c) { c["customEvents"][2]["p"] = 0.2; },
                 "half",
                 EventType::customEvent,
                 {},
                 SendResult::FailedEventPercentage,
                 "half, Cannot send event!\nFailedEventPercentage"},
        RuleCase{"TooManyParametersNullCounted",
                 [](json&) {},
                 "tap",
                 EventType::customEvent,
                 {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", std::nullopt}},
                 SendResult::FailedParameterCountExceeded,
                 "tap, Cannot send event! Optional parameters count is higher than allowed!"},
        RuleCase{"CustomEventUnderADefaultRule",
                 [](json&) {},
                 "first_open",
                 EventType::customEvent,
                 {},
                 SendResult::Success,
                 "first_open, event sent."}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(WimoPulseClientTest, AFailedPostWithCachingWaitsForTheNextEvent) {
  Boot();
  ASSERT_TRUE(PumpUntilInitialized());
  // Clears the download's event out of the way, so the next tracked event is POST number two.
  Posts(1);  // the download's event
  SetPostAnswer(ScriptedResponse::Text(500, "{\"status\":\"error\"}"));
  std::vector<SendResult> first, second;
  Track("tap", &first, {{"n", "1"}});
  Posts(2);
  EXPECT_EQ(first, std::vector<SendResult>{SendResult::FailedServerError});
  EXPECT_TRUE(ServiceLogHas("RequestAsync(String)\n{\"records\""));
  EXPECT_TRUE(ServiceLogHas("RequestAsync(String) Response:\n{\"status\":\"error\"}"));
  // The failed record is kept, but time alone must not send it: thirty more frames leave the count
  // at two.
  Pump(30);
  EXPECT_EQ(PostCount(), 2u) << "no timer resends a failed batch";

  SetPostAnswer(ScriptedResponse::Text(200, "ok"));
  Track("tap", &second, {{"n", "2"}});
  auto posts = Posts(3);
  ASSERT_EQ(posts.size(), 3u);
  auto records = Records(posts[2].body);
  // The kept record travels with the next event and goes first, being older. It equals the one in
  // the failed POST, so it is not built or stamped again, and its listener, already told of the
  // failure, hears nothing about the later success.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["ep"]["n"], "1");
  EXPECT_EQ(records[1]["ep"]["n"], "2");
  EXPECT_EQ(Records(posts[1].body)[0], records[0]) << "resent unchanged";
  EXPECT_EQ(first, std::vector<SendResult>{SendResult::FailedServerError}) << "told once";
  EXPECT_EQ(second, std::vector<SendResult>{SendResult::Success});
}

TEST_F(WimoPulseClientTest, FailuresWithoutCachingDropTheRecords) {
  // The configuration SetUp builds leaves this member out, and failed records are then kept; here
  // it is switched off explicitly.
  configText["sessionEventCachingEnabled"] = false;
  Boot();
  ASSERT_TRUE(PumpUntilInitialized());
  Posts(1);
  // Covers both ways a POST can fail: an answer with an error status, and a connection dropped
  // without an answer. Both give the same result.
  for (auto answer : {ScriptedResponse::Text(500, ""), ScriptedResponse::Dropped()}) {
    SetPostAnswer(answer);
    std::vector<SendResult> results;
    Track("tap", &results, {{"n", "lost"}});
    Posts(PostCount() + 1);
    EXPECT_EQ(results, std::vector<SendResult>{SendResult::FailedServerError});
  }
  SetPostAnswer(ScriptedResponse::Text(200, "ok"));
  Track("tap", nullptr, {{"n", "kept"}});
  // Four POSTs in all: the download's event, the two lost ones and this one. A single record in
  // the last proves that neither lost event was held back for it.
  auto posts = Posts(4);
  ASSERT_EQ(posts.size(), 4u);
  auto records = Records(posts[3].body);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["ep"]["n"], "kept");
}

TEST_F(WimoPulseClientTest, OnlyTheNewestHundredWaitingEventsAreSent) {
  Boot();
  std::vector<SendResult> results;
  // All 150 report to one vector, so its size later tells how many were sent: numbers 51 to 149
  // make 99, and the download's event fills the hundredth place without reporting here.
  for (int i = 0; i < 150; ++i) Track("tap", &results, {{"i", std::to_string(i)}});
  ASSERT_TRUE(PumpUntilInitialized());
  auto posts = Posts(1);
  ASSERT_EQ(posts.size(), 1u);
  auto records = Records(posts[0].body);
  ASSERT_EQ(records.size(), 100u);
  // 151 waited (the download's event is the newest): the oldest 51 are dropped.
  EXPECT_EQ(records.front()["ep"]["i"], "51");
  EXPECT_EQ(records[98]["ep"]["i"], "149");
  EXPECT_EQ(records.back()["ev"], "wimopulse_config");
  EXPECT_EQ(results.size(), 99u) << "dropped records get no result";
}

TEST_F(WimoPulseClientTest, AMandatoryEventIsResentWithTheSameTextAfterARestartUntilAccepted) {
  Boot();
  ASSERT_TRUE(PumpUntilInitialized());
  Posts(1);
  SetPostAnswer(ScriptedResponse::Text(503, ""));
  // Moves the clock, so this record's time differs from one that would be made after the restart
  // below.
  StepSeconds(2);
  std::vector<SendResult> results;
  Track("first_open", &results, {{"k", "v"}}, EventType::defaultEvent, /*mandatory=*/true);
  auto posts = Posts(2);
  ASSERT_EQ(posts.size(), 2u);
  const std::string firstText = posts[1].body;
  auto records = Records(firstText);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["sn"], "1");
  EXPECT_EQ(results, std::vector<SendResult>{SendResult::FailedServerError});
  const std::string key = std::string(EventCache::KEY_PREFIX) + "first_open";
  const std::string prefix = "{\"records\": [{\"value\":";
  ASSERT_EQ(firstText.rfind(prefix, 0), 0u);
  // What is saved is the bare record, not the envelope. The body is the prefix, the record and the
  // closing "}]}", so taking off the prefix and those three characters leaves exactly the stored
  // text.
  EXPECT_EQ(SavedData::GetJSON(key),
            firstText.substr(prefix.size(), firstText.size() - prefix.size() - 3));
  // Saving finishes in the background, so the test waits for it; otherwise the restart could come
  // before the event is on disk.
  ASSERT_TRUE(SavedData::Save());
  ASSERT_TRUE(SavedData::WaitForPendingSaves());

  // The next start: a later clock, a new session, and the server accepts.
  ResetKit();
  tw().Restart();
  // Needed again because the restart has put the hosts back to their defaults.
  PointHostsAtServer();
  SetPostAnswer(ScriptedResponse::Text(200, "ok"));
  // Starts the counts afresh, so Posts(1) is again the download's event and Posts(2) the mandatory
  // one.
  server.ClearRequests();
  Boot();
  // Shows that the data really survived: a first run here would mean there was no stored event to
  // resend.
  ASSERT_FALSE(SavedData::first_run);
  ASSERT_TRUE(PumpUntilInitialized());
  Posts(1);
  StepSeconds(5);
  std::vector<SendResult> trimmed;
  // A trimmed success keeps the stored text.
  Track("first_open", &trimmed, {{"k", "other"}}, EventType::defaultEvent, true, true);
  posts = Posts(2);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1].body, firstText) << "byte for byte the first attempt's text";
  EXPECT_EQ(trimmed, std::vector<SendResult>{SendResult::SuccessTrimmed});
  EXPECT_TRUE(SavedData::HasKey(key));

  std::vector<SendResult> accepted;
  // Tracked without parameters, yet the stored text is sent once more. An untrimmed Success is
  // what finally removes the key.
  Track("first_open", &accepted, {}, EventType::defaultEvent, true);
  posts = Posts(3);
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[2].body, firstText);
  EXPECT_EQ(accepted, std::vector<SendResult>{SendResult::Success});
  EXPECT_FALSE(SavedData::HasKey(key));
}

// "half" is open to shares up to 0.5. 1.5 is clamped to 1.0 and refused, -2 becomes 0.0 and
// passes, and 0.3 passes. No restart lies between setting and tracking, so the new share applies
// at once.
TEST_F(WimoPulseClientTest, TheUsersShareIsClampedStoredAndUsedAtOnce) {
  Boot();
  ASSERT_TRUE(PumpUntilInitialized());
  struct Case {
    double set;
    double stored;
    SendResult result;
  } cases[] = {{1.5, 1.0, SendResult::FailedEventPercentage},
               {-2, 0.0, SendResult::Success},
               {0.3, static_cast<double>(0.3f), SendResult::Success}};
  for (const Case& c : cases) {
    WimoPulseWrapper::SetUserEventsPercentage(c.set);
    EXPECT_EQ(WimoPulseWrapper::UserPercentage(), c.stored) << c.set;
    EXPECT_EQ(SavedData::GetDouble(WimoPulseWrapper::PERCENTAGE_KEY), c.stored) << c.set;
    std::vector<SendResult> results;
    Track("half", &results);
    Pump(5);
    EXPECT_EQ(results, std::vector<SendResult>{c.result}) << c.set;
  }
  // The share passes through a float, and the nearest float to 0.3 is slightly larger. Printed
  // with ten decimals, that difference becomes visible.
  EXPECT_EQ(WimoPulseWrapper::UserPercentageString(), "0.3000000119");
}

// The configuration does arrive here, as Config() shows, but it is not enough: the client also
// needs the native tools' answers before it is ready, and until then the waiting event stays
// unsent.
TEST_F(WimoPulseClientTest, TheNativeToolsNeverAnsweringKeepsTheClientWaiting) {
  WimoToolsLibrary::Options options = Slow();
  options.mode = WimoToolsLibrary::Mode::NeverAnswering;
  Boot(options);
  Track("tap");
  Pump(120);
  EXPECT_FALSE(WimoPulseWrapper::IsInitialized());
  EXPECT_TRUE(WimoPulseWrapper::Config());
  EXPECT_EQ(PostCount(), 0u);
}

TEST_F(WimoPulseClientTest, ASecondComponentDestroysItself) {
  Boot();
  auto* second = engine::SceneObject::Create("Another")->AddComponent<WimoPulseWrapper>();
  (void)second;
  // Gives the second component frames in which it could start its own download. A single request
  // in total shows that it did not, and the static instance still points to the first.
  Pump(2);
  EXPECT_EQ(WimoPulseWrapper::instance.get(), client);
  EXPECT_EQ(server.RequestCount(), 1u);
}

// An emulator's model name decides first, handheld or not. Then the diagonal in inches counts:
// 1080 by 2400 at 420 dpi is about 6.3, a phone, and 1600 by 2560 at 240 is about 12.6, a tablet.
// 780 by 1040 has a diagonal of 1300 pixels, at 200 dpi exactly 6.5, which is still a phone. A
// device that is not handheld is a phone at any size listed here, and a density of 0 counts as
// large.
TEST(WimoPulseDeviceInfo, DeviceClassTable) {
  struct Case {
    const char* model;
    int width, height;
    float dpi;
    bool handheld;
    DeviceType type;
  } cases[] = {
      {"Android SDK built for x86", 1080, 1920, 420, true, DeviceType::desktop},
      {"Genymotion Phone", 1080, 1920, 420, true, DeviceType::desktop},
      {"Emulator", 800, 600, 160, false, DeviceType::desktop},
      {"Pixel 7", 1080, 2400, 420, true, DeviceType::phone},
      {"Tab S8", 1600, 2560, 240, true, DeviceType::tablet},
      {"Tab S8 docked", 1600, 2560, 240, false, DeviceType::phone},
      {"exactly 6.5 inches", 780, 1040, 200, true, DeviceType::phone},
      {"density 0", 720, 1280, 0, true, DeviceType::tablet},
      {"density 0, not handheld", 720, 1280, 0, false, DeviceType::phone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AndroidDeviceInfo::Classify(c.model, c.width, c.height, c.dpi, c.handheld), c.type)
        << c.model;
}

// The first information line is dropped because the console is closed, while errors and requests
// are written regardless. The "{0}" inside an argument must stay as it is: replaced text is not
// searched for placeholders again.
TEST(WimoPulseLogger, InformationLinesOnlyWhileTheConsoleIsOpen) {
  SDKDebug::logQueue.Clear();
  WimoWORKS::DebugConsole::console_open = false;
  Logger::LogInfo("{0}::{1} - info", {"A", "B"});
  Logger::LogError("{0}::{1} - {2}", {"A", "B", "boom {0}"});
  Logger::LogRequest("{0}\n{1}", {"A", "{\"k\":1}"});
  WimoWORKS::DebugConsole::console_open = true;
  Logger::LogInfo("{0} - shown", {"A"});
  WimoWORKS::DebugConsole::console_open = false;
  EXPECT_EQ(ServiceLog(), (std::vector<std::string>{"<color=#FF0000>A::B - boom {0}</color>",
                                                    "<color=#00FF00>A\n{\"k\":1}</color>",
                                                    "<color=#808080>A - shown</color>"}));
  for (const auto& line : SDKDebug::logQueue)
    EXPECT_EQ(line.service_name, SDKDebug::ServiceName::WimoPulse);
  // This test has no fixture to clean up after it, so it empties the shared queue itself.
  SDKDebug::logQueue.Clear();
}

// The kit booted as the demo boots it, against the local publisher backend.
class WimoPulseBackendTest : public WimoPulseClientTest {};

// The fixture's ResetKit leaves the app configuration and the Singular wrapper alone, so this test
// resets both at its start and again at its end.
TEST_F(WimoPulseBackendTest, TheDemoKitInitializesAndItsBatchIsListedByTheBackend) {
  WimoWORKS::AppConfig::Reset();
  WimoWORKS::SingularWrapper::Reset();
  tools::PublisherBackend backend(WIMO_BACKEND_CONFIGS);
  ASSERT_TRUE(backend.running());
  // Replaces all the hosts, including the one SetUp pointed at the fixture's own server, so the
  // requests go to the publisher backend instead.
  engine::PublisherHosts::Set(backend.hosts());
  library = WimoToolsLibrary::Register();
  WimoWORKS::KitStartup::Register();
  engine::Application::RunStartupHooks(engine::StartupStage::BeforeFirstScene);
  // The components are created between the two load calls and the startup hooks run before and
  // after them, which gives the hooks a scene load to surround.
  world().BeginLoad();
  engine::SceneObject::Create("WimoWORKS")->AddComponent<WimoWORKS::WimoWORKS>();
  engine::SceneObject::Create("FileWrapper")->AddComponent<WimoWORKS::FileWrapper>();
  engine::SceneObject::Create("WimoTools")->AddComponent<WimoTools>();
  engine::SceneObject::Create("WimoPulse")->AddComponent<WimoPulseWrapper>();
  engine::SceneObject::Create("SingularSDKObject")->AddComponent<engine::standins::SingularStandIn>();
  world().EndLoad();
  engine::Application::RunStartupHooks(engine::StartupStage::AfterFirstSceneLoad);
  // The A/B assignment waits for the app configuration: let it arrive.
  for (int i = 0; i < 60 && WimoWORKS::AppConfig::state() == WimoWORKS::AppConfig::STATE_LOADING;
       ++i) {
    // The loader is valid only once a download has started, so it is checked before the wait; the
    // frame after it lets the answer be taken in.
    if (WimoWORKS::AppConfig::config_loader.valid()) WimoWORKS::AppConfig::config_loader.Wait(10);
    Pump();
  }
  ASSERT_TRUE(PumpUntilInitialized())
      << ::testing::PrintToString(ServiceLog()) << ::testing::PrintToString(logs().Messages())
      << WimoWORKS::ABTesting::state();
  EXPECT_TRUE(ServiceLogHas("Package initialized"));
  for (int i = 0; i < 60 && backend.Posts().empty(); ++i) Pump();

  // Reads the batch back through the backend's own listing over HTTP, so the test also covers what
  // the backend recorded and how it reports it.
  engine::WebRequest listing = engine::WebRequest::Get(backend.base() + "/recorded/posts");
  listing.Send();
  ASSERT_TRUE(listing.Wait(10));
  json posts = json::parse(listing.text(), nullptr, false);
  ASSERT_TRUE(posts.is_array()) << listing.text();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]["path"], "/api/v1/track");
  EXPECT_EQ(posts[0]["content_type"], "application/json");
  // The listing holds the POST body as a string, so the records have to be parsed out of JSON that
  // is itself inside JSON.
  auto records = Records(posts[0]["body"].get<std::string>());
  std::vector<std::string> names;
  for (const json& r : records) names.push_back(r.value("ev", ""));
  // The default-events tracker's first frame comes before the configuration event.
  EXPECT_EQ(names, (std::vector<std::string>{"first_open", "app_open", "app_config",
                                             "wimopulse_config"}));
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0]["c"], "DE");
  std::vector<std::string> configQueries;
  // The backend answers other requests of the kit too, so the configuration's path is picked out.
  // Comparing the whole list also proves that it was downloaded exactly once.
  for (auto& r : backend.server().Requests())
    if (r.path == "/api/v1/config") configQueries.push_back(r.query);
  EXPECT_EQ(configQueries, std::vector<std::string>{
                               "bundle_id=com.wimo.demo&app_id=682&platform=android&cl=en-US"});
  EXPECT_EQ(logs().ErrorCount(), 0) << ::testing::PrintToString(logs().Messages());
  WimoWORKS::AppConfig::Reset();
  WimoWORKS::SingularWrapper::Reset();
}

}  // namespace
