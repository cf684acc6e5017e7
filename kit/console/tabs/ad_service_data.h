#pragma once
// One row of the Ads tab: an ad's network, type and retry budget, its load
// state on one button and its network's switch on another. Each frame the
// row refreshes from the ad; a text or colour is written only when it
// changes, so an unchanged row costs no allocation. Main thread.

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/ads/ad_data.h"
#include "kit/console/scoped_connection.h"

namespace WimoWORKS {

class AdServiceData : public engine::Component {
 public:
  static constexpr engine::Color kWhite{1, 1, 1, 1};
  static constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
  static constexpr engine::Color kGreen{0, 1, 0, 1};
  static constexpr engine::Color kRed{1, 0, 0, 1};

  // Authoring time.
  engine::Ref<engine::Text> title_text;
  engine::Ref<engine::Image> ad_state_button_image;
  engine::Ref<engine::Text> ad_state_button_text;
  engine::Ref<engine::Text> disable_button_text;
  engine::Ref<engine::Image> disable_button_image;
  // The buttons that show the ad and switch its network.
  engine::Ref<engine::Button> show_ad_button;
  engine::Ref<engine::Button> toggle_button;

  std::shared_ptr<AdData> ad_data;

  void Init(const std::shared_ptr<AdData>& ad);
  void UpdateText();
  void UpdateAdStateButton();
  void UpdateEnableButtonState();
  void TogleAdService();
  // Shows a loaded ad at once, past the placement rules, timers and the
  // finished callback.
  void ShowAd();

  // The description line of an ad, written into `out`.
  static void BuildText(const AdData& ad, std::string& out);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "AdServiceData"; }

 private:
  std::string text_;
  ScopedConnection show_click_;
  ScopedConnection toggle_click_;
};

}  // namespace WimoWORKS
