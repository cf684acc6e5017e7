#pragma once
// The console tab of the own ad network client ("WimoAds", added by the
// network's adapter from its packaged template): the client's three capping
// switches, its cached ads of each kind shown on demand, its ad filters and
// target campaign, and four buttons coloured by whether an ad of their kind
// is cached. The client answers its queries only once it has initialised,
// so a tab created early fills in later. Main thread; the routines stop
// with the tab.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "kit/ads/ad_data.h"
#include "kit/console/scoped_connection.h"

namespace WimoWORKS {

class ContentWimoAds : public engine::Component {
 public:
  static constexpr engine::Color successful_message_color{0, 1, 0, 1};
  static constexpr engine::Color error_message_color{1, 0, 0, 1};
  static constexpr engine::Color kCachedColor{0, 1, 0, 1};
  static constexpr engine::Color kNotCachedColor{1, 1, 1, 1};

  // Authoring time.
  engine::Ref<engine::Toggle> campaign_capping_toggle;
  engine::Ref<engine::Toggle> creative_capping_toggle;
  engine::Ref<engine::Toggle> game_capping_toggle;
  engine::Ref<engine::InputField> input_ad_filter;
  engine::Ref<engine::Text> ad_filters_list_text;
  engine::Ref<engine::InputField> input_target_campaign;
  engine::Ref<engine::Text> target_campaign_text;
  engine::Ref<engine::Image> cached_interstitial_button_image;
  engine::Ref<engine::Image> cached_interstitial_video_button_image;
  engine::Ref<engine::Image> cached_rewarded_video_button_image;
  engine::Ref<engine::Image> cached_playable_button_image;
  engine::Ref<engine::Text> action_message;
  // The filter and campaign buttons (the show-cached buttons carry the images).
  engine::Ref<engine::Button> add_filter_button;
  engine::Ref<engine::Button> remove_filter_button;
  engine::Ref<engine::Button> set_target_campaign_button;
  engine::Ref<engine::Button> clear_target_campaign_button;

  // Run time.
  bool _ad_services_initialized = false;
  std::vector<std::shared_ptr<AdData>> ads;

  bool ad_services_initialized() const { return _ad_services_initialized; }
  void set_ad_services_initialized(bool value);

  void OnToggleCampaignCapping(bool value);
  void OnToggleCreativeCapping(bool value);
  void OnToggleGameCapping(bool value);
  void OnClickCachedInterstitialButton();
  void OnClickCachedInterstitialVideoButton();
  void OnClickCachedRewardedVideoButton();
  void OnClickCachedPlayableButton();
  void OnAddFilter();
  void OnRemoveFilter();
  void OnSetTargetCampaign();
  void OnClearTargetCampaign();

  bool ValidateInput(const std::string& input, const std::string& success_text,
                     const std::string& failure_text);
  static void UpdateText(engine::Text* display, const std::vector<std::string>& lines);
  void InitCappingToggleState();
  void OnAdServicesInitializedStateChanged(bool initialized);
  void UpdateCachedButtonsState();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ContentWimoAds"; }

 private:
  enum class FilterChange { Add, Remove };
  engine::Routine InitRoutine();
  engine::Routine FilterRoutine(FilterChange change);
  engine::Routine SetTargetCampaignRoutine(bool clear);
  engine::Routine ShowFilters();
  engine::Routine ShowTargetCampaign();
  void Message(const std::string& text, const engine::Color& color);
  std::vector<ScopedConnection> links_;
};

}  // namespace WimoWORKS
