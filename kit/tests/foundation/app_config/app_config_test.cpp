/*
 * Runs the configuration loading against a local server and a data folder on disk, from the first
 * request to the written cache. Start() sends the request to the primary server; FinishRequest()
 * waits for the network thread and steps the frame in which AppConfig::Update reads the answer. A
 * refused answer leads to the fallback server, then to the cached copy, then to the packaged one.
 * When none can be used the state becomes failed, and a new round starts thirty seconds later.
 * Cache writes go through FileWrapper, so tests call FlushFiles() before they compare files.
 */
#include "kit/foundation/app_config/app_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/net/publisher_hosts.h"
#include "engine/scene/resources.h"
#include "engine/testing/local_server.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/file/file_wrapper.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/system_utils.h"

namespace {

using engine::Application;
using engine::SceneObject;
using engine::testing::ScriptedResponse;
using WimoWORKS::ABTesting;
using WimoWORKS::AppConfig;
using WimoWORKS::FileWrapper;
using WimoWORKS::KitServices;
using WimoWORKS::SavedData;
namespace files = engine::files;

const std::string kFile = "com.wimo.demo.android.json";
// The query of a plain start. The cl value stays empty unless a test sets device_language_source.
const std::string kQuery = "?lang=en&cl=&production_app_id=1442";

// A small configuration from "country", with one A/B test everybody gets.
std::string Config(const std::string& country, const std::string& production_app_id = "777") {
  // The default id 777 differs from the one in kQuery, so a test can tell the applied id from the
  // one sent. The A/B test has a share of 1 for all countries, so it is chosen whatever the draw.
  return R"({"info":{"bundle_id":"com.wimo.demo","production_app_id":")" + production_app_id +
         R"(","country":")" + country +
         R"("},"settings":{"rewarded_ads_enabled":true,"interstitial_ads_enabled":false,)"
         R"("ab_tests":{"enabled_countries":"ALL","tests":[{"test_id":5,"percentage":1,)"
         R"("enabled_countries":"ALL","variants":[{"variant_id":9,"parameters":"p9"}]}]}}})";
}

// Runs the configuration's frame step, as the kit entry object does.
class ConfigTicker : public engine::Component {
 public:
  // Answers, timeouts and retries are handled in this step; without the component a finished
  // request would never be read.
  void Update() override { AppConfig::Update(); }
};

class AppConfigTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prepare();
  }
  // What the app's scene holds at each start.
  void Prepare() {
    // Both servers are the one local server and differ by path, so a test scripts each with its
    // own route. Prepare() must run again after a restart, which drops the scene and the static
    // hooks.
    engine::PublisherHosts::Set(engine::PublisherHosts::Local(server.base()));
    // No packaged copy unless a test asks for the demo's.
    engine::Resources::SetAssetRoot(assets.path());
    // Cache writes are queued here and complete over later frames.
    SceneObject::Create("FileWrapper")->AddComponent<FileWrapper>();
    SceneObject::Create("Ticker")->AddComponent<ConfigTicker>();
    KitServices::track_config_loaded = [this](const std::string& source, int ms) {
      trace.push_back("TrackConfigLoaded " + source);
      tracked_ms.push_back(ms);
    };
    // Subscribed before Start(), so the list holds the state changes from the first request on.
    state_changes = AppConfig::OnStateChanged.Subscribe([this](int s) { states.push_back(s); });
  }

  // Call it after Prepare(), which sets the asset root back to the empty folder.
  void UsePackagedDemoCopy() { engine::Resources::SetAssetRoot(WIMO_DEMO_ASSETS); }
  std::string Primary() const { return "/app_config/" + kFile; }
  std::string Fallback() const { return "/app_config_fallback/" + kFile; }
  std::string Cache() const {
    return files::Join(Application::persistentDataPath(), "app_config.json");
  }
  std::string Xml() const {
    return files::Join(Application::persistentDataPath(), "app_config.xml");
  }

  // The kit's start-up: saved data, the first request, the A/B state.
  void Start() {
    // Init sends the request but applies nothing, so ABTesting::Init still runs before a
    // configuration can reach it. Both need the saved data, which therefore comes first.
    SavedData::Init();
    AppConfig::Init();
    ABTesting::Init();
  }
  // Lets the running request finish (real I/O on the network thread), then
  // runs the frame that reads it.
  void FinishRequest() {
    // Waiting completes just the transfer. The state and url_index change in the step after it, so
    // both are needed for each server that is asked.
    ASSERT_TRUE(AppConfig::config_loader.Wait(10));
    Step();
  }
  // Steps frames until every queued cache write is on disk (workers run meanwhile).
  void FlushFiles() {
    // The bound turns a write that never ends into a failed check instead of a hanging test.
    // Yielding gives the workers time between the frames.
    for (int i = 0; i < 2000000 && FileWrapper::PendingOperationCount() > 0; ++i) {
      Step();
      std::this_thread::yield();
    }
    ASSERT_EQ(FileWrapper::PendingOperationCount(), 0u);
  }
  // Returns the full messages in order, so a test can check how often something was logged and not
  // just that it was.
  std::vector<std::string> LogsStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& m : tw().logs().Messages())
      if (m.starts_with(prefix)) out.push_back(m);
    return out;
  }

  engine::testing::LocalServer server;
  engine::testing::TempDir assets;
  std::vector<std::string> trace;
  std::vector<int> tracked_ms;
  std::vector<int> states;
  // Declared last and so destroyed first: its handler writes to states, which must still exist for
  // as long as the subscription does.
  engine::Subscription state_changes;
};

