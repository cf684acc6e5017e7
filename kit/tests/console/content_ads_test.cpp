// The console's Ads and Stats tabs on the demo's console prefab, over the
// ad services' statics.

#include "kit/console/tabs/content_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console_fixture.h"
#include "engine/ui/image.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/ad_services.h"
#include "kit/console/tabs/ad_service_data.h"
#include "kit/console/tabs/content_stats.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/culture_info.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"

namespace console_test {
namespace {

using WimoWORKS::AdData;
using WimoWORKS::AdService;
using WimoWORKS::AdServiceData;
using WimoWORKS::AdServices;
using WimoWORKS::AppConfig;
using WimoWORKS::ContentAds;
using WimoWORKS::ContentStats;
using WimoWORKS::PrivacySettings;

// An adapter whose shows always open; it counts them.
class ShowingAdService : public AdService {
 public:
  // The id matches the one AddAd gives its ads, and the title is what the row text begins with.
  ShowingAdService() {
    service_id = SERVICE_TEST_ADS;
    title = "Net";
    state = STATE_ENABLED;
  }
  // The base method still runs, but its result is ignored: the show counts as opened whatever it
  // returns. Moving to STATE_SHOWING_AD changes only this adapter, not the state of AdServices.
  bool ShowAd(const std::shared_ptr<AdData>& ad) override {
    AdService::ShowAd(ad);
    state = STATE_SHOWING_AD;
    ++shows;
    return true;
  }
  int shows = 0;
};

// Tests build ads by hand in the statics of AdServices, without loading any real network, and then
// look at the tabs. The fixture shares ownership of the adapter and the ad locations, so both stay
// alive for the whole test.
class ContentAdsTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ResetServices();
  }
  void TearDown() override {
    ConsoleTest::TearDown();
    ResetServices();
  }
  // Runs before and after every test, since all of this state is static and the rows, status line
  // and counters are read from it.
  static void ResetServices() {
    AdServices::Reset();
    AdService::Reset();
    AppConfig::Reset();
    PrivacySettings::Reset();
    WimoWORKS::KitServices::Reset();
    WimoWORKS::CultureInfo::Reset();
  }
  // The first call creates the adapter and registers it; later calls add further ads to the same
  // adapter. The key is "k" plus the type, such as "kvideo". Rows are built once, so an ad must be
  // added before the tab builds them to get a row.
  std::shared_ptr<AdData> AddAd(const std::string& type, int state = AdData::STATE_EMPTY) {
    if (!service) service = AdService::Create<ShowingAdService>();
    if (AdServices::ad_services.empty()) AdServices::ad_services.push_back(service);
    auto location = std::make_shared<WimoWORKS::AdLocation>();
    // Keeping the location here ensures that it outlives the ad's use of it, however the ad holds
    // it.
    locations.push_back(location);
    std::string key = "k";
    key += type;
    auto ad = std::make_shared<AdData>(AdService::SERVICE_TEST_ADS, key, "", type, location);
    // This is a plain pointer; the adapter is kept alive by the fixture's service member.
    ad->ad_service = service.get();
    ad->state = state;
    AdServices::unique_ads.push_back(ad);
    return ad;
  }
  // The configuration goes through SetState, whereas the ad services' state is written straight to
  // the field, so none of their own loading or showing is started.
  static void States(int config, int ads) {
    AppConfig::SetState(config);
    AdServices::internalState = ads;
  }
  static ContentAds* Ads() { return dynamic_cast<ContentAds*>(Frame()->content_ads.get()); }
  static ContentStats* Stats() { return dynamic_cast<ContentStats*>(Frame()->content_stats.get()); }
  // A null tab is passed through after the frame, so the caller can assert on the result.
  template <typename T>
  T* Show(T* tab) {
    if (tab) Frame()->ShowCustomTab(tab->gameObject());
    Step();
    return tab;
  }
  // Only live children with an AdServiceData component count, which leaves out other children of
  // the panel, such as a status text, and rows already destroyed.
  static std::vector<AdServiceData*> Rows(ContentAds* tab) {
    std::vector<AdServiceData*> out;
    engine::Transform* t = tab->scroll_panel->transform();
    for (int i = 0; i < t->childCount(); ++i)
      if (t->GetChild(i)->gameObject()->IsAlive())
        if (auto* r = t->GetChild(i)->gameObject()->GetComponent<AdServiceData>()) out.push_back(r);
    return out;
  }
  std::shared_ptr<ShowingAdService> service;
  std::vector<std::shared_ptr<WimoWORKS::AdLocation>> locations;
};

