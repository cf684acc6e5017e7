#pragma once
// The test ad network's scene side, on the kit's persistent object: opens the
// full-screen test overlay (a copy of `test_ad_template`) naming the placement
// and the ad type, closes it with the pressed button's result, and draws the
// red test panel at `position` while `showPanel`. One instance: a second copy
// of the component removes itself. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "kit/ads/networks/test_ads/test_ads_references.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace WimoWORKS {

class TestAdsController : public engine::Component {
 public:
  static inline engine::Ref<TestAdsController> instance;

  std::shared_ptr<engine::Prefab> test_ad_template;
  bool showPanel = false;
  engine::Ref<TestAdsReferences> testAdsReferences;  // of the open overlay
  std::function<void(bool)> close_callback;
  engine::Color texture{1, 0, 0, 1};  // the panel's 1x1 fill
  engine::Vector2 position;
  engine::Vector2 panelAdSize{85, 110};
  engine::Vector2 offset{10, 10};
  float multiplier = 1;

  void ShowAd(const std::string& ad_type, const std::string& ad_location);
  void CloseAd(bool completed);
  void SetCloseCallback(std::function<void(bool)> callback) { close_callback = std::move(callback); }
  void ShowPanelAd() { showPanel = true; }
  void HidePanelAd() { showPanel = false; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "TestAdsController"; }

  // Whether the developer console is open; unset reads as closed.
  static inline std::function<bool()> console_open;
  // Forgets the instance and the console hook (tests).
  static void Reset() {
    instance = engine::Ref<TestAdsController>();
    console_open = nullptr;
  }

 private:
  void DrawPanel();
  engine::Ref<engine::SceneObject> overlay_;
  engine::Ref<engine::SceneObject> panel_;
  engine::Ref<engine::RectTransform> panel_rect_;
};

}  // namespace WimoWORKS
