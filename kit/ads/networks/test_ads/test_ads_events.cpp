/*
 * Connects a button of the test overlay to the controller: a click closes the test ad with the
 * result chosen by `completed`, which is read at click time.
 */
#include "kit/ads/networks/test_ads/test_ads_events.h"

#include "kit/ads/networks/test_ads/test_ads_controller.h"

namespace WimoWORKS {

void TestAdsEvents::CloseCompleted() {
  if (TestAdsController* controller = TestAdsController::instance.get()) controller->CloseAd(true);
}

void TestAdsEvents::CloseNotCompleted() {
  if (TestAdsController* controller = TestAdsController::instance.get()) controller->CloseAd(false);
}

void TestAdsEvents::Awake() {
  engine::Button* button = gameObject()->GetComponent<engine::Button>();
  if (!button) return;
  button_ = engine::Ref<engine::Button>(button);
  click_ = button->onClick.AddListener([this] {
    if (completed)
      CloseCompleted();
    else
      CloseNotCompleted();
  });
}

// The listener holds a raw `this`, so it must go before the component does.
void TestAdsEvents::OnDestroy() {
  if (engine::Button* button = button_.get()) button->onClick.RemoveListener(click_);
}

}  // namespace WimoWORKS