TEST_F(ContentAdsTest, StatusLineFollowsTheConfigurationAndTheAdServicesThenRowsAreBuiltOnce) {
  AddAd("interstitial");
  ASSERT_TRUE(Open());
  ContentAds* tab = Show(Ads());
  ASSERT_TRUE(tab && tab->loadingAppConfigText);
  // The configuration has priority: in the first three cases the ad services are enabled, yet the
  // line speaks of the AppConfig. Once that is loaded, the ad services decide, and the three
  // states that are neither enabled nor disabled share one text.
  const struct {
    int config;
    int ads;
    const char* line;
  } cases[] = {
      {AppConfig::STATE_LOADING, AdServices::STATE_ENABLED, "Loading AppConfig..."},
      {AppConfig::STATE_FAILED, AdServices::STATE_ENABLED, "Failed to load AppConfig."},
      {AppConfig::STATE_DISABLED, AdServices::STATE_ENABLED, "AppConfig is disabled."},
      {AppConfig::STATE_LOADED, AdServices::STATE_DISABLED, "Ad services are disabled."},
      {AppConfig::STATE_LOADED, AdServices::STATE_LOADING_CONFIG, "Loading ad services"},
      {AppConfig::STATE_LOADED, AdServices::STATE_WAITING_FOR_PRIVACY_SETTINGS,
       "Loading ad services"},
      {AppConfig::STATE_LOADED, AdServices::STATE_SHOWING_AD, "Loading ad services"},
  };
  for (const auto& c : cases) {
    States(c.config, c.ads);
    Step();
    EXPECT_EQ(tab->loadingAppConfigText->text, c.line) << c.config << "/" << c.ads;
    EXPECT_TRUE(Rows(tab).empty());
  }
  States(AppConfig::STATE_LOADED, AdServices::STATE_ENABLED);
  // After two frames the row must be there and the status text's object gone, not merely empty.
  Step(2);
  EXPECT_FALSE(tab->waitingForAppConfig);
  EXPECT_FALSE(tab->loadingAppConfigText);
  EXPECT_EQ(Rows(tab).size(), 1u);
  EXPECT_EQ(tab->consentAgeInfo->text,
            "Age over kids protection limit: False\nConsent to collect data: False");

  // A restart of the ad services brings no new rows.
  AddAd("video");
  // The new video ad is in the list by now, but going through loading and back to enabled must not
  // make the tab build its rows again, so the count stays at 1.
  States(AppConfig::STATE_LOADED, AdServices::STATE_LOADING_CONFIG);
  Step();
  States(AppConfig::STATE_LOADED, AdServices::STATE_ENABLED);
  Step();
  EXPECT_EQ(Rows(tab).size(), 1u);
}

