// The general self-tests and the package self-tests against the state they read.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/java/java_registry.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene_manager.h"
#include "engine/sdk/firebase_analytics/firebase_analytics.h"
#include "engine/standins/firebase_analytics/firebase_analytics_stand_in.h"
#include "engine/standins/singular/singular_stand_in.h"
#include "engine/standins/wimo_ads/wimo_ads_library.h"
#include "engine/standins/wimo_tools/wimo_tools_library.h"
#include "engine/testing/test_world.h"
#include "kit/ads/ad_data.h"
#include "kit/ads/ad_services.h"
#include "kit/analytics/firebase_wrapper.h"
#include "kit/analytics/singular_wrapper.h"
#include "kit/console/tabs/integration_tests/ad_services_integration_test.h"
#include "kit/console/tabs/integration_tests/advertising_id_integration_test.h"
#include "kit/console/tabs/integration_tests/android_api_level_test.h"
#include "kit/console/tabs/integration_tests/compliant_integration_test.h"
#include "kit/console/tabs/integration_tests/default_packages_integration_test.h"
#include "kit/console/tabs/integration_tests/dummy_test.h"
#include "kit/console/tabs/integration_tests/firebase_analytics_test.h"
#include "kit/console/tabs/integration_tests/iron_source_test.h"
#include "kit/console/tabs/integration_tests/kidoz_test.h"
#include "kit/console/tabs/integration_tests/singular_test.h"
#include "kit/console/tabs/integration_tests/super_awesome_test.h"
#include "kit/console/tabs/integration_tests/wimo_ads_test.h"
#include "kit/console/tabs/integration_tests/wimo_pulse_test.h"
#include "kit/console/tabs/integration_tests/wimo_works_intro_test.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/class_lookup.h"
#include "kit/foundation/tools/wimo_tools.h"
#include "kit/startup/kit_startup.h"
#include "kit/tests/support/scripted_ad_service.h"

