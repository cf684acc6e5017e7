/*
 * Stands in for a real ad network on screen: ShowAd puts up a labelled overlay, and CloseAd
 * removes it and passes the result to the close callback. Apart from that, Awake builds a hidden
 * panel once, and Update places and draws it each frame according to `showPanel`. The callback
 * should be set before an ad is shown, since a missing template closes the ad inside ShowAd
 * itself.
 */
#include "kit/ads/networks/test_ads/test_ads_controller.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

using Logging::WimoLogger;

// A second copy leaves before it builds a panel, so there is nothing of its own to clean up.
void TestAdsController::Awake() {
  if (instance && instance.get() != this) {
    engine::Destroy(this);
    return;
  }
  instance = engine::Ref<TestAdsController>(this);
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  position = engine::Vector2(w - panelAdSize.x - offset.x, h - panelAdSize.y - offset.y);
  texture = engine::Color(1, 0, 0, 1);

  // The red test panel: an overlay canvas with one image, shown while showPanel.
  engine::SceneObject* panel = engine::SceneObject::Create("TestPanelAd", transform());
  panel->SetActive(false);
  panel->AddComponent<engine::RectTransform>();
  panel->AddComponent<engine::Canvas>()->sortingOrder = 1400;
  engine::SceneObject* rect = engine::SceneObject::Create("Panel", panel->transform());
  auto* rt = rect->AddComponent<engine::RectTransform>();
  // Both anchors sit at the canvas's bottom-left corner and the pivot is the panel's top-left
  // corner, so the anchored position in DrawPanel places that corner.
  rt->SetAnchorMin(engine::Vector2(0, 0));
  rt->SetAnchorMax(engine::Vector2(0, 0));
  rt->SetPivot(engine::Vector2(0, 1));
  rect->AddComponent<engine::Image>()->color = texture;
  panel_ = engine::Ref<engine::SceneObject>(panel);
  panel_rect_ = engine::Ref<engine::RectTransform>(rt);
}

void TestAdsController::OnDestroy() {
  // A duplicate that Awake removed also gets here; the check keeps it from clearing the real
  // instance.
  if (instance.get() == this) instance = engine::Ref<TestAdsController>();
}

void TestAdsController::Update() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // The hook is tested before the call because calling an empty std::function throws. When the
  // condition fails, the last position and scale stay in use.
  if (showPanel && console_open && console_open()) {
    // The longer screen side sets the scale. At 2560x1440 it is 2, so the position is 2560 - 95 *
    // 2 = 2370 and 1440 - 120 * 2 = 1200.
    multiplier = std::max(w, h) / 1280.0f;
    position = engine::Vector2(w - (panelAdSize.x + offset.x) * multiplier,
                               h - (panelAdSize.y + offset.y) * multiplier);
  }
  DrawPanel();
}

void TestAdsController::DrawPanel() {
  engine::SceneObject* panel = panel_.get();
  engine::RectTransform* rt = panel_rect_.get();
  if (!panel || !rt) return;
  if (panel->activeSelf() != showPanel) panel->SetActive(showPanel);
  if (!showPanel) return;
  // position is measured from the top-left corner; the canvas from the bottom-left.
  const float h = static_cast<float>(engine::Screen::height());
  // With a height of 1440 and a position.y of 1200 the top edge lies 240 above the bottom.
  rt->SetAnchoredPosition(engine::Vector2(position.x, h - position.y));
  rt->SetSizeDelta(engine::Vector2(panelAdSize.x * multiplier, panelAdSize.y * multiplier));
}

void TestAdsController::ShowAd(const std::string& ad_type, const std::string& ad_location) {
  if (engine::SceneObject* old = overlay_.get()) engine::Destroy(old);
  if (!test_ad_template) {
    WimoLogger::LogError("TestAdsController: no test ad template; the test ad closes at once");
    // Closing with false still runs the callback, so the caller is not left waiting for an ad that
    // never opened.
    CloseAd(false);
    return;
  }
  engine::SceneObject* overlay = engine::Instantiate(*test_ad_template);
  overlay_ = engine::Ref<engine::SceneObject>(overlay);
  TestAdsReferences* refs = overlay ? overlay->GetComponentInChildren<TestAdsReferences>(true) : nullptr;
  testAdsReferences = engine::Ref<TestAdsReferences>(refs);
  if (!refs) return;
  if (engine::Text* text = refs->textAdLocationName.get()) text->text = ad_location;
  if (engine::Text* text = refs->textAdTypeName.get()) text->text = ad_type;
}

void TestAdsController::CloseAd(bool completed) {
  if (engine::SceneObject* overlay = overlay_.get()) engine::Destroy(overlay);
  overlay_ = engine::Ref<engine::SceneObject>();
  testAdsReferences = engine::Ref<TestAdsReferences>();
  // Runs last because the callback may open the next ad; clearing the references after it would
  // lose the new overlay.
  if (close_callback) close_callback(completed);
}

}  // namespace WimoWORKS
