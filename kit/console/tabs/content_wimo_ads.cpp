/*
 * Controls and displays the WimoAds network: capping switches, cached ads, filters and a target
 * campaign. Awake links the controls and starts InitRoutine, which fills the texts and then the
 * switches. Update watches for the ad services becoming initialized; that change collects this
 * network's ads, whose cached state then colours the show buttons on each frame. Filter and
 * campaign edits run as routines that check the input, pass it to WimoAds and read the stored
 * value back for display.
 */
#include "kit/console/tabs/content_wimo_ads.h"

#include "kit/ads/ad_service.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/wimo_ads/wimo_ads.h"
#include "kit/foundation/app_config/app_config.h"

namespace WimoWORKS {

using Ads::WimoAds;

namespace {

// An empty text counts as blank, and so does one made up only of spaces, tabs and line breaks.
bool IsBlank(const std::string& s) {
  for (char c : s)
    if (c != ' ' && (c < '\t' || c > '\r')) return false;
  return true;
}

// Called for the listed ads on each frame, so the image is written only when its colour really
// differs.
void SetColor(engine::Image* image, const engine::Color& color) {
  if (image && !(image->color == color)) image->color = color;
}

}  // namespace

void ContentWimoAds::Awake() {
  // The member pointer lets one helper link different handlers. The links capture this, so
  // OnDestroy has to drop them.
  auto toggle = [this](engine::Toggle* t, void (ContentWimoAds::*handler)(bool)) {
    links_.push_back(ScopedConnection::To(t, &engine::Toggle::onValueChanged,
                                          [this, handler](bool v) { (this->*handler)(v); }));
  };
  toggle(campaign_capping_toggle.get(), &ContentWimoAds::OnToggleCampaignCapping);
  toggle(creative_capping_toggle.get(), &ContentWimoAds::OnToggleCreativeCapping);
  toggle(game_capping_toggle.get(), &ContentWimoAds::OnToggleGameCapping);
  auto click = [this](engine::Component* on, void (ContentWimoAds::*handler)()) {
    // The cached-ad controls are given as images because their colour is what changes. The button
    // is looked up on the same object, which also works when a button itself is passed in.
    engine::Button* b = on ? on->gameObject()->GetComponent<engine::Button>() : nullptr;
    links_.push_back(
        ScopedConnection::To(b, &engine::Button::onClick, [this, handler] { (this->*handler)(); }));
  };
  click(cached_interstitial_button_image.get(), &ContentWimoAds::OnClickCachedInterstitialButton);
  click(cached_interstitial_video_button_image.get(),
        &ContentWimoAds::OnClickCachedInterstitialVideoButton);
  click(cached_rewarded_video_button_image.get(),
        &ContentWimoAds::OnClickCachedRewardedVideoButton);
  click(cached_playable_button_image.get(), &ContentWimoAds::OnClickCachedPlayableButton);
  click(add_filter_button.get(), &ContentWimoAds::OnAddFilter);
  click(remove_filter_button.get(), &ContentWimoAds::OnRemoveFilter);
  click(set_target_campaign_button.get(), &ContentWimoAds::OnSetTargetCampaign);
  click(clear_target_campaign_button.get(), &ContentWimoAds::OnClearTargetCampaign);
  StartRoutine(InitRoutine());
}

void ContentWimoAds::OnDestroy() {
  links_.clear();
}

engine::Routine ContentWimoAds::InitRoutine() {
  ads.clear();
  // The steps run one after another, so the switches keep their authored state until both texts
  // have been fetched.
  co_await ShowTargetCampaign();
  co_await ShowFilters();
  InitCappingToggleState();
}

engine::Routine ContentWimoAds::ShowTargetCampaign() {
  std::string campaign = co_await WimoAds::GetTargetAdCampaign();
  // The label is looked up after the wait, not before it, so one that vanished meanwhile is null
  // here and UpdateText skips it. The braces make a list of one line.
  UpdateText(target_campaign_text.get(), {campaign});
}

engine::Routine ContentWimoAds::ShowFilters() {
  std::vector<std::string> filters = co_await WimoAds::GetFilters();
  UpdateText(ad_filters_list_text.get(), filters);
}

void ContentWimoAds::Update() {
  // The services' flag is polled, so a change is noticed on the next frame on which this tab
  // updates.
  if (AdServices::ad_services_initialized != _ad_services_initialized)
    set_ad_services_initialized(AdServices::ad_services_initialized);
  if (_ad_services_initialized) UpdateCachedButtonsState();
}

void ContentWimoAds::set_ad_services_initialized(bool value) {
  if (value == _ad_services_initialized) return;
  // The handler runs while the field still holds the old value; the field takes the new one only
  // afterwards.
  OnAdServicesInitializedStateChanged(value);
  _ad_services_initialized = value;
}

void ContentWimoAds::OnAdServicesInitializedStateChanged(bool initialized) {
  // When the services go down the list is kept, but Update stops reading it because the flag is
  // false. The next initialization builds it afresh.
  if (!initialized) return;
  ads.clear();
  // Entries without an ad or a service are passed over before the service id is compared.
  for (const std::shared_ptr<AdData>& ad : AdServices::unique_ads)
    if (ad && ad->ad_service && ad->ad_service->service_id == AdService::SERVICE_WIMOADS)
      ads.push_back(ad);
}

void ContentWimoAds::UpdateCachedButtonsState() {
  for (const std::shared_ptr<AdData>& ad : ads) {
    const engine::Color& color = ad->is_ad_cached ? kCachedColor : kNotCachedColor;
    // Both video types colour both video buttons: a cached ad of either type marks the
    // interstitial video and the rewarded video as cached.
    if (ad->type == AdData::TYPE_INTERSTITIAL_VIDEO || ad->type == AdData::TYPE_VIDEO) {
      SetColor(cached_interstitial_video_button_image.get(), color);
      SetColor(cached_rewarded_video_button_image.get(), color);
    } else if (ad->type == AdData::TYPE_INTERSTITIAL) {
      SetColor(cached_interstitial_button_image.get(), color);
    } else if (ad->type == AdData::TYPE_PLAYABLE) {
      SetColor(cached_playable_button_image.get(), color);
    }
  }
}

void ContentWimoAds::InitCappingToggleState() {
  // Without settings the switches keep the state they have.
  if (!AppConfig::settings) return;
  const AppConfigSettings& s = *AppConfig::settings;
  // SetIsOn raises the change handler only when the value changes.
  if (campaign_capping_toggle)
    campaign_capping_toggle->SetIsOn(s.wimo_ads_capping_campaign_capping_enabled);
  if (creative_capping_toggle)
    creative_capping_toggle->SetIsOn(s.wimo_ads_capping_creative_capping_enabled);
  if (game_capping_toggle) game_capping_toggle->SetIsOn(s.wimo_ads_capping_game_capping_enabled);
}

void ContentWimoAds::OnToggleCampaignCapping(bool value) {
  // With no WimoAds instance the change is dropped, although the switch itself stays where the
  // user put it. The other two capping handlers work the same way.
  if (WimoAds* w = WimoAds::instance.get()) w->SetCampaignCappingState(value);
}

void ContentWimoAds::OnToggleCreativeCapping(bool value) {
  if (WimoAds* w = WimoAds::instance.get()) w->SetCreativeCappingState(value);
}

void ContentWimoAds::OnToggleGameCapping(bool value) {
  if (WimoAds* w = WimoAds::instance.get()) w->SetGameCappingState(value);
}

void ContentWimoAds::OnClickCachedInterstitialButton() {
  // The cached state is not tested here or in the other show handlers: the colour only informs,
  // and the call goes to WimoAds either way.
  if (WimoAds* w = WimoAds::instance.get()) w->ShowCachedInterstitial();
}

void ContentWimoAds::OnClickCachedInterstitialVideoButton() {
  if (WimoAds* w = WimoAds::instance.get()) w->ShowCachedInterstitialVideo();
}

void ContentWimoAds::OnClickCachedRewardedVideoButton() {
  if (WimoAds* w = WimoAds::instance.get()) w->ShowCachedRewardedVideo();
}

void ContentWimoAds::OnClickCachedPlayableButton() {
  if (WimoAds* w = WimoAds::instance.get()) w->ShowCachedPlayable();
}

void ContentWimoAds::OnAddFilter() {
  StartRoutine(FilterRoutine(FilterChange::Add));
}

void ContentWimoAds::OnRemoveFilter() {
  StartRoutine(FilterRoutine(FilterChange::Remove));
}

void ContentWimoAds::OnSetTargetCampaign() {
  StartRoutine(SetTargetCampaignRoutine(false));
}

void ContentWimoAds::OnClearTargetCampaign() {
  StartRoutine(SetTargetCampaignRoutine(true));
}

engine::Routine ContentWimoAds::FilterRoutine(FilterChange change) {
  // The text is copied before the wait, so later typing cannot alter what this routine works with.
  // A missing field gives a blank text, which ValidateInput refuses.
  const std::string input = input_ad_filter ? input_ad_filter->text() : std::string();
  const bool add = change == FilterChange::Add;
  // The success message is shown before the filter call and rests on the input not being blank,
  // not on a result from WimoAds.
  if (ValidateInput(input, add ? "Successfully added filter." : "Successfully removed filter.",
                    "Ad Filter cannot be empty.")) {
    if (add)
      WimoAds::AddFilter(input);
    else
      WimoAds::RemoveFilter(input);
  }
  // The list is fetched after the change so that it includes it. It is also refreshed when the
  // input was refused.
  co_await ShowFilters();
}

engine::Routine ContentWimoAds::SetTargetCampaignRoutine(bool clear) {
  // Clearing takes nothing from the input field, so it bypasses ValidateInput and sets its message
  // directly.
  if (clear) {
    WimoAds::SetTargetAdCampaign("");
    Message("Cleared target ad campaign.", successful_message_color);
  } else {
    const std::string input = input_target_campaign ? input_target_campaign->text() : std::string();
    if (ValidateInput(input, "Successfully set the target campaign.",
                      "Ad Campaign cannot be empty."))
      WimoAds::SetTargetAdCampaign(input);
  }
  // Reading the campaign back from WimoAds shows what is stored there, not merely what was typed.
  co_await ShowTargetCampaign();
}

void ContentWimoAds::Message(const std::string& text, const engine::Color& color) {
  if (!action_message) return;
  action_message->text = text;
  action_message->color = color;
}

// Tests and reports in one step: the caller gets the verdict and the user has already seen the
// matching message. The text is not trimmed, so " a " passes and goes on with its spaces.
bool ContentWimoAds::ValidateInput(const std::string& input, const std::string& success_text,
                                   const std::string& failure_text) {
  if (IsBlank(input)) {
    Message(failure_text, error_message_color);
    return false;
  }
  Message(success_text, successful_message_color);
  return true;
}

// Each line ends with a line break, the last one too: "a" and "b" give "a\nb\n". An empty list
// clears the label, which is how a removed last filter disappears from view.
void ContentWimoAds::UpdateText(engine::Text* display, const std::vector<std::string>& lines) {
  if (!display) return;
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  display->text = std::move(text);
}

}  // namespace WimoWORKS
