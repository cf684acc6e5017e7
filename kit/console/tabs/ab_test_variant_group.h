#pragma once
// One variant row of the A/B tab: its label shows the variant id (the
// authored text holds "{TEST_VARIANT_ID}") and its button assigns it.
// Main thread.

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"
#include "kit/foundation/config/app_config_ab_test_variant.h"

namespace WimoWORKS {

class ABTestVariantGroup : public engine::Component {
 public:
  static constexpr const char* TEMPLATE_TEST_VARIANT_ID = "{TEST_VARIANT_ID}";

  engine::Event<const AppConfigABTestVariant&> ABTestVariantAssignedEvent;

  // Authoring time.
  engine::Ref<engine::Button> assign_button;
  engine::Ref<engine::Text> label_text;

  AppConfigABTestVariant ab_test_variant;
  bool initialized = false;

  // Keeps the variant and fills the label, once.
  ABTestVariantGroup* Init(const AppConfigABTestVariant& variant);
  void OnClickAssignButton();

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ABTestVariantGroup"; }

 private:
  ScopedConnection click_;
};

}  // namespace WimoWORKS