TEST_F(AppConfigTest, ThePrimaryServerAnswersAndItsConfigurationIsCachedAndApplied) {
  server.SetRoute("GET", Primary(), ScriptedResponse::Text(200, Config("DE"), "application/json"));
  Start();
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADING);
  EXPECT_FALSE(AppConfig::settings) << "nothing is applied within Init";
  FinishRequest();

  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  ASSERT_TRUE(AppConfig::info && AppConfig::settings);
  EXPECT_EQ(AppConfig::info->country, "DE");
  EXPECT_EQ(AppConfig::production_app_id, "777");
  EXPECT_FALSE(AppConfig::using_embedded_config());
  // The text names no such cap, so this is the default.
  EXPECT_EQ(AppConfig::SettingsUnscaledDeltaTimeCap(), 5.0);
  EXPECT_EQ(states, (std::vector<int>{AppConfig::STATE_LOADED}));
  const std::string url = server.Url(Primary()) + kQuery;
  EXPECT_EQ(trace, (std::vector<std::string>{"TrackConfigLoaded " + url}));
  EXPECT_EQ(LogsStartingWith("Config loaded from: "),
            (std::vector<std::string>{"Config loaded from: " + url}));
  EXPECT_EQ(server.RequestCount(), 1u);

  FlushFiles();
  // The cache holds the downloaded text unchanged, not a version written anew from the parsed
  // records.
  EXPECT_EQ(files::ReadFile(Cache()), Config("DE"));
  // The second file carries the production app id from the configuration, 777, and not the 1442 of
  // the request.
  EXPECT_EQ(files::ReadFile(Xml()),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><settings><production_app_id>777"
            "</production_app_id></settings></data>");
  // Loaded is final for the run.
  StepSeconds(61, 0.25f);
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(AppConfigTest, TheRequestUrlNamesBundlePlatformLanguagesAndProductionAppId) {
  Application::SetSystemLanguage("German");
  // The two languages have separate sources: German from the system gives lang=de, and this one is
  // passed on whole as cl=de-AT.
  WimoWORKS::SystemUtils::device_language_source = [] { return std::string("de-AT"); };
  server.SetRoute("GET", Primary(), ScriptedResponse::Text(200, Config("AT")));
  Start();
  FinishRequest();

  const std::string query = "lang=de&cl=de-AT&production_app_id=1442";
  // Both addresses are built at the start with the same query, though the fallback is not asked in
  // this test.
  EXPECT_EQ(AppConfig::config_urls,
            (std::vector<std::string>{server.Url(Primary()) + "?" + query,
                                      server.Url(Fallback()) + "?" + query}));
  ASSERT_EQ(server.RequestCount(), 1u);
  const auto request = server.Requests()[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, Primary());
  EXPECT_EQ(request.query, query);
  EXPECT_EQ(AppConfig::bundle_id_postfix, ".demo");
  EXPECT_EQ(AppConfig::account(), AppConfig::ACCOUNT_WIMOWORKS);
}