namespace {

using Result = WimoWORKS::IntegrationTestResult::Result;
using WimoWORKS::AdServices;
using WimoWORKS::AppConfig;
using WimoWORKS::IntegrationTest;
using WimoWORKS::IntegrationTestDataRoot;
using WimoWORKS::IntegrationTestReport;
using WimoWORKS::IntegrationTestResult;

// The two parts of a package row that the cases vary. The row built from it has one more field
// between them, which Rows leaves as an empty string.
struct Row {
  const char* argument;
  bool enabled;
};

// Order and repeated arguments are kept as given. That matters to the callers: the compliance and
// advertising ID checks go by the first row of an argument, while the default packages check
// accepts a later enabled one. An empty list gives a root without rows.
IntegrationTestDataRoot Rows(const std::vector<Row>& rows) {
  IntegrationTestDataRoot root;
  for (const Row& r : rows) root.data.push_back({r.argument, "", r.enabled});
  return root;
}

// Drops the results and keeps the order, so the header's text stays at index 0 and a caller has to
// take it off before comparing the remaining lines.
std::vector<std::string> Texts(const IntegrationTestReport& report) {
  std::vector<std::string> out;
  for (const auto& l : report) out.push_back(l.text);
  return out;
}

// Searching backwards from position 0 can only match at the very start of the text, which makes
// rfind a prefix test. The first fitting line wins, and null means none fits. The pointer leads
// into the given report, so it must not be used after that report is gone.
const IntegrationTestResult* Find(const IntegrationTestReport& report, const std::string& prefix) {
  for (const auto& l : report)
    if (l.text.rfind(prefix, 0) == 0) return &l;
  return nullptr;
}

// Helpers that put the static AppConfig and AdServices into a known state. The self-tests take no
// configuration as an argument; they read those statics, so a test has to set them up before it
// runs a check.
class SelfTestsTest : public engine::testing::EngineTest {
 protected:
  // An applied configuration with these ad networks and placements.
  static void ApplyConfig(std::vector<WimoWORKS::AppConfigAdNetwork> networks,
                          std::vector<WimoWORKS::AppConfigLocation> ads = {}) {
    // A default info is enough for these tests. Both lists are replaced as well, so a call that
    // leaves out the placements also empties those of an earlier call.
    AppConfig::info.emplace();
    AppConfig::ad_networks = std::move(networks);
    AppConfig::ads = std::move(ads);
  }
  // The keys go in as the three kids keys, then the three no_comp keys. {"", "x", "y", "nc"}
  // therefore leaves key1 empty, sets key2 to x, key3 to y and key1_no_comp to nc, with the last
  // two empty.
  static WimoWORKS::AppConfigAdNetwork Network(int id, std::vector<std::string> keys) {
    // Pads a short list with empty strings so that indexes 0 to 5 below exist; a seventh key would
    // be cut off.
    keys.resize(6);
    WimoWORKS::AppConfigAdNetwork n;
    n.ad_network_id = id;
    n.settings.key1 = keys[0];
    n.settings.key2 = keys[1];
    n.settings.key3 = keys[2];
    n.settings.key1_no_comp = keys[3];
    n.settings.key2_no_comp = keys[4];
    n.settings.key3_no_comp = keys[5];
    return n;
  }
  // A bound ad of an adapter of the network in the given state.
  std::shared_ptr<WimoWORKS::testing::ScriptedAdService> BindAd(int network_id, int adapter_state) {
    // The id is given to both the adapter and the ad below, so the two agree on the network.
    auto adapter = WimoWORKS::AdService::Create<WimoWORKS::testing::ScriptedAdService>(network_id);
    adapter->state = adapter_state;
    auto ad = std::make_shared<WimoWORKS::AdData>(network_id, "k", "k", "interstitial",
                                                  std::weak_ptr<WimoWORKS::AdLocation>());
    // The ad gets a plain pointer and does not own the adapter, which is why the adapter is also
    // stored in adapters_ before this method returns.
    ad->ad_service = adapter.get();
    AdServices::unique_ads.push_back(ad);
    adapters_.push_back(adapter);
    return adapter;
  }
  // Keeps the bound adapters alive for as long as the fixture, even when a test ignores what
  // BindAd returns.
  std::vector<std::shared_ptr<WimoWORKS::testing::ScriptedAdService>> adapters_;
};

// --- compliance ---------------------------------------------------------------

TEST_F(SelfTestsTest, ComplianceChecksTheNetworksAgainstTheAccountAndPlatform) {
  // violations holds the lines expected below the header, in report order; an empty list means
  // that the test passes.
  struct Case {
    const char* label;
    int account;
    const char* platform;
    std::vector<Row> rows;
    std::vector<std::string> violations;
  };
  // The rules are tried from both sides. Pangle fails on account 0 for Android but passes there
  // for iOS, passes on account 3 and fails on account 1 even for iOS. A disabled mediation row
  // silences the network rows, as with inMobi, but not the consent row, which is judged by itself.
  const std::vector<Case> cases = {
      {"pangle on account 0, Android",
       0,
       "Android",
       {{"ironsource_mediation", true}, {"ironsource_mediation_pangle", true}},
       {"Make sure IS Pangle is only allowed on Velmora games and WimoWORKS games for iOS"}},
      {"pangle on account 3",
       3,
       "Android",
       {{"ironsource_mediation", true}, {"ironsource_mediation_pangle", true}},
       {}},
      {"pangle on account 0, iOS",
       0,
       "IPhonePlayer",
       {{"ironsource_mediation", true}, {"ironsource_mediation_pangle", true}},
       {}},
      {"pangle on account 1, iOS",
       1,
       "IPhonePlayer",
       {{"ironsource_mediation", true}, {"ironsource_mediation_pangle", true}},
       {"Make sure IS Pangle is only allowed on Velmora games and WimoWORKS games for iOS"}},
      {"every network on account 0",
       0,
       "Android",
       {{"ironsource_mediation", true},
        {"ironsource_mediation_inmobi", true},
        {"ironsource_mediation_facebook", true},
        {"ironsource_mediation_applovin", true}},
       {"IS inMobi is only allowed on non WimoWORKS",
        "Make sure IS Facebook is only enabled on Velmora games",
        "Make sure IS AppLovin is only enabled on Velmora games"}},
      {"inmobi on account 2",
       2,
       "Android",
       {{"ironsource_mediation", true}, {"ironsource_mediation_inmobi", true}},
       {}},
      {"networks without the mediation package",
       0,
       "Android",
       {{"ironsource_mediation", false}, {"ironsource_mediation_inmobi", true}},
       {}},
      {"consent on account 0 without mediation",
       0,
       "Android",
       {{"ironsource_mediation", false}, {"sfbx_consent", true}},
       {"SFBX Consent should not be added to WimoWORKS games"}},
      {"consent on account 3", 3, "Android", {{"sfbx_consent", true}}, {}},
      {"first row decides: consent off then on",
       0,
       "Android",
       {{"sfbx_consent", false}, {"sfbx_consent", true}},
       {}},
  };
  for (const Case& c : cases) {
    // Account and platform are static, so both are set in each round before the run; otherwise a
    // case would be judged by the values of the one before it.
    AppConfig::SetAccount(c.account);
    engine::Application::SetPlatform(c.platform);
    WimoWORKS::CompliantIntegrationTest test;
    test.integration_data = Rows(c.rows);
    const IntegrationTestReport report = test.TestIntegration();
    // The expected header follows from the list alone: one violation is enough to turn it red, and
    // there is no yellow outcome in this table.
    const bool passed = c.violations.empty();
    EXPECT_EQ(report[0],
              (IntegrationTestResult{passed ? "Compliant test passed" : "Compliant test failed",
                                     passed ? Result::Succeeded : Result::Failed}))
        << c.label;
    std::vector<std::string> lines = Texts(report);
    // The header was compared above. Without it the remaining texts line up one to one with the
    // violations, so an extra, missing or reordered line fails the comparison.
    lines.erase(lines.begin());
    EXPECT_EQ(lines, c.violations) << c.label;
    for (size_t i = 1; i < report.size(); ++i) EXPECT_EQ(report[i].result, Result::Failed);
  }
}

// --- default packages -----------------------------------------------------------

TEST_F(SelfTestsTest, DefaultPackagesNameTheWorstResultInTheHeader) {
  // Here the whole report is expected, header included, because the header's wording changes with
  // the worst result below it.
  struct Case {
    const char* label;
    int account;
    std::vector<Row> rows;
    IntegrationTestReport report;
  };
  // Three yellow lines give "Missing some default packages", and a single red one among them gives
  // "Missing required packages". The singular rows off and then on count as added, so here any
  // enabled row is enough. Vexa Analytics gets a line only when it has a row: the first report has
  // four lines, the third has five.
  const std::vector<Case> cases = {
      {"no analytics rows",
       0,
       {},
       {{"Missing some default packages", Result::Warning},
        {"Singular package is not added", Result::Warning},
        {"Firebase Analytics package is not added", Result::Warning},
        {"WimoPulse is not added", Result::Warning}}},
      {"all three, any row counts",
       0,
       {{"singular", false},
        {"singular", true},
        {"firebase_analytics", true},
        {"wimo_pulse", true}},
       {{"All default packages are added", Result::Succeeded},
        {"Singular package is added", Result::Succeeded},
        {"Firebase Analytics is added", Result::Succeeded},
        {"WimoPulse is added", Result::Succeeded}}},
      {"vexa analytics on another account",
       1,
       {{"vexa_analytics", true}},
       {{"Missing required packages", Result::Failed},
        {"Singular package is not added", Result::Warning},
        {"Firebase Analytics package is not added", Result::Warning},
        {"Vexa Analytics is enabled on a non-velmora account for a kids' game", Result::Failed},
        {"WimoPulse is not added", Result::Warning}}},
      {"vexa analytics on account 3",
       3,
       {{"vexa_analytics", true},
        {"singular", true},
        {"firebase_analytics", true},
        {"wimo_pulse", true}},
       {{"All default packages are added", Result::Succeeded},
        {"Singular package is added", Result::Succeeded},
        {"Firebase Analytics is added", Result::Succeeded},
        {"Vexa Analytics is added for velmora on a kids' game", Result::Succeeded},
        {"WimoPulse is added", Result::Succeeded}}},
  };
  for (const Case& c : cases) {
    AppConfig::SetAccount(c.account);
    WimoWORKS::DefaultPackagesIntegrationTest test;
    // This test brings its own name, whereas the advertising ID and API level tests are given
    // theirs by hand below.
    EXPECT_EQ(test.name, "Default Packages Test");
    test.integration_data = Rows(c.rows);
    EXPECT_EQ(test.TestIntegration(), c.report) << c.label;
  }
}

// --- ad services ----------------------------------------------------------------

TEST_F(SelfTestsTest, AdServicesWarnWhileDisabledAndFailBeforeAConfiguration) {
  // No state has been set yet, so this run meets the services in their disabled starting state.
  // The yellow line leaves the header green; the red line of the next run turns it red.
  WimoWORKS::AdServicesIntegrationTest test;
  EXPECT_EQ(test.TestIntegration(),
            (IntegrationTestReport{{"Ad Services Test", Result::Succeeded},
                                   {"Ad Services Disabled", Result::Warning}}));
  // Leaves the disabled state without a configuration being applied, which is the case that has to
  // come out red instead of yellow.
  AdServices::SetState(AdServices::STATE_LOADING_CONFIG);
  EXPECT_EQ(test.TestIntegration(),
            (IntegrationTestReport{{"Ad Services Test", Result::Failed},
                                   {"Ads not initialized disabled", Result::Failed}}));
  // Neither early answer is stored, so running the test too soon does not fix its lines for later
  // runs.
  EXPECT_FALSE(test.cachedLocationsResults);
}

TEST_F(SelfTestsTest, AdServicesCountEachPlacementOnceAndKeepTheLines) {
  // Builds a full placement for the known keywords except in_game and start. These two are left
  // out to show that a missing placement can be yellow or red depending on its keyword.
  std::vector<WimoWORKS::AppConfigLocation> ads;
  for (const auto& keyword : WimoWORKS::AdLocation::all_locations) {
    WimoWORKS::AppConfigLocation location;
    location.keyword = keyword.keyword;
    // Two ads with just the first switched on give "Total: 2 Enabled: 1", which tells the two
    // counters apart.
    location.ad.resize(2);
    location.ad[0].enabled = true;
    if (keyword.keyword != "in_game" && keyword.keyword != "start") ads.push_back(location);
  }
  // A second placement of a keyword is not counted.
  WimoWORKS::AppConfigLocation empty_start;
  empty_start.keyword = "start";
  // Going in at the front moves the full placements up by one, so ads[1] on the next line is the
  // first full one and not the empty start.
  ads.insert(ads.begin(), empty_start);
  // Copying an element of the same vector is allowed by push_back even if it has to grow. The
  // copy's ads are then cleared, so counting it in place of the first placement would show a total
  // of 0.
  ads.push_back(ads[1]);
  ads.back().ad.clear();
  // The list is passed by value, so the local ads stays intact and can be edited for the second
  // half of the test.
  ApplyConfig({}, ads);
  AdServices::SetState(AdServices::STATE_ENABLED);
  WimoWORKS::AdServicesIntegrationTest test;
  const IntegrationTestReport report = test.TestIntegration();
  // One line for each known keyword plus the header; the duplicate placement adds none. The line
  // of all_locations[i] is thus report[i + 1], which is why report[2] is compared with
  // all_locations[1] below.
  ASSERT_EQ(report.size(), WimoWORKS::AdLocation::all_locations.size() + 1);
  EXPECT_EQ(report[0].result, Result::Failed);
  // The same zero counts are red for start and yellow for in_game, so the keyword decides how
  // serious an empty placement is. It is the red one that turns the header red.
  EXPECT_EQ(*Find(report, "Total: 0 Enabled: 0, Keyword: start"),
            (IntegrationTestResult{"Total: 0 Enabled: 0, Keyword: start", Result::Failed}));
  EXPECT_EQ(*Find(report, "Total: 0 Enabled: 0, Keyword: in_game"),
            (IntegrationTestResult{"Total: 0 Enabled: 0, Keyword: in_game", Result::Warning}));
  EXPECT_EQ(report[2], (IntegrationTestResult{"Total: 2 Enabled: 1, Keyword: " +
                                                  WimoWORKS::AdLocation::all_locations[1].keyword,
                                              Result::Succeeded}));
  // Later runs repeat the first lines even when the configuration changes.
  AppConfig::ads.clear();
  // With the placements emptied a new count would show zeros throughout. An equal report proves
  // that the test object answers from the lines it stored on its first run.
  EXPECT_EQ(test.TestIntegration(), report);

  // Only missing yellow placements leave the header green.
  for (auto& location : ads)
    if (location.keyword == "start") location.ad.assign(1, {}), location.ad[0].enabled = true;
  // Takes the ads from a placement that was full before, so its zero count comes from an empty
  // entry, while in_game still has no entry at all.
  for (auto& location : ads)
    if (location.keyword == "scene_banner") location.ad.clear();
  ApplyConfig({}, ads);
  // A new object is needed, because the first one would go on repeating its stored lines and not
  // see the edited placements.
  WimoWORKS::AdServicesIntegrationTest fresh;
  const IntegrationTestReport green = fresh.TestIntegration();
  EXPECT_EQ(green[0].result, Result::Succeeded);
  EXPECT_EQ(Find(green, "Total: 0 Enabled: 0, Keyword: scene_banner")->result, Result::Warning);
}

// --- advertising ID -------------------------------------------------------------

TEST_F(SelfTestsTest, AdvertisingIdIsExpectedOnlyForTheSecondBrand) {
  // permission says whether the manifest is made to list the advertising ID permission; the rows
  // carry the separate generator setting. The two can disagree, and each has its own line in the
  // report.
  struct Case {
    int account;
    std::vector<Row> rows;
    bool permission;
    IntegrationTestReport report;
  };
  const std::string ok_setting = "Advertising ID setting is set correctly in Generator settings";
  const std::string ok_permission =
      "AD_ID permission is set correctly in Android Manifest settings";
  // Account 3 should have both the setting and the permission, and lacking either is just yellow.
  // Accounts 0 and 1 should have neither, and account 1 having both is red. The header takes the
  // worst line: in the last case one green and one yellow give yellow. The third case has the
  // setting off and then on, and the first row decides.
  const std::vector<Case> cases = {
      {0,
       {},
       false,
       {{"Advertising ID Test", Result::Succeeded},
        {ok_setting, Result::Succeeded},
        {ok_permission, Result::Succeeded}}},
      {3,
       {{"advertising_id", true}},
       true,
       {{"Advertising ID Test", Result::Succeeded},
        {ok_setting, Result::Succeeded},
        {ok_permission, Result::Succeeded}}},
      {3,
       {{"advertising_id", false}, {"advertising_id", true}},
       false,
       {{"Advertising ID Test", Result::Warning},
        {"It is recommended to enable Advertising ID in Generator settings for Velmora games",
         Result::Warning},
        {"It is recommended to add AD_ID permission in Android Manifest for Velmora games",
         Result::Warning}}},
      {1,
       {{"advertising_id", true}},
       true,
       {{"Advertising ID Test", Result::Failed},
        {"Advertising ID setting should be disabled in Generator settings", Result::Failed},
        {"AD_ID permission should not be present in Android Manifest", Result::Failed}}},
      {3,
       {{"advertising_id", true}},
       false,
       {{"Advertising ID Test", Result::Warning},
        {ok_setting, Result::Succeeded},
        {"It is recommended to add AD_ID permission in Android Manifest for Velmora games",
         Result::Warning}}},
  };
  for (const Case& c : cases) {
    // Each round registers its own library and creates its own WimoTools object, so the world is
    // restarted first to keep them from adding up across the cases.
    engine::testing::EngineTest::tw().Restart();
    engine::standins::WimoToolsLibrary::Options options;
    if (c.permission)
      options.package_data = {WimoWORKS::AdvertisingIDIntegrationTest::AD_ID_PERMISSION};
    // Registered before the component is added and the frame is stepped, so the library is there
    // when the tools first look for it. The handle is kept until the end of the round.
    auto library = engine::standins::WimoToolsLibrary::Register(options);
    engine::SceneObject::Create("WimoTools")->AddComponent<WimoWORKS::WimoTools>();
    Step();
    AppConfig::SetAccount(c.account);
    WimoWORKS::AdvertisingIDIntegrationTest test;
    // The name becomes the text of the report's header, so the expected reports rely on it.
    test.name = "Advertising ID Test";
    test.integration_data = Rows(c.rows);
    EXPECT_EQ(test.TestIntegration(), c.report) << c.account << " " << c.permission;
  }
}

TEST_F(SelfTestsTest, AdvertisingIdPermissionReadsAsAbsentWithoutTheTools) {
  // No library and no tools object exist here. The permission line comes last in the report, so
  // back() picks it out whatever the setting line says.
  AppConfig::SetAccount(3);
  WimoWORKS::AdvertisingIDIntegrationTest test;
  test.integration_data = Rows({{"advertising_id", true}});
  EXPECT_EQ(test.TestIntegration().back().result, Result::Warning);
  // The same absent permission is now the wanted state, so the line turns green. The lookup itself
  // does not raise or fail in either case.
  AppConfig::SetAccount(0);
  test.integration_data = Rows({});
  EXPECT_EQ(test.TestIntegration().back().result, Result::Succeeded);
}

// --- API level and the dummy test ---------------------------------------------------

TEST_F(SelfTestsTest, TheApiLevelReportIsOneLine) {
  // The name is set but must not show up: unlike the other reports this one has no header, and the
  // level line stands alone.
  WimoWORKS::AndroidApiLevelTest test;
  test.name = "Android API Level Test";
  EXPECT_EQ(test.TestIntegration(),
            (IntegrationTestReport{{"Android API Level 35", Result::Succeeded}}));
}

TEST_F(SelfTestsTest, TheDummyTestRaisesThenFailsThenPassesOnGameTime) {
  // The flags can be read before any run of this test, as the next expectation shows.
  WimoWORKS::DummyTest test;
  EXPECT_EQ(test.GetScriptingSymbolsResults(),
            (IntegrationTestReport{{"GEN_DEBUG", Result::Succeeded}}));
  // The steps add up on one clock: this run is at 5 s, the next at 15 s and the last at 35 s, each
  // within a different phase of the test.
  StepSeconds(5);
  try {
    test.TestIntegration();
    // Reached only when nothing was raised. A try block is used so that the message can be
    // compared as well, which EXPECT_THROW does not do.
    ADD_FAILURE() << "no failure raised at 5 s";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Test exception");
  }
  StepSeconds(10);
  IntegrationTestReport report = test.TestIntegration();
  // In this phase the failure is reported as a result and no longer raised, so the header and the
  // last line can be read.
  EXPECT_EQ(report[0], (IntegrationTestResult{"Dummy Test", Result::Failed}));
  EXPECT_EQ(report.back(),
            (IntegrationTestResult{"Packages were not initialised", Result::Failed}));
  StepSeconds(20);
  report = test.TestIntegration();
  // The full shape of a report: the header, then packages, flags, configs and start-up in that
  // order. Entries of network_ids are joined to the configs line after "Info:", one per text line.
  EXPECT_EQ(report,
            (IntegrationTestReport{{"Dummy Test", Result::Succeeded},
                                   {"Packages were added", Result::Succeeded},
                                   {"Scripting symbols were added", Result::Succeeded},
                                   {"Configs were loaded\nInfo:\nDEBUG KEY!", Result::Succeeded},
                                   {"Packages were initialised", Result::Succeeded}}));
}

TEST_F(SelfTestsTest, TheDummyTestFollowsTheGameSpeed) {
  // Unscaled, 7 s would fall short of the 15 s at which the test above still fails, so a pass here
  // can only come from the scaled clock.
  engine::Time::SetTimeScale(4);
  StepSeconds(7);  // 28 s of game time
  // Created after the time has passed and green at once, so the phase depends on the game clock
  // and not on the age of the test object.
  WimoWORKS::DummyTest test;
  EXPECT_EQ(test.TestIntegration()[0].result, Result::Succeeded);
  // The scale is global to the engine, so it is put back to normal before the test ends.
  engine::Time::SetTimeScale(1);
}

// --- package self-tests ---------------------------------------------------------------

TEST_F(SelfTestsTest, ClassChecksFollowTheSdkSlotsAndTheJavaClasses) {
  // Once this has run, ironSource already passes, while the others still need an SDK, a Java class
  // or further entries. The five objects below are asked repeatedly, which also shows that an
  // earlier answer is not kept.
  WimoWORKS::KitStartup::RegisterIntegrationTests();
  WimoWORKS::FirebaseAnalyticsTest firebase;
  WimoWORKS::SingularTest singular;
  WimoWORKS::WimoAdsTest wimo_ads;
  WimoWORKS::IronSourceTest iron_source;
  WimoWORKS::KidozTest kidoz;
  // Nothing installed: only the kit's own classes.
  EXPECT_EQ(firebase.CheckIfPackagesWereAdded(), Result::Failed);
  EXPECT_EQ(singular.CheckIfPackagesWereAdded(), Result::Failed);
  EXPECT_EQ(wimo_ads.CheckIfPackagesWereAdded(), Result::Failed);
  EXPECT_EQ(iron_source.CheckIfPackagesWereAdded(), Result::Succeeded);
  EXPECT_EQ(kidoz.CheckIfPackagesWereAdded(), Result::Failed);

  engine::standins::FirebaseAnalyticsStandIn::Install();
  // For Singular it is an object in the scene that counts, so the component is added to one, and
  // destroying that object below makes the check fail again.
  auto* sdk =
      engine::SceneObject::Create("SingularSDK")->AddComponent<engine::standins::SingularStandIn>();
  auto library = engine::standins::WimoAdsLibrary::Register();
  EXPECT_EQ(firebase.CheckIfPackagesWereAdded(), Result::Succeeded);
  EXPECT_EQ(singular.CheckIfPackagesWereAdded(), Result::Succeeded);
  EXPECT_EQ(wimo_ads.CheckIfPackagesWereAdded(), Result::Succeeded);

  // An emptied slot, a gone SDK object, an unregistered Java class.
  engine::sdk::firebase::FirebaseAnalytics::Install(nullptr);
  // Destroys the object at once. No frame is stepped before the checks that follow, so a removal
  // put off to the end of the frame would come too late.
  engine::DestroyImmediate(sdk->gameObject());
  engine::JavaRegistry::Unregister(engine::standins::WimoAdsLibrary::BRIDGE_CLASS);
  EXPECT_EQ(firebase.CheckIfPackagesWereAdded(), Result::Failed);
  EXPECT_EQ(singular.CheckIfPackagesWereAdded(), Result::Failed);
  EXPECT_EQ(wimo_ads.CheckIfPackagesWereAdded(), Result::Failed);

  // A missing ironSource adapter is also named in the log.
  WimoWORKS::ClassLookup::Unregister("WimoWORKS.IronSourceWrapper");
  // Removing the adapter's entry is enough to turn the result, so the earlier pass rested on that
  // name and not on an installed SDK.
  EXPECT_EQ(iron_source.CheckIfPackagesWereAdded(), Result::Failed);
  EXPECT_TRUE(logs().Contains("WimoWORKS.IronSourceWrapper"));
  // Kidoz is present once its adapter and SDK entry are entered.
  WimoWORKS::ClassLookup::Register("WimoWORKS.KidozWrapper");
  WimoWORKS::ClassLookup::Register("KidozSDK.Kidoz");
  EXPECT_EQ(kidoz.CheckIfPackagesWereAdded(), Result::Succeeded);
}

TEST_F(SelfTestsTest, AnAdNetworkHasStartedOnlyWithAnEnabledAdapterOfItsId) {
  WimoWORKS::WimoAdsTest test;
  // With the services not enabled the answer is yellow before any adapter matters; once they are
  // enabled, a missing adapter is red.
  EXPECT_EQ(test.CheckIfPackagesInitialised(), Result::Warning);
  AdServices::SetState(AdServices::STATE_ENABLED);
  EXPECT_EQ(test.CheckIfPackagesInitialised(), Result::Failed);  // no bound ad
  // An enabled adapter of another network must not help. It stays bound, and is the reason why the
  // Kidoz check below passes.
  BindAd(WimoWORKS::AdService::SERVICE_KIDOZ, WimoWORKS::AdService::STATE_ENABLED);
  auto own = BindAd(WimoWORKS::AdService::SERVICE_WIMOADS, WimoWORKS::AdService::STATE_SHOWING_AD);
  EXPECT_EQ(test.CheckIfPackagesInitialised(), Result::Failed);  // busy showing
  // The returned pointer shares the very adapter that the bound ad refers to, so changing its
  // state here is seen by the next check without binding again.
  own->state = WimoWORKS::AdService::STATE_ENABLED;
  EXPECT_EQ(test.CheckIfPackagesInitialised(), Result::Succeeded);
  EXPECT_EQ(WimoWORKS::KidozTest().CheckIfPackagesInitialised(), Result::Succeeded);
  EXPECT_EQ(WimoWORKS::SuperAwesomeTest().CheckIfPackagesInitialised(), Result::Failed);
  // The list is static and its ads hold plain pointers to adapters that the fixture owns, so it is
  // emptied before those adapters go.
  AdServices::unique_ads.clear();
}

TEST_F(SelfTestsTest, ADisabledAdNetworkTurnsYellowEvenWhenItsClassIsMissing) {
  WimoWORKS::KidozTest test;
  // 4 is the network id that the Kidoz check looks for. The services stay disabled, and no class
  // has been registered in this test.
  ApplyConfig({Network(4, {"kid"})});
  const IntegrationTestReport report = test.TestIntegration();
  // The header does not simply take the worst line here: the packages line is red, yet the
  // disabled services turn the header yellow.
  EXPECT_EQ(report[0], (IntegrationTestResult{"Kidoz", Result::Warning}));
  EXPECT_EQ(report[1], (IntegrationTestResult{"Packages were not added", Result::Failed}));
  EXPECT_EQ(report.back(), (IntegrationTestResult{"Ad services disabled", Result::Warning}));
}

TEST_F(SelfTestsTest, KidozAndSuperAwesomeTakeTheFirstNetworkWithAFirstKey) {
  // info is what the check should leave in network_ids, in order; it stays empty when no first key
  // is found.
  struct Case {
    const char* label;
    std::vector<WimoWORKS::AppConfigAdNetwork> networks;
    Result result;
    std::vector<std::string> info;
  };
  // Kidoz reads network 4 and SuperAwesome network 3 by the same rules. The table is built inside
  // the loop because the id is part of its networks.
  for (int id : {4, 3}) {
    // Just key1 and key1_no_comp count. {"", "x", "y", "nc"} passes and shows nc, while filled
    // second and third keys alone fail. In the last case 99 is skipped for its id and the next
    // network for having no first key, so the third one supplies "later".
    const std::vector<Case> cases = {
        {"only key1_no_comp", {Network(id, {"", "x", "y", "nc"})}, Result::Succeeded, {"nc"}},
        {"both first keys",
         {Network(id, {"kids", "", "", "nc"})},
         Result::Succeeded,
         {"kids", "nc"}},
        {"no first key", {Network(id, {"", "x", "y", "", "b", "c"})}, Result::Failed, {}},
        {"the first network without keys is passed over",
         {Network(99, {"other"}), Network(id, {}), Network(id, {"later"})},
         Result::Succeeded,
         {"later"}},
    };
    for (const Case& c : cases) {
      ApplyConfig(c.networks);
      std::unique_ptr<IntegrationTest> test;
      if (id == 4)
        test = std::make_unique<WimoWORKS::KidozTest>();
      else
        test = std::make_unique<WimoWORKS::SuperAwesomeTest>();
      // Leaves nothing but this check's own output in the list that is compared below.
      test->network_ids.clear();
      EXPECT_EQ(test->CheckIfConfigsWereLoaded(), c.result) << id << " " << c.label;
      EXPECT_EQ(test->network_ids, c.info) << id << " " << c.label;
    }
  }
  // Before a configuration has been applied the check raises.
  AppConfig::Reset();
  EXPECT_THROW(WimoWORKS::KidozTest().CheckIfConfigsWereLoaded(), std::exception);
}

TEST_F(SelfTestsTest, IronSourceShowsTheKidsKeysFirstOrSevenLinesWhenKeysAreMissing) {
  struct Case {
    const char* label;
    std::vector<WimoWORKS::AppConfigAdNetwork> networks;
    Result result;
    std::vector<std::string> info;
  };
  // A complete kids set wins. If one of its keys is missing, as k2 in the third case, a complete
  // non kids set is shown instead. With a gap in both, the result is red with a headline and all
  // six keys, empty ones included. Unlike Kidoz, an empty first network is not passed over for a
  // later one.
  const std::vector<Case> cases = {
      {"no network",
       {Network(4, {"a", "b", "c"})},
       Result::Failed,
       {"Ad network data is missing from app config."}},
      {"kids keys complete",
       {Network(7, {"k1", "k2", "k3", "n1", "n2", "n3"})},
       Result::Succeeded,
       {"App key: k1", "Interstitial Placement ID: k2", "Rewarded Placement ID: k3"}},
      {"non kids keys complete",
       {Network(7, {"k1", "", "k3", "n1", "n2", "n3"})},
       Result::Succeeded,
       {"App key: n1", "Interstitial Placement ID: n2", "Rewarded Placement ID: n3"}},
      {"one of each missing",
       {Network(7, {"k1", "", "k3", "n1", "n2", ""})},
       Result::Failed,
       {"Keys are missing from app config!", "Kids App key: k1", "Kids Interstitial Placement ID: ",
        "Kids Rewarded Placement ID: k3", "Non kids App key: n1",
        "Non kids Interstitial Placement ID: n2", "Non kids Rewarded Placement ID: "}},
      {"the first network 7 counts whatever its keys",
       {Network(7, {}), Network(7, {"k1", "k2", "k3"})},
       Result::Failed,
       {"Keys are missing from app config!", "Kids App key: ", "Kids Interstitial Placement ID: ",
        "Kids Rewarded Placement ID: ", "Non kids App key: ",
        "Non kids Interstitial Placement ID: ", "Non kids Rewarded Placement ID: "}},
  };
  for (const Case& c : cases) {
    ApplyConfig(c.networks);
    // A new object for each case, so no lines of an earlier case can be left in network_ids.
    WimoWORKS::IronSourceTest test;
    EXPECT_EQ(test.CheckIfConfigsWereLoaded(), c.result) << c.label;
    EXPECT_EQ(test.network_ids, c.info) << c.label;
  }
}

TEST_F(SelfTestsTest, IronSourceNeedsTheFlagsOfItsEnabledRowsWorkedOutOnce) {
  WimoWORKS::IronSourceTest test;
  // Enabled ironSource rows become flags in upper case with GEN_ in front, in row order: admob
  // gives GEN_IRONSOURCE_MEDIATION_ADMOB. The disabled vungle row and the consent row give none,
  // and the repeated inmobi row gives its flag twice, making three.
  test.integration_data = Rows({{"ironsource_mediation_admob", true},
                                {"ironsource_mediation_inmobi", true},
                                {"ironsource_mediation_vungle", false},
                                {"ironsource_mediation_inmobi", true},
                                {"sfbx_consent", true}});
  // One needed flag that is not defined is enough to fail the check, although admob's is there.
  EXPECT_EQ(test.CheckIfScriptingSymbolsWereAdded(), Result::Failed);
  EXPECT_EQ(test.GetScriptingSymbolsResults(),
            (IntegrationTestReport{{"GEN_IRONSOURCE_MEDIATION_ADMOB", Result::Succeeded},
                                   {"GEN_IRONSOURCE_MEDIATION_INMOBI", Result::Failed},
                                   {"GEN_IRONSOURCE_MEDIATION_INMOBI", Result::Failed}}));
  // Not again on later runs.
  test.integration_data = Rows({});
  // Working the flags out again from no rows would leave none needed, or add to the list if it
  // were extended; a count of three rules out both.
  test.CheckIfScriptingSymbolsWereAdded();
  EXPECT_EQ(test.needed_scripting_symbols.size(), 3u);
  // Sorted on a copy, so the comparison does not depend on the order in which the flags are
  // defined.
  std::vector<std::string> defined = test.scripting_define_symbols;
  std::sort(defined.begin(), defined.end());
  EXPECT_EQ(defined, (std::vector<std::string>{"GEN_IRONSOURCE_MEDIATION_ADMOB",
                                               "GEN_IRONSOURCE_MEDIATION_VEXA_ADS",
                                               "GEN_IRONSOURCE_MEDIATION_VUNGLE"}));

  WimoWORKS::IronSourceTest fine;
  // The positive case: the one needed flag is among the three defined above.
  fine.integration_data = Rows({{"ironsource_mediation_vexa_ads", true}});
  EXPECT_EQ(fine.CheckIfScriptingSymbolsWereAdded(), Result::Succeeded);
}

TEST_F(SelfTestsTest, SingularShowsItsKeyAndAMaskedSecretAndNamesTheAccount) {
  WimoWORKS::SingularTest test;
  // Without an SDK object the check raises. Once the object exists, missing keys are an ordinary
  // red result, and a key without a secret is still red.
  EXPECT_THROW(test.CheckIfConfigsWereLoaded(), std::exception);
  auto* sdk =
      engine::SceneObject::Create("SingularSDK")->AddComponent<engine::standins::SingularStandIn>();
  EXPECT_EQ(test.CheckIfConfigsWereLoaded(), Result::Failed);
  sdk->SetSingularAPIKey("the-key");
  EXPECT_EQ(test.CheckIfConfigsWereLoaded(), Result::Failed);
  // Secrets of 1 and 26 characters both show as eight stars, so the mask does not give away the
  // length.
  for (const char* secret : {"s", "a-much-longer-secret-value"}) {
    sdk->SetSingularAPISecret(secret);
    // The same test object goes round twice, so the lines of the first secret are removed before
    // the second is checked.
    test.network_ids.clear();
    EXPECT_EQ(test.CheckIfConfigsWereLoaded(), Result::Succeeded);
    EXPECT_EQ(test.network_ids,
              (std::vector<std::string>{"API Secret: ********", "API Key: the-key"}));
  }

  // From here on the full run is used, whose header also depends on the package check and on
  // start-up, so the classes are registered and the connector is marked as initialised.
  WimoWORKS::KitStartup::RegisterIntegrationTests();
  WimoWORKS::SingularWrapper::initialized = true;
  struct Case {
    int account;
    const char* line;
    Result result;
  };
  // Accounts 0 to 2 are green under their own names and account 3 is red. The unknown account 7
  // gets the same wording as 0 but is red, so the text alone does not tell the two apart.
  for (const Case& c : {Case{0, "Package added to WimoWORKS game", Result::Succeeded},
                        Case{1, "Package added to Dapple Wick game", Result::Succeeded},
                        Case{2, "Package added to Harbolt game", Result::Succeeded},
                        Case{3, "Package added to Velmora game", Result::Failed},
                        Case{7, "Package added to WimoWORKS game", Result::Failed}}) {
    AppConfig::SetAccount(c.account);
    const IntegrationTestReport report = test.TestIntegration();
    EXPECT_EQ(report.back(), (IntegrationTestResult{c.line, c.result})) << c.account;
    EXPECT_EQ(report[0].result, c.result) << c.account;
    // Nothing here clears network_ids between the accounts, yet the two lines appear once in each
    // report, so repeated full runs do not pile them up.
    EXPECT_EQ(report[3].text, "Configs were loaded\nInfo:\nAPI Secret: ********\nAPI Key: the-key");
  }
  WimoWORKS::SingularWrapper::initialized = false;
  // Account 0 gave a green header above, so the red one now can only come from the connector that
  // is no longer initialised.
  AppConfig::SetAccount(0);
  EXPECT_EQ(test.TestIntegration()[0].result, Result::Failed);
}

TEST_F(SelfTestsTest, PackageFlagsAndStartUpFollowTheBuildAndTheConnectors) {
  WimoWORKS::FirebaseAnalyticsTest firebase;
  WimoWORKS::WimoPulseTest pulse;
  EXPECT_EQ(firebase.CheckIfPackagesInitialised(), Result::Failed);
  EXPECT_EQ(pulse.CheckIfPackagesInitialised(), Result::Failed);
  // The check's answer is not used; it is run so that the flags are worked out before their
  // results are read.
  firebase.CheckIfScriptingSymbolsWereAdded();
  pulse.CheckIfScriptingSymbolsWereAdded();
  EXPECT_EQ(firebase.GetScriptingSymbolsResults(),
            (IntegrationTestReport{{"GEN_FIREBASE_ANALYTICS", Result::Succeeded}}));
  EXPECT_EQ(pulse.GetScriptingSymbolsResults(),
            (IntegrationTestReport{{"GEN_WIMO_PULSE", Result::Succeeded}}));
  // Sets the connector's static flag directly in place of a real start-up, which shows that the
  // check follows this flag.
  WimoWORKS::FirebaseWrapper::firebase_initialized = true;
  EXPECT_EQ(firebase.CheckIfPackagesInitialised(), Result::Succeeded);
}

TEST_F(SelfTestsTest, TheIntroTestReadsTheFirstSceneOfTheBuild) {
  struct Case {
    const char* build;
    Result result;
  };
  // A scene may be given as a plain string or as an object. The second case passes although its
  // name is "Intro", because its path ends in the expected scene file. In the third the intro
  // scene is in the build but not first, which fails.
  for (const Case& c :
       {Case{R"({"scenes": ["WimoWORKS_Intro", "Title"]})", Result::Succeeded},
        Case{R"({"scenes": [{"name": "Intro", "path": "scenes/intro/WimoWORKS_Intro.json"}]})",
             Result::Succeeded},
        Case{R"({"scenes": ["Title", "WimoWORKS_Intro"]})", Result::Failed}}) {
    std::string error;
    auto list = engine::BuildList::Parse(c.build, &error);
    // Stops the test with the parser's message before the list is dereferenced on the next line.
    ASSERT_TRUE(list) << error;
    engine::SceneManager::SetBuildList(*list, tw().dataPath());
    EXPECT_EQ(WimoWORKS::WimoWorksIntroTest().CheckIfPackagesWereAdded(), c.result) << c.build;
  }
}

}  // namespace
