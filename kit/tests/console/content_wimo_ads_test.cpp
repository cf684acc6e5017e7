// The own ad network's console tab, from its packaged template, over the
// client facade on the native library's stand-in (every call it makes is
// in the Java call log).

#include "kit/console/tabs/content_wimo_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "engine/java/java_bridge.h"
#include "engine/java/java_call_log.h"
#include "engine/standins/wimo_ads/wimo_ads_library.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/wimo_ads/wimo_ads.h"
#include "kit/foundation/app_config/app_config.h"

namespace console_test {
namespace {

using engine::JavaCall;
using engine::JavaCallKind;
using engine::JavaCallLog;
using engine::standins::WimoAdsLibrary;
using WimoWORKS::AdData;
using WimoWORKS::AdService;
using WimoWORKS::AdServices;
using WimoWORKS::AppConfig;
using WimoWORKS::ContentWimoAds;
using WimoWORKS::Ads::WimoAds;

// A bare service that carries nothing but its id, enough to mark an ad as belonging to one network
// or another.
class OwnNetwork : public AdService {
 public:
  explicit OwnNetwork(int id) { service_id = id; }
};

class ContentWimoAdsTest : public ConsoleTest {
 protected:
  // Static state left by earlier tests is cleared first. The library is registered before
  // InitNativeBridge so that the facade has a Java class to talk to. The client itself is not
  // initialised here: tests call Init where they need it, since some check the tab before that
  // point.
  void SetUp() override {
    ConsoleTest::SetUp();
    engine::JavaRegistry::Reset();
    WimoAds::Reset();
    AdServices::Reset();
    AppConfig::Reset();
    WimoWORKS::Ads::RegisterWimoAdsTypes(engine::ComponentRegistry::Instance());
    library = WimoAdsLibrary::Register();
    facade = engine::SceneObject::Create("WimoWORKS")->AddComponent<WimoAds>();
    facade->InitNativeBridge();
  }
  void TearDown() override {
    // The base goes first, while the library and the Java registry are still in place for anything
    // the scene does on its way out.
    ConsoleTest::TearDown();
    WimoAds::Reset();
    AdServices::Reset();
    AppConfig::Reset();
    WimoAdsLibrary::Unregister();
    engine::JavaRegistry::Reset();
  }
  // The tab as the adapter adds it, shown.
  ContentWimoAds* Tab() {
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/DebugConsole_ContentWimoAds");
    // A fatal ASSERT can't be used in a function that returns a value, so the failure is recorded
    // here and null is returned for the caller to assert on.
    EXPECT_TRUE(prefab);
    if (!prefab) return nullptr;
    engine::SceneObject* tab = engine::Instantiate(*prefab);
    // One frame lets the tab start up before a test touches it.
    Step();
    return tab->GetComponent<ContentWimoAds>();
  }
  // The bridge's static calls of these names, in order, with their first argument.
  static std::vector<std::string> Calls(const std::vector<std::string>& names, bool args = true) {
    std::vector<std::string> out;
    // The result follows the order of the call log, not the order of the names, so a comparison
    // also checks which call came first. String arguments appear in quotes, as in
    // addFilter("kids").
    for (const JavaCall& c : JavaCallLog::ForClass(WimoAdsLibrary::BRIDGE_CLASS)) {
      if (c.kind != JavaCallKind::StaticCall) continue;
      for (const std::string& n : names)
        if (c.member == n)
          out.push_back(c.args.empty() || !args ? n : n + "(" + c.args[0].ToString() + ")");
    }
    return out;
  }
  std::shared_ptr<WimoAdsLibrary> library;
  WimoAds* facade = nullptr;
};

TEST_F(ContentWimoAdsTest, TextsAndTogglesFillInOnceTheClientHasInitialised) {
  // Two of the three capping settings are switched on and creative capping is left alone, so one
  // toggle has to stay off.
  AppConfig::settings.emplace();
  AppConfig::settings->wimo_ads_capping_campaign_capping_enabled = true;
  AppConfig::settings->wimo_ads_capping_game_capping_enabled = true;
  ContentWimoAds* tab = Tab();
  ASSERT_TRUE(tab);
  EXPECT_FALSE(tab->campaign_capping_toggle->isOn());  // the client has not answered yet
  // Calls made while the tab was starting are dropped; what follows is the result of Init and the
  // frames after it.
  JavaCallLog::Clear();
  facade->Init();
  WimoAds::AddFilter("f1");
  // The client's answers reach the tab over later frames, so several are stepped.
  Step(5);
  EXPECT_EQ(tab->ad_filters_list_text->text, "f1\n");
  // An unset target is shown as an empty value followed by the newline that also ends a real one.
  EXPECT_EQ(tab->target_campaign_text->text, "\n");
  EXPECT_TRUE(tab->campaign_capping_toggle->isOn());
  EXPECT_FALSE(tab->creative_capping_toggle->isOn());
  EXPECT_TRUE(tab->game_capping_toggle->isOn());
  // Only the toggles that changed passed their value on.
  EXPECT_EQ(
      Calls({"setCampaignCappingState", "setCreativeCappingState", "setGameCappingState"}),
      (std::vector<std::string>{"setCampaignCappingState(true)", "setGameCappingState(true)"}));
  tab->creative_capping_toggle->SetIsOn(true);
  // The log was not cleared since Init, so the single entry also shows that filling in the toggles
  // did not send the creative state.
  EXPECT_EQ(Calls({"setCreativeCappingState"}),
            (std::vector<std::string>{"setCreativeCappingState(true)"}));
}

TEST_F(ContentWimoAdsTest, FiltersAreSentBeforeTheListIsAskedForAndBlankInputIsRefused) {
  facade->Init();
  ContentWimoAds* tab = Tab();
  ASSERT_TRUE(tab);
  // The tab's first requests are let through before the log is cleared, so they do not mix with
  // those of the button.
  Step();
  JavaCallLog::Clear();
  // Two spaces count as empty, so the check is on more than the length of the input.
  tab->input_ad_filter->SetText("  ");
  tab->add_filter_button->onClick.Invoke();
  EXPECT_EQ(tab->action_message->text, "Ad Filter cannot be empty.");
  EXPECT_EQ(tab->action_message->color, ContentWimoAds::error_message_color);
  Step(2);
  // The refused filter is not sent, yet the list is still asked for again.
  EXPECT_EQ(Calls({"addFilter", "getFilters"}), (std::vector<std::string>{"getFilters"}));

  JavaCallLog::Clear();
  tab->input_ad_filter->SetText("kids");
  tab->add_filter_button->onClick.Invoke();
  EXPECT_EQ(tab->action_message->text, "Successfully added filter.");
  EXPECT_EQ(tab->action_message->color, ContentWimoAds::successful_message_color);
  // The message appears at once, but the list text changes after the client's answer, which takes
  // frames to arrive.
  Step(2);
  // The order matters: had the list been asked for first, the answer would lack the new filter.
  EXPECT_EQ(Calls({"addFilter", "getFilters"}),
            (std::vector<std::string>{"addFilter(\"kids\")", "getFilters"}));
  EXPECT_EQ(tab->ad_filters_list_text->text, "kids\n");

  tab->input_ad_filter->SetText("more");
  tab->OnAddFilter();
  Step(2);
  EXPECT_EQ(tab->ad_filters_list_text->text, "kids\nmore\n");
  tab->input_ad_filter->SetText("kids");
  tab->remove_filter_button->onClick.Invoke();
  EXPECT_EQ(tab->action_message->text, "Successfully removed filter.");
  Step(2);
  // Removal goes by the text of the filter, so the later entry moves up and stays.
  EXPECT_EQ(tab->ad_filters_list_text->text, "more\n");
}

TEST_F(ContentWimoAdsTest, TargetCampaignIsSetAndCleared) {
  facade->Init();
  ContentWimoAds* tab = Tab();
  ASSERT_TRUE(tab);
  tab->input_target_campaign->SetText("");
  tab->set_target_campaign_button->onClick.Invoke();
  EXPECT_EQ(tab->action_message->text, "Ad Campaign cannot be empty.");
  tab->input_target_campaign->SetText("c-42");
  tab->set_target_campaign_button->onClick.Invoke();
  EXPECT_EQ(tab->action_message->text, "Successfully set the target campaign.");
  Step(2);
  EXPECT_EQ(tab->target_campaign_text->text, "c-42\n");
  // The library's own value is checked besides the text, which proves that the campaign reached
  // the client and was not just displayed.
  EXPECT_EQ(library->targetCampaign(), "c-42");
  tab->clear_target_campaign_button->onClick.Invoke();
  EXPECT_EQ(tab->action_message->text, "Cleared target ad campaign.");
  EXPECT_EQ(tab->action_message->color, ContentWimoAds::successful_message_color);
  Step(2);
  EXPECT_EQ(tab->target_campaign_text->text, "\n");
  // Clearing leaves an empty string in the library, which the tab shows as a lone newline.
  EXPECT_EQ(library->targetCampaign(), "");
}

TEST_F(ContentWimoAdsTest, ShowCachedButtonsReachTheClient) {
  facade->Init();
  ContentWimoAds* tab = Tab();
  ASSERT_TRUE(tab);
  JavaCallLog::Clear();
  // The tab exposes the images, and the button sits on the same object. They are clicked in the
  // order that the call list below expects.
  for (engine::Image* image :
       {tab->cached_interstitial_button_image.get(),
        tab->cached_interstitial_video_button_image.get(),
        tab->cached_rewarded_video_button_image.get(), tab->cached_playable_button_image.get()})
    image->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  // Arguments are left out of this comparison; it checks that each click made exactly one call of
  // its own kind.
  EXPECT_EQ(Calls({"showCachedInterstitial", "showCachedInterstitialVideo",
                   "showCachedRewardedVideo", "showCachedPlayable"},
                  false),
            (std::vector<std::string>{"showCachedInterstitial", "showCachedInterstitialVideo",
                                      "showCachedRewardedVideo", "showCachedPlayable"}));
}

TEST_F(ContentWimoAdsTest, CachedButtonsAreColouredByTheOwnNetworksAdsOfTheirKind) {
  ContentWimoAds* tab = Tab();
  ASSERT_TRUE(tab);
  // The ads are given plain pointers to these services, so both variables have to outlive the
  // frames stepped below.
  auto own = AdService::Create<OwnNetwork>(AdService::SERVICE_WIMOADS);
  auto other = AdService::Create<OwnNetwork>(AdService::SERVICE_IRONSOURCE);
  // Ads are appended to the shared list in the order of these calls, and that order decides which
  // ad colours a button.
  auto ad = [](AdService* s, const char* type, bool cached) {
    auto a = std::make_shared<AdData>(s->service_id, "k", "", type,
                                      std::weak_ptr<WimoWORKS::AdLocation>());
    a->ad_service = s;
    a->is_ad_cached = cached;
    AdServices::unique_ads.push_back(a);
    return a;
  };
  // The colour is saved before the first colouring, as the value to expect for a button without an
  // ad.
  const engine::Color authored = tab->cached_playable_button_image->color;
  const engine::Color green{0, 1, 0, 1};
  ad(other.get(), "interstitial", true);  // another network's ads are left out
  ad(own.get(), "interstitial_video", true);
  auto later_video = ad(own.get(), "video", false);  // a later ad of the same kind wins
  ad(own.get(), "interstitial", true);
  ad(own.get(), "banner", true);
  // The tab collects the ads after this flag goes up, so they have to be listed before it.
  AdServices::ad_services_initialized = true;
  Step();
  // The four are this network's ads, including the banner, which is collected although none of the
  // buttons checked here is coloured by it.
  EXPECT_EQ(tab->ads.size(), 4u);
  EXPECT_EQ(tab->cached_interstitial_button_image->color, green);
  // The cached "interstitial_video" ad would turn this button green, but the "video" ad after it
  // is not cached and sets it to white.
  EXPECT_EQ(tab->cached_interstitial_video_button_image->color, engine::Color::white());
  EXPECT_EQ(tab->cached_rewarded_video_button_image->color, engine::Color::white());
  // A button with no ad of its kind is left untouched, which is different from the white of an ad
  // that is not cached.
  EXPECT_EQ(tab->cached_playable_button_image->color, authored);
  // The tab holds the same ad objects, so a changed flag shows on the next frame without
  // collecting again. The one "video" ad turns two buttons green.
  later_video->is_ad_cached = true;
  Step();
  EXPECT_EQ(tab->cached_interstitial_video_button_image->color, green);
  EXPECT_EQ(tab->cached_rewarded_video_button_image->color, green);
  // The list is taken once.
  ad(own.get(), "playable", true);
  // The flag goes down for a frame and up again before the new ad is expected. The count is then
  // five, so the first four were not added a second time.
  AdServices::ad_services_initialized = false;
  Step();
  AdServices::ad_services_initialized = true;
  Step();
  EXPECT_EQ(tab->ads.size(), 5u);
}

TEST_F(ContentWimoAdsTest, WithoutOwnNetworkAdsTheButtonsKeepTheirAuthoredColour) {
  ContentWimoAds* tab = Tab();
  ASSERT_TRUE(tab);
  const engine::Color authored = tab->cached_interstitial_button_image->color;
  AdServices::ad_services_initialized = true;
  // Stepping with the flag up gives the tab the chance to colour the buttons, so unchanged colours
  // mean it had no ad to go by.
  Step(2);
  EXPECT_TRUE(tab->ads.empty());
  EXPECT_EQ(tab->cached_interstitial_button_image->color, authored);
  EXPECT_EQ(tab->cached_rewarded_video_button_image->color, authored);
}

}  // namespace
}  // namespace console_test