TEST_F(AppConfigTest, AccountsFollowTheBundleIdPrefix) {
  struct Case {
    const char* bundle_id;
    int account;
  };
  // The first id matches as a whole: with ".free" behind it the account is another one. An id with
  // an unknown prefix gets that same default account.
  for (const Case& c : {Case{"com.wimoworks.app.critterkeep", AppConfig::ACCOUNT_VELMORA},
                        Case{"com.wimoworks.app.critterkeep.free", AppConfig::ACCOUNT_WIMOWORKS},
                        Case{"com.dapplewick.owls", AppConfig::ACCOUNT_DAPPLE_WICK},
                        Case{"com.harbolt.cars", AppConfig::ACCOUNT_HARBOLT},
                        Case{"games.velmora.x", AppConfig::ACCOUNT_VELMORA},
                        Case{"org.other", AppConfig::ACCOUNT_WIMOWORKS}})
    EXPECT_EQ(AppConfig::GetCurrentAppAcount(c.bundle_id), c.account) << c.bundle_id;
}

TEST_F(AppConfigTest, APrimaryThatNeverAnswersTimesOutAfterThirtySecondsAndTheFallbackAnswers) {
  server.SetRoute("GET", Primary(), ScriptedResponse::Never());
  server.SetRoute("GET", Fallback(), ScriptedResponse::Text(200, Config("FR")));
  Start();
  // The steps below move the game clock much faster than real time, so the request must have
  // reached the server before they begin.
  ASSERT_TRUE(server.WaitForRequests(1, 10));
  // Half a second short of the limit. The next step of one second brings the total to 30.5 and
  // passes it.
  StepSeconds(29.5f);
  EXPECT_EQ(AppConfig::url_index, 0);
  EXPECT_EQ(LogsStartingWith("Loading config: ").size(), 1u);

  StepSeconds(1.0f);
  // The timeout frame already starts the next request, so FinishRequest() below waits for the
  // fallback.
  EXPECT_EQ(AppConfig::url_index, 1);
  FinishRequest();
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_EQ(AppConfig::info->country, "FR");
  const std::string url = server.Url(Fallback()) + kQuery;
  EXPECT_EQ(LogsStartingWith("Loading config: "),
            (std::vector<std::string>{"Loading config: " + server.Url(Primary()) + kQuery,
                                      "Loading config: " + url}));
  EXPECT_TRUE(logs().Contains("AppConfig: Request timed out"));
  EXPECT_EQ(trace, (std::vector<std::string>{"TrackConfigLoaded " + url}));
  ASSERT_EQ(tracked_ms.size(), 1u);
  // The thirty seconds spent on the primary are part of the reported time.
  EXPECT_GE(tracked_ms[0], 30000) << "the load time counts from the first request";
  // Moving on to the fallback is no state change, so listeners hear of one result.
  EXPECT_EQ(states, (std::vector<int>{AppConfig::STATE_LOADED}));
}

