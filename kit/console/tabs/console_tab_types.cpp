/*
 * Registers the console tabs' component types, each under a name and with a table that ties field
 * names to members. RegisterConsoleTabTypes is the single entry point: it calls the performance
 * and integration test registrations, registers ContentGeneral itself, then runs the three local
 * helpers. All of them add to the registry passed in and keep no state of their own.
 */
#include "kit/console/tabs/console_tab_types.h"

#include "engine/scene/field_table.h"
#include "kit/console/performance/performance_types.h"
#include "kit/console/tabs/ab_test_group.h"
#include "kit/console/tabs/ab_test_variant_group.h"
#include "kit/console/tabs/ad_service_data.h"
#include "kit/console/tabs/content_ab.h"
#include "kit/console/tabs/content_ads.h"
#include "kit/console/tabs/content_general.h"
#include "kit/console/tabs/integration_tests/integration_test_types.h"
#include "kit/console/tabs/content_stats.h"
#include "kit/console/tabs/content_wimo_ads.h"
#include "kit/console/tabs/wimo_pulse_tab_controller.h"

namespace WimoWORKS {

using engine::FieldTable;

namespace {

// Registers the A/B tab with its two row types. They belong together: ABTestGroup::Init copies its
// variant template and looks for an ABTestVariantGroup on the copy, skipping any copy that lacks
// one.
void RegisterAbTypes(engine::ComponentRegistry& r) {
  using A = ContentAB;
  // In each table the compiler checks the member pointer but not the text beside it. A misspelt
  // string still builds, so when a member is renamed both halves of the pair need attention.
  r.Register<A>("ContentAB",
                FieldTable<A>()
                    .Field("current_test_id_label_text", &A::current_test_id_label_text)
                    .Field("current_variant_id_label_text", &A::current_variant_id_label_text)
                    .Field("content", &A::content)
                    .Field("ab_test_group_template", &A::ab_test_group_template)
                    .Field("custom_test_input_field", &A::custom_test_input_field)
                    .Field("custom_variant_input_field", &A::custom_variant_input_field)
                    .Field("custom_test_assign_button", &A::custom_test_assign_button));
  using G = ABTestGroup;
  // Lists just the members set at authoring time. The test, the row list and the initialized and
  // expanded flags are left out because Create, Init and the click handlers fill them at run time.
  // The registered name is the same as the one TypeName returns.
  r.Register<G>("ABTestGroup",
                FieldTable<G>()
                    .Field("ab_test_variant_group_template", &G::ab_test_variant_group_template)
                    .Field("expanded_group_object", &G::expanded_group_object)
                    .Field("expand_button", &G::expand_button)
                    .Field("assign_test_button", &G::assign_test_button)
                    .Field("expand_button_text", &G::expand_button_text)
                    .Field("text_label", &G::text_label));
  using V = ABTestVariantGroup;
  // Both references may stay unset: without assign_button the ScopedConnection stays unconnected,
  // and without label_text Init skips the label but still keeps the variant.
  r.Register<V>("ABTestVariantGroup", FieldTable<V>()
                                          .Field("assign_button", &V::assign_button)
                                          .Field("label_text", &V::label_text));
}

// Registers the Ads tab, its row type and the statistics tab, which has no helper of its own.
void RegisterAdsTypes(engine::ComponentRegistry& r) {
  using A = ContentAds;
  r.Register<A>("ContentAds", FieldTable<A>()
                                  .Field("ad_service_data_template", &A::ad_service_data_template)
                                  .Field("status_text_template", &A::status_text_template)
                                  .Field("scroll_panel", &A::scroll_panel)
                                  .Field("scroll_rect", &A::scroll_rect)
                                  .Field("lastAdInfoText", &A::lastAdInfoText)
                                  .Field("consentAgeInfo", &A::consentAgeInfo)
                                  .Field("enableAdsButton", &A::enableAdsButton));
  using D = AdServiceData;
  // The two looks and the two clicks are separate references. The state look needs both
  // ad_state_button_text and ad_state_button_image, and is skipped if either is unset, while the
  // network switch's text and image are updated independently. show_ad_button and toggle_button
  // are used only to connect clicks.
  r.Register<D>("AdServiceData", FieldTable<D>()
                                     .Field("title_text", &D::title_text)
                                     .Field("ad_state_button_image", &D::ad_state_button_image)
                                     .Field("ad_state_button_text", &D::ad_state_button_text)
                                     .Field("disable_button_text", &D::disable_button_text)
                                     .Field("disable_button_image", &D::disable_button_image)
                                     .Field("show_ad_button", &D::show_ad_button)
                                     .Field("toggle_button", &D::toggle_button));
  using S = ContentStats;
  // Here the table holds the counter labels as well as the button and scroll area, so a new
  // counter label needs a line of its own.
  r.Register<S>(
      "ContentStats",
      FieldTable<S>()
          .Field("text_forced_ads_timeout", &S::text_forced_ads_timeout)
          .Field("text_interstitial_show_counter", &S::text_interstitial_show_counter)
          .Field("text_interstitial_video_show_counter", &S::text_interstitial_video_show_counter)
          .Field("text_rewarded_show_counter", &S::text_rewarded_show_counter)
          .Field("text_total_ads_shown_counter", &S::text_total_ads_shown_counter)
          .Field("shortened_timers_text", &S::shortened_timers_text)
          .Field("scroll_rect", &S::scroll_rect)
          .Field("shortened_timers_button", &S::shortened_timers_button));
}

// Registers the WimoAds and WimoPulse tabs, one table each.
void RegisterPackageTabTypes(engine::ComponentRegistry& r) {
  using W = ContentWimoAds;
  // Several names differ by a single word, such as cached_interstitial_button_image and
  // cached_interstitial_video_button_image. Swapping two members of the same type would still
  // compile, so compare the string with the member on each line.
  r.Register<W>(
      "ContentWimoAds",
      FieldTable<W>()
          .Field("campaign_capping_toggle", &W::campaign_capping_toggle)
          .Field("creative_capping_toggle", &W::creative_capping_toggle)
          .Field("game_capping_toggle", &W::game_capping_toggle)
          .Field("input_ad_filter", &W::input_ad_filter)
          .Field("ad_filters_list_text", &W::ad_filters_list_text)
          .Field("input_target_campaign", &W::input_target_campaign)
          .Field("target_campaign_text", &W::target_campaign_text)
          .Field("cached_interstitial_button_image", &W::cached_interstitial_button_image)
          .Field("cached_interstitial_video_button_image",
                 &W::cached_interstitial_video_button_image)
          .Field("cached_rewarded_video_button_image", &W::cached_rewarded_video_button_image)
          .Field("cached_playable_button_image", &W::cached_playable_button_image)
          .Field("action_message", &W::action_message)
          .Field("add_filter_button", &W::add_filter_button)
          .Field("remove_filter_button", &W::remove_filter_button)
          .Field("set_target_campaign_button", &W::set_target_campaign_button)
          .Field("clear_target_campaign_button", &W::clear_target_campaign_button));
  using P = WimoPulseTabController;
  // Member names here are in camel case, unlike the tables above. The strings follow the members'
  // spelling exactly, including the capitals in userIDText.
  r.Register<P>("WimoPulseTabController",
                FieldTable<P>()
                    .Field("percentageInputField", &P::percentageInputField)
                    .Field("eventEntry", &P::eventEntry)
                    .Field("eventContentsParent", &P::eventContentsParent)
                    .Field("userIDText", &P::userIDText)
                    .Field("userIDButton", &P::userIDButton)
                    .Field("applyPercentageButton", &P::applyPercentageButton));
}

}  // namespace

// Call this with the registry that is to know the console's tabs. The helpers above are local to
// this file, so a new tab type has to be added to one of them or registered directly here to be
// reached.
void RegisterConsoleTabTypes(engine::ComponentRegistry& r) {
  RegisterPerformanceTypes(r);
  RegisterIntegrationTestTypes(r);
  using C = ContentGeneral;
  // Registered in place instead of through a helper. Besides references to buttons and texts, the
  // table carries gameSpeedStep, so a tuning value can be named in the same way as an interface
  // element.
  r.Register<C>(
      "ContentGeneral",
      FieldTable<C>()
          .Field("performanceMonitorEnableButton", &C::performanceMonitorEnableButton)
          .Field("performanceMonitorEnableButtonText", &C::performanceMonitorEnableButtonText)
          .Field("buildInfoText", &C::buildInfoText)
          .Field("copyInfoText", &C::copyInfoText)
          .Field("performancePopUp", &C::performancePopUp)
          .Field("hitbox", &C::hitbox)
          .Field("gameSpeedInput", &C::gameSpeedInput)
          .Field("copyInfoButton", &C::copyInfoButton)
          .Field("disablePopUpButton", &C::disablePopUpButton)
          .Field("showHitboxesButton", &C::showHitboxesButton)
          .Field("removeHitboxesButton", &C::removeHitboxesButton)
          .Field("increaseSpeedButton", &C::increaseSpeedButton)
          .Field("decreaseSpeedButton", &C::decreaseSpeedButton)
          .Field("gameSpeedStep", &C::gameSpeedStep));
  RegisterAbTypes(r);
  RegisterAdsTypes(r);
  RegisterPackageTabTypes(r);
}

}  // namespace WimoWORKS