TEST_F(ContentAdsTest, RowTextShowsTheRetryBudgetAndTheNextLoad) {
  auto ad = AddAd("interstitial");
  States(AppConfig::STATE_LOADED, AdServices::STATE_ENABLED);
  ASSERT_TRUE(Open());
  ContentAds* tab = Show(Ads());
  ASSERT_EQ(Rows(tab).size(), 1u);
  AdServiceData* row = Rows(tab)[0];
  const std::string head = "Net, type: interstitial, max load attempts: ";
  // Loads left is the maximum minus the attempts made: 3 - 1 = 2, and 3 - 3 = 0, where an empty ad
  // waits for the next session. An attempt of -1 counts as none made, giving 3 and not 4, and a
  // maximum of -1 is unlimited. Times have at most two decimals, so 0.125 becomes 0.13 and 6 stays
  // "6". An ad that is loading or loaded shows a fixed 0.00s, with a point even in de-DE and
  // whatever its timeout.
  const struct {
    int max_attempts;
    int attempt;
    int state;
    double preload_timeout;
    const char* culture;
    std::string text;
  } cases[] = {
      {-1, 0, AdData::STATE_EMPTY, 2.5, "en-US",
       "unlimited, loads left: unlimited, next load: 2.5s."},
      {-1, 4, AdData::STATE_EMPTY, 2.5, "de-DE",
       "unlimited, loads left: unlimited, next load: 2,5s."},
      {-1, 0, AdData::STATE_EMPTY, 0.125, "en-US",
       "unlimited, loads left: unlimited, next load: 0.13s."},
      {3, 1, AdData::STATE_EMPTY, 6, "en-US", "3, loads left: 2, next load: 6s."},
      {3, 3, AdData::STATE_EMPTY, 6, "en-US", "3, loads left: 0, next load: next session."},
      {3, -1, AdData::STATE_EMPTY, 0, "en-US", "3, loads left: 3, next load: 0s."},
      {3, -1, AdData::STATE_LOADED, 0, "de-DE", "3, loads left: 3, next load: 0.00s."},
      {3, 3, AdData::STATE_LOADING, 9, "en-US", "3, loads left: 0, next load: 0.00s."},
  };
  // One row is reused throughout, which shows that it reads the ad and the culture afresh on a
  // frame.
  for (const auto& c : cases) {
    WimoWORKS::CultureInfo::SetCurrentCulture(c.culture);
    ad->max_attempts = c.max_attempts;
    ad->attempt = c.attempt;
    ad->state = c.state;
    ad->preload_timeout = c.preload_timeout;
    Step();
    EXPECT_EQ(row->title_text->text, head + c.text);
  }
}