TEST_F(AppConfigTest, BothServersFailAndTheCachedCopyIsApplied) {
  // The folder may not exist before the app's first write, and the cache file cannot be placed
  // without it.
  ASSERT_TRUE(files::CreateDirectories(Application::persistentDataPath()));
  ASSERT_TRUE(files::WriteFileAtomic(Cache(), Config("IT")));
  UsePackagedDemoCopy();  // the cache comes first
  server.SetRoute("GET", Primary(), ScriptedResponse::Text(500, "oops"));
  server.SetRoute("GET", Fallback(), ScriptedResponse::Text(404, "not found"));
  Start();
  FinishRequest();
  EXPECT_EQ(AppConfig::url_index, 1);
  // The second failure leaves no server to ask, and the cached copy is applied in the same frame.
  FinishRequest();

  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_EQ(AppConfig::info->country, "IT");
  EXPECT_FALSE(AppConfig::using_embedded_config());
  EXPECT_EQ(trace, (std::vector<std::string>{"TrackConfigLoaded cached"}));
  EXPECT_EQ(LogsStartingWith("Config failed to load").size(), 2u);
  EXPECT_TRUE(logs().Contains("Config loaded from: cached"));
  FlushFiles();
  // A copy that came from the cache is not written out again, and the XML file stays absent
  // because only a download produces it.
  EXPECT_EQ(files::ReadFile(Cache()), Config("IT"));
  EXPECT_FALSE(files::Exists(Xml()));
}

// What the cache file holds before the start; nullptr: no cache file.
struct CacheCase {
  const char* name;
  const char* text;
};

class AppConfigPackagedTest : public AppConfigTest,
                              public ::testing::WithParamInterface<CacheCase> {};

TEST_P(AppConfigPackagedTest, WithoutAUsableCacheThePackagedCopyIsAppliedOnceAsCountryXX) {
  const CacheCase& c = GetParam();
  if (c.text) {
    ASSERT_TRUE(files::CreateDirectories(Application::persistentDataPath()));
    ASSERT_TRUE(files::WriteFileAtomic(Cache(), c.text));
  }
  UsePackagedDemoCopy();
  int applied = 0;
  std::string country_seen;
  // Subscribed before Start() and counted, so a second application would be noticed. The country
  // is copied inside the handler to record what listeners see at that moment.
  engine::Subscription listener = AppConfig::OnConfigInitialized.Subscribe([&] {
    ++applied;
    country_seen = AppConfig::info->country;
  });
  // The addresses were taken from the server in Prepare(), so both requests go out and fail to
  // connect.
  server.Stop();  // nothing answers
  Start();
  FinishRequest();
  FinishRequest();

  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(country_seen, "XX") << "the listeners see the packaged file's own country";
  EXPECT_EQ(AppConfig::info->country, "XX");
  EXPECT_EQ(AppConfig::info->title, "Wimo Demo");
  EXPECT_TRUE(AppConfig::using_embedded_config());
  EXPECT_EQ(trace, (std::vector<std::string>{"TrackConfigLoaded embedded"}));
  EXPECT_TRUE(logs().Contains("Config loaded from: embedded"));
  // A damaged cache is one error, and it is kept aside so the next start is clean.
  EXPECT_EQ(logs().ErrorCount(), c.text ? 1 : 0) << ::testing::PrintToString(logs().Messages());
  EXPECT_EQ(LogsStartingWith("AppConfig: Failed to initialize AppConfig with error: ").size(),
            c.text ? 1u : 0u);
  // The damaged file is moved, not copied. If it stayed in place, the next start would read it and
  // fail again.
  EXPECT_FALSE(files::Exists(Cache()));
  EXPECT_EQ(files::ReadFile(Cache() + ".corrupt"),
            c.text ? std::optional<std::string>(c.text) : std::nullopt);
  FlushFiles();
  EXPECT_FALSE(files::Exists(Xml())) << "the packaged copy is not cached";
  // Longer than the thirty seconds after which a failed round is repeated.
  StepSeconds(40, 0.25f);
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED) << "no retry follows";
}

// Damage is tried at different depths: JSON that breaks off, valid JSON whose info is an array
// instead of an object, text that is no JSON, and a file without a byte.
INSTANTIATE_TEST_SUITE_P(Cache, AppConfigPackagedTest,
                         ::testing::Values(CacheCase{"Missing", nullptr},
                                           CacheCase{"Cut", "{\"info\":{\"country\":"},
                                           CacheCase{"WrongType", "{\"info\":[]}"},
                                           CacheCase{"NotJson", "\x1f\x8b garbage"},
                                           CacheCase{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppConfigTest, AfterADamagedCacheWasKeptAsideTheNextStartLogsNoError) {
  ASSERT_TRUE(files::CreateDirectories(Application::persistentDataPath()));
  ASSERT_TRUE(files::WriteFileAtomic(Cache(), "{\"info\":"));
  // An older file already holds the name, so keeping the new one aside has to replace it.
  ASSERT_TRUE(files::WriteFileAtomic(Cache() + ".corrupt", "older"));
  UsePackagedDemoCopy();
  server.Stop();
  Start();
  FinishRequest();
  FinishRequest();
  ASSERT_TRUE(AppConfig::using_embedded_config());
  EXPECT_EQ(logs().ErrorCount(), 1) << ::testing::PrintToString(logs().Messages());
  EXPECT_EQ(files::ReadFile(Cache() + ".corrupt"), "{\"info\":") << "the newest one is kept";

  // The next start of the app, on the same folder.
  tw().Restart();
  // The restart emptied the scene and the static state, so the hosts, components and hooks are set
  // up anew. The data folder keeps its files.
  Prepare();
  UsePackagedDemoCopy();
  trace.clear();
  Start();
  FinishRequest();
  FinishRequest();
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_TRUE(AppConfig::using_embedded_config());
  // Counts this run alone: the error of the first start went with the restart.
  EXPECT_EQ(logs().ErrorCount(), 0) << ::testing::PrintToString(logs().Messages());
}

// A 200 answer whose text is JSON but not a configuration.
class AppConfigNotAConfigurationTest : public AppConfigTest,
                                       public ::testing::WithParamInterface<const char*> {};

TEST_P(AppConfigNotAConfigurationTest, IsAFailedDownloadThatNeverReplacesTheCache) {
  ASSERT_TRUE(files::CreateDirectories(Application::persistentDataPath()));
  ASSERT_TRUE(files::WriteFileAtomic(Cache(), Config("IT")));
  server.SetRoute("GET", Primary(), ScriptedResponse::Text(200, GetParam(), "application/json"));
  server.SetRoute("GET", Fallback(), ScriptedResponse::Text(200, GetParam(), "application/json"));
  Start();
  FinishRequest();
  // A status of 200 does not settle it. The content is checked before the server counts as having
  // answered.
  EXPECT_EQ(AppConfig::url_index, 1) << "the fallback server is asked next";
  FinishRequest();

  EXPECT_EQ(server.RequestCount(), 2u);
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_EQ(AppConfig::info->country, "IT");
  EXPECT_EQ(trace, (std::vector<std::string>{"TrackConfigLoaded cached"}));
  // Once for each server.
  EXPECT_EQ(LogsStartingWith("AppConfig: The downloaded text has no info record").size(), 2u);
  // A useless download is expected in practice and is not logged as an error, unlike a damaged
  // cache file.
  EXPECT_EQ(logs().ErrorCount(), 0) << ::testing::PrintToString(logs().Messages());
  FlushFiles();
  EXPECT_EQ(files::ReadFile(Cache()), Config("IT"));
  EXPECT_FALSE(files::Exists(Xml()));
}

std::string BodyName(const ::testing::TestParamInfo<const char*>& info) {
  // The names are matched to the bodies by position. A body added to the list below needs its name
  // at the same place here, or the index runs past the array.
  static const char* const kNames[] = {"Empty", "ErrorObject", "NullInfo", "EmptyInfo",
                                       "InfoWithoutBundleId"};
  return kNames[info.index];
}

// The bodies come step by step closer to a configuration. The last has an info record and settings
// and still fails, because the bundle id is missing.
INSTANTIATE_TEST_SUITE_P(Bodies, AppConfigNotAConfigurationTest,
                         ::testing::Values("{}", R"({"error":"no such app"})", R"({"info":null})",
                                           R"({"info":{}})",
                                           R"({"info":{"title":"x"},"settings":{}})"),
                         BodyName);

TEST_F(AppConfigTest, ADownloadedInfoRecordWithABundleIdIsEnoughAndTheFallbackMayGiveIt) {
  // The smallest text that passes the check on downloads: it has no settings and no country.
  const std::string minimal = R"({"info":{"bundle_id":"com.wimo.demo"}})";
  server.SetRoute("GET", Primary(), ScriptedResponse::Text(200, "{}"));
  server.SetRoute("GET", Fallback(), ScriptedResponse::Text(200, minimal));
  Start();
  FinishRequest();
  FinishRequest();

  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_EQ(AppConfig::info->bundle_id, "com.wimo.demo");
  const std::string url = server.Url(Fallback()) + kQuery;
  EXPECT_EQ(trace, (std::vector<std::string>{"TrackConfigLoaded " + url}));
  FlushFiles();
  // The refused "{}" of the primary left nothing behind; the cache holds the fallback's text.
  EXPECT_EQ(files::ReadFile(Cache()), minimal);
}

TEST_F(AppConfigTest, CachedAndPackagedCopiesWithoutAnInfoRecordStillApply) {
  ASSERT_TRUE(files::CreateDirectories(Application::persistentDataPath()));
  // As a download this text would be refused for its missing info record. That check does not
  // apply to copies already on the device.
  ASSERT_TRUE(files::WriteFileAtomic(Cache(), R"({"settings":{"rewarded_ads_enabled":true}})"));
  server.Stop();
  Start();
  FinishRequest();
  FinishRequest();
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_TRUE(AppConfig::settings->rewarded_ads_enabled);
  EXPECT_EQ(trace, (std::vector<std::string>{"TrackConfigLoaded cached"}));

  // Starts the loading over without restarting the app, so the scene's components from Prepare()
  // remain in use.
  AppConfig::Reset();
  // The cache is tried before the packaged copy, so it has to go for the second half to reach the
  // latter.
  ASSERT_TRUE(files::Remove(Cache()));
  // The packaged copy is looked up by platform name under the asset root, here the test's own
  // folder.
  ASSERT_TRUE(files::CreateDirectories(files::Join(assets.path(), "resources")));
  ASSERT_TRUE(files::WriteFileAtomic(
      files::Join(assets.path(), "resources/app_config.android.json"), "{}"));
  trace.clear();
  Start();
  FinishRequest();
  FinishRequest();
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_TRUE(AppConfig::using_embedded_config());
  EXPECT_EQ(trace, (std::vector<std::string>{"TrackConfigLoaded embedded"}));
}

TEST_F(AppConfigTest, AnErrorReplyWithAJsonBodyIsNeitherCachedNorApplied) {
  ASSERT_TRUE(files::CreateDirectories(Application::persistentDataPath()));
  ASSERT_TRUE(files::WriteFileAtomic(Cache(), Config("IT")));
  // The body is a complete configuration that would pass the other checks, so the status 503 is
  // the one reason to refuse it. Its country ZZ would show up if it were applied.
  server.SetRoute("GET", Primary(), ScriptedResponse::Text(503, Config("ZZ"), "application/json"));
  server.SetRoute("GET", Fallback(), ScriptedResponse::Text(404, "{\"error\":\"no such app\"}"));
  Start();
  FinishRequest();
  FinishRequest();

  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_EQ(AppConfig::info->country, "IT") << "the good cache, not the error body";
  EXPECT_TRUE(logs().Contains("AppConfig: Request failed: HTTP 503"));
  EXPECT_TRUE(logs().Contains("AppConfig: Request failed: HTTP 404"));
  FlushFiles();
  EXPECT_EQ(files::ReadFile(Cache()), Config("IT"));
  EXPECT_FALSE(files::Exists(Xml()));
}

TEST_F(AppConfigTest, AnHtmlPageServedAsSuccessIsRefusedWithAReason) {
  ASSERT_TRUE(files::CreateDirectories(Application::persistentDataPath()));
  ASSERT_TRUE(files::WriteFileAtomic(Cache(), Config("IT")));
  // A captive portal or proxy answering 200 with its own page.
  const std::string page =
      "<!DOCTYPE html>\n<html><head><title>Sign in to the network</title>"
      "</head><body>...</body></html>";
  server.SetRoute("GET", Primary(), ScriptedResponse::Text(200, page, "text/html"));
  server.SetRoute("GET", Fallback(), ScriptedResponse::Text(200, "", "text/html"));
  Start();
  FinishRequest();
  FinishRequest();

  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_EQ(AppConfig::info->country, "IT");
  // The log quotes the first 48 characters, puts a blank in place of the line break and ends with
  // dots, which keeps a long page on one short line.
  EXPECT_TRUE(
      logs().Contains("AppConfig: Refused a config that is not a JSON object: "
                      "\"<!DOCTYPE html> <html><head><title>Sign in to th...\""));
  // An empty body has nothing to quote, so the message says so in words.
  EXPECT_TRUE(
      logs().Contains("AppConfig: Refused a config that is not a JSON object: an empty text"));
  FlushFiles();
  EXPECT_EQ(files::ReadFile(Cache()), Config("IT"));
  EXPECT_FALSE(files::Exists(Xml()));
}

TEST_F(AppConfigTest, TruncatedBodiesNeverReplaceAGoodCache) {
  ASSERT_TRUE(files::CreateDirectories(Application::persistentDataPath()));
  ASSERT_TRUE(files::WriteFileAtomic(Cache(), Config("IT")));
  const std::string whole = Config("ZZ");
  // The connection drops mid-body; the other server sends a cut text as a success.
  server.SetRoute("GET", Primary(), ScriptedResponse::Dropped(whole));
  // Half of the text arrives as a complete answer with status 200, so the transfer looks fine and
  // the cut is found when the text is parsed.
  server.SetRoute("GET", Fallback(),
                  ScriptedResponse::Text(200, whole.substr(0, whole.size() / 2)));
  Start();
  FinishRequest();
  // The frame that read the dropped transfer has already pointed the loader at the other server.
  EXPECT_EQ(AppConfig::config_loader.url(), server.Url(Fallback()) + kQuery);
  FinishRequest();

  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_EQ(AppConfig::info->country, "IT");
  // The same message as for a damaged cache, here caused by the half text of the fallback.
  EXPECT_TRUE(logs().Contains("AppConfig: Failed to initialize AppConfig with error: "));
  EXPECT_EQ(trace, (std::vector<std::string>{"TrackConfigLoaded cached"}));
  FlushFiles();
  EXPECT_EQ(files::ReadFile(Cache()), Config("IT"));
  EXPECT_FALSE(files::Exists(Xml()));
}

TEST_F(AppConfigTest, WhenEverythingFailsANewRoundStartsWithThePrimaryThirtySecondsLater) {
  Start();  // no routes: both servers answer 404, no cache, no packaged copy
  FinishRequest();
  FinishRequest();
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_FAILED);
  // Set back to the primary as the round fails, so the next round asks both servers in the usual
  // order.
  EXPECT_EQ(AppConfig::url_index, 0);
  EXPECT_FALSE(AppConfig::settings);
  EXPECT_EQ(server.RequestCount(), 2u);

  // The route is added after the failure, so the next round can succeed where the first could not.
  server.SetRoute("GET", Primary(), ScriptedResponse::Text(200, Config("DE")));
  StepSeconds(29.5f);
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_FAILED);
  EXPECT_EQ(server.RequestCount(), 2u);
  // Brings the wait to 30.1 seconds, just past the limit.
  StepSeconds(0.6f);
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADING);
  FinishRequest();

  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_EQ(AppConfig::info->country, "DE");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].path, Primary());
  // LOADING is reported for the retry but not for the first round, so a listener should not count
  // on seeing it before the first result.
  EXPECT_EQ(states, (std::vector<int>{AppConfig::STATE_FAILED, AppConfig::STATE_LOADING,
                                      AppConfig::STATE_LOADED}));
  EXPECT_EQ(LogsStartingWith("Loading config: ").size(), 3u);
}