TEST_F(ContentAdsTest, StateButtonAndNetworkSwitchShowTheAdAndItsAdapter) {
  auto ad = AddAd("interstitial");
  States(AppConfig::STATE_LOADED, AdServices::STATE_ENABLED);
  ASSERT_TRUE(Open());
  AdServiceData* row = Rows(Show(Ads())).at(0);
  // The order matters: state 7 comes directly after the loaded case, so the "Loaded" text and
  // green colour it expects are those left from the step before.
  const struct {
    int state;
    const char* label;
    engine::Color color;
  } cases[] = {
      {AdData::STATE_LOADING, "Loading", {1, 0.92156863f, 0.015686275f, 1}},
      {AdData::STATE_LOADED, "Loaded", {0, 1, 0, 1}},
      {7, "Loaded", {0, 1, 0, 1}},  // an unknown state leaves the button
      {AdData::STATE_EMPTY, "Empty", {1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    ad->state = c.state;
    Step();
    EXPECT_EQ(row->ad_state_button_text->text, c.label);
    EXPECT_EQ(row->ad_state_button_image->color, c.color);
  }

  EXPECT_EQ(row->disable_button_text->text, "Disable");
  // The click changes the adapter's state at once; the button's text and colour follow on the next
  // frame, hence the Step before they are checked.
  row->toggle_button->onClick.Invoke();
  EXPECT_EQ(service->state, AdService::STATE_DISABLED);
  Step();
  EXPECT_EQ(row->disable_button_text->text, "Enable");
  EXPECT_EQ(row->disable_button_image->color, (engine::Color{1, 0, 0, 1}));
  row->toggle_button->onClick.Invoke();
  EXPECT_EQ(service->state, AdService::STATE_ENABLED);
  Step();
  EXPECT_EQ(row->disable_button_text->text, "Disable");
  EXPECT_EQ(row->disable_button_image->color, engine::Color::white());
  // An adapter that is showing an ad is switched to enabled.
  service->state = AdService::STATE_SHOWING_AD;
  row->TogleAdService();
  EXPECT_EQ(service->state, AdService::STATE_ENABLED);
}

TEST_F(ContentAdsTest, ShowFromARowOpensOnlyALoadedAdAndBypassesTheMediator) {
  auto ad = AddAd("interstitial");
  States(AppConfig::STATE_LOADED, AdServices::STATE_ENABLED);
  ASSERT_TRUE(Open());
  AdServiceData* row = Rows(Show(Ads())).at(0);
  bool finished = false;
  // The callback refers to a local variable, so it is cleared at the end of the test, before that
  // variable goes away.
  AdServices::onAdFinishedCallback = [&finished](bool) { finished = true; };
  // An ad that is not loaded is refused before the adapter is asked: the count stays at 0 and no
  // service becomes the active one.
  for (int state : {AdData::STATE_EMPTY, AdData::STATE_LOADING}) {
    ad->state = state;
    row->show_ad_button->onClick.Invoke();
    EXPECT_EQ(service->shows, 0);
    EXPECT_FALSE(AdServices::active_service);
  }
  ad->state = AdData::STATE_LOADED;
  // A recognisable value that must still be there after the show. Together with the enabled state
  // and the callback that has not run, it shows that opening an ad from a row leaves the forced-ad
  // timer and the state of AdServices alone, although the active service is set.
  AdServices::forced_ads_timeout = 100;
  row->show_ad_button->onClick.Invoke();
  EXPECT_EQ(service->shows, 1);
  EXPECT_EQ(AdServices::active_service, service);
  EXPECT_EQ(service->location_showing, locations[0]);
  EXPECT_EQ(AdServices::forced_ads_timeout, 100);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  EXPECT_FALSE(finished);
  AdServices::onAdFinishedCallback = nullptr;
}

TEST_F(ContentAdsTest, PrivacyFlagsAndTheLastAdReachTheTabWhileItExists) {
  DebugConsole* console = Open();
  ASSERT_TRUE(console);
  ContentAds* tab = Ads();
  ASSERT_TRUE(tab);
  // The tab has not been shown yet: the privacy settings still reach it.
  PrivacySettings::allowToChangePrivacySettings = true;
  // No frame runs before the check, so the text has to change within this call; the tab is told of
  // the change and does not wait for an update.
  PrivacySettings::SetDataCollectionConsent(true);
  EXPECT_EQ(tab->consentAgeInfo->text,
            "Age over kids protection limit: False\nConsent to collect data: True");
  PrivacySettings::age_over_kids_protection_limit = true;
  PrivacySettings::SetUserAge(20);
  EXPECT_EQ(tab->consentAgeInfo->text,
            "Age over kids protection limit: True\nConsent to collect data: True");
  // The last ad's data takes its own way, through a static of the console, and also arrives
  // without a frame.
  DebugConsole::UpdateLastAdInfo("Net", "video", false);
  EXPECT_EQ(tab->lastAdInfoText->text,
            "Last completed ad info:\nAd network: Net\nAd type: video\nReward given: False\n");

  // Once the console is destroyed, both hooks must be empty. If one remained, later news about ads
  // would be delivered to a tab that no longer exists.
  engine::Destroy(console->gameObject());
  Step();
  EXPECT_FALSE(WimoWORKS::KitServices::console_update_ads_info);
  EXPECT_FALSE(DebugConsole::lastAdInfoWriter);
  PrivacySettings::SetDataCollectionConsent(false);  // no tab, no call
}

TEST_F(ContentAdsTest, EnableAdsButtonReloadsTheAdServicesWhileTheTabIsShown) {
  ASSERT_TRUE(Open());
  ContentAds* tab = Show(Ads());
  ASSERT_TRUE(tab);
  AdServices::internalState = AdServices::STATE_DISABLED;
  tab->enableAdsButton->onClick.Invoke();
  EXPECT_EQ(AdServices::state(), AdServices::STATE_LOADING_CONFIG);
  // With the tab hidden, the same click on the same button must do nothing, so the state written
  // below stays disabled.
  Frame()->HideAllTabs();
  AdServices::internalState = AdServices::STATE_DISABLED;
  tab->enableAdsButton->onClick.Invoke();
  EXPECT_EQ(AdServices::state(), AdServices::STATE_DISABLED);
}

TEST_F(ContentAdsTest, StatsShowNotInitializedThenTheTimerAndCounters) {
  ASSERT_TRUE(Open());
  ContentStats* stats = Show(Stats());
  ASSERT_TRUE(stats);
  // Collects the five texts so that one comparison covers all of them and a failure prints the
  // whole set.
  auto lines = [stats] {
    return std::vector<std::string>{
        stats->text_forced_ads_timeout->text, stats->text_interstitial_show_counter->text,
        stats->text_interstitial_video_show_counter->text, stats->text_rewarded_show_counter->text,
        stats->text_total_ads_shown_counter->text};
  };
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"Forced Ads Timeout: AdServices Not Initialized",
                                      "Interstitials Shown: AdServices Not Initialized",
                                      "Interstitial Videos Shown: AdServices Not Initialized",
                                      "Rewarded Videos Shown: AdServices Not Initialized",
                                      "Total Ads Shown: AdServices Not Initialized"}));
  // The counters are set to different numbers, so two lines that were swapped would be noticed.
  States(AppConfig::STATE_LOADED, AdServices::STATE_ENABLED);
  AdServices::forced_ads_timeout = 0.25;
  AdServices::interstitials_shown = 2;
  AdServices::interstitial_videos_shown = 1;
  AdServices::rewarded_videos_shown = 4;
  AdServices::total_shown = 7;
  WimoWORKS::CultureInfo::SetCurrentCulture("fr-FR");
  Step();
  // The timer is written without a leading zero and with the culture's decimal sign: 0.25 is ",25"
  // in French and ".25" in English.
  EXPECT_EQ(lines(), (std::vector<std::string>{"Forced Ads Timeout: ,25", "Interstitials Shown: 2",
                                               "Interstitial Videos Shown: 1",
                                               "Rewarded Videos Shown: 4", "Total Ads Shown: 7"}));
  WimoWORKS::CultureInfo::SetCurrentCulture("en-US");
  // The timer is set again before the frame, so the expected text does not depend on what earlier
  // frames did to it.
  AdServices::forced_ads_timeout = 0.25;
  Step();
  EXPECT_EQ(stats->text_forced_ads_timeout->text, "Forced Ads Timeout: .25");
  // A timer below zero is not shown as a number; the line says that a forced ad may be shown.
  AdServices::forced_ads_timeout = -3;
  Step();
  EXPECT_EQ(stats->text_forced_ads_timeout->text, "Forced Ads Timeout: Ready To Show");
  // In other states the lines keep their text.
  States(AppConfig::STATE_LOADED, AdServices::STATE_SHOWING_AD);
  // The counter moves to 8 while an ad is showing, but the line is not refreshed in that state and
  // still reads 7.
  AdServices::total_shown = 8;
  Step();
  EXPECT_EQ(stats->text_total_ads_shown_counter->text, "Total Ads Shown: 7");
}