TEST_F(AppConfigTest, NoNetworkReachabilityCountsAsAFailureOfEachServer) {
  // If a request went out after all, it would hang and the two steps below could not reach the
  // loaded state.
  server.SetRoute("GET", Primary(), ScriptedResponse::Never());
  server.SetRoute("GET", Fallback(), ScriptedResponse::Never());
  UsePackagedDemoCopy();
  Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Start();
  // One frame for each server is enough. There is no transfer to wait for, so FinishRequest() is
  // not used.
  Step(2);
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  EXPECT_TRUE(AppConfig::using_embedded_config());
  // The attempts are logged before they fail, so both servers appear although neither can be
  // reached.
  EXPECT_EQ(LogsStartingWith("Loading config: ").size(), 2u);
}

TEST_F(AppConfigTest, OneApplicationRunsItsStepsInOrder) {
  server.SetRoute("GET", Primary(), ScriptedResponse::Text(200, Config("DE")));
  // Log messages and events go into one list, which is what makes their order relative to each
  // other testable.
  engine::Subscription log = Application::logMessageReceived.Subscribe(
      [this](const std::string& m, const std::string&, engine::LogType) { trace.push_back(m); });
  engine::Subscription ab = ABTesting::OnStateChanged.Subscribe(
      [this](int s) { trace.push_back("ABTesting.OnStateChanged " + std::to_string(s)); });
  engine::Subscription applied = AppConfig::OnConfigInitialized.Subscribe([this] {
    trace.push_back("OnConfigInitialized");
    // The records, the A/B test and the privacy flags are ready for the listeners.
    EXPECT_EQ(AppConfig::info->country, "DE");
    EXPECT_EQ(ABTesting::state(), ABTesting::STATE_ENABLED);
    EXPECT_TRUE(WimoWORKS::PrivacySettings::privacySettingsInitialized);
    // The state turns to loaded after the listeners have run. Code called from here must not wait
    // for it or test for it.
    EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADING);
  });
  engine::Subscription changed = AppConfig::OnStateChanged.Subscribe(
      [this](int s) { trace.push_back("AppConfig.OnStateChanged " + std::to_string(s)); });
  Start();
  ASSERT_TRUE(AppConfig::config_loader.Wait(10));
  // Cleared between the end of the transfer and the frame that reads it, so the list holds the
  // steps of this one application and none from the start-up.
  trace.clear();
  Step();
  // Ends the recording, so messages logged after the step cannot enter the comparison.
  log.Reset();

  const std::string url = server.Url(Primary()) + kQuery;
  // The A/B choice comes before the listeners because they may read it. The state change follows
  // once the settings are logged, and the source is logged and tracked last.
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "ABTesting.OnStateChanged 2",
                       "ABTesting selected test: 5, variant: 9",
                       "OnConfigInitialized",
                       "Config loaded: com.wimo.demo",
                       "App config rewarded_ads_enabled: True",
                       "App config interstitial_ads_enabled: False",
                       "AppConfig.OnStateChanged 1",
                       "Config loaded from: " + url,
                       "TrackConfigLoaded " + url,
                   }));
}

TEST_F(AppConfigTest, AThrowingConfigListenerIsLoggedAndTheApplicationCompletes) {
  server.SetRoute("GET", Primary(), ScriptedResponse::Text(200, Config("DE")));
  bool later_listener_ran = false;
  engine::Subscription thrower =
      AppConfig::OnConfigInitialized.Subscribe([] { throw std::runtime_error("listener broke"); });
  // Subscribed after the throwing one, so it runs just when the exception is caught for each
  // handler and not around all of them.
  engine::Subscription later =
      AppConfig::OnConfigInitialized.Subscribe([&] { later_listener_ran = true; });
  Start();
  FinishRequest();

  EXPECT_TRUE(later_listener_ran);
  EXPECT_TRUE(logs().Contains("AppConfig: An OnConfigInitialized handler failed: listener broke"));
  EXPECT_EQ(AppConfig::state(), AppConfig::STATE_LOADED);
  // The flag is cleared although a handler threw; left set, it would report an application still
  // in progress.
  EXPECT_FALSE(AppConfig::initializing_app_config_data());
  // This line is logged after the listeners, so it shows that the remaining steps were carried
  // out.
  EXPECT_TRUE(logs().Contains("Config loaded: com.wimo.demo"));
}

}  // namespace