TEST_F(ContentAdsTest, TimerButtonShortensTheTimersWithTestAdsThenReloadsTheConfiguration) {
  std::shared_ptr<ShowingAdService> test_ads;
  // The factory hands out the adapter and also keeps it in the local variable, so the test can
  // recognise it in the list. It refers to that local and is therefore removed at the end of the
  // test.
  AdServices::test_ads_factory = [&test_ads] {
    test_ads = AdService::Create<ShowingAdService>();
    return test_ads;
  };
  ASSERT_TRUE(Open());
  ContentStats* stats = Show(Stats());
  ASSERT_TRUE(stats);
  States(AppConfig::STATE_LOADED, AdServices::STATE_ENABLED);
  stats->shortened_timers_button->onClick.Invoke();
  EXPECT_TRUE(stats->shortened_timers);
  EXPECT_EQ(stats->shortened_timers_text->text, "Restore Timers");
  // The first click shortens both times and appends the test adapter as the last service.
  EXPECT_EQ(AdServices::next_ad_delay, 1);
  EXPECT_EQ(AdServices::forced_ads_timeout, 5.0);
  ASSERT_TRUE(test_ads);
  EXPECT_EQ(AdServices::ad_services.back(), test_ads);

  stats->shortened_timers_button->onClick.Invoke();
  EXPECT_FALSE(stats->shortened_timers);
  EXPECT_EQ(stats->shortened_timers_text->text, "Shorten Timers");
  // The second click goes back by loading the configuration again, which is why the ad services
  // are in their loading state and not enabled.
  EXPECT_EQ(AdServices::state(), AdServices::STATE_LOADING_CONFIG);
  AdServices::test_ads_factory = nullptr;
}

}  // namespace
}  // namespace console_test
