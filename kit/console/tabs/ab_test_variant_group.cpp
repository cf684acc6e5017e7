/*
 * Holds one variant and reports it through ABTestVariantAssignedEvent when its button is clicked.
 * Init supplies the variant and label, while Awake wires the button, so the two may run in either
 * order.
 */
#include "kit/console/tabs/ab_test_variant_group.h"

#include <string>

#include "kit/console/tabs/label_template.h"

namespace WimoWORKS {

void ABTestVariantGroup::Awake() {
  click_ = ScopedConnection::To(assign_button.get(), &engine::Button::onClick,
                                [this] { OnClickAssignButton(); });
}

void ABTestVariantGroup::OnDestroy() {
  click_.Reset();
}

ABTestVariantGroup* ABTestVariantGroup::Init(const AppConfigABTestVariant& variant) {
  // A second call keeps the first variant; the placeholder has already been replaced by then.
  if (initialized) return this;
  ab_test_variant = variant;
  if (label_text)
    ReplaceAll(label_text->text, TEMPLATE_TEST_VARIANT_ID, std::to_string(variant.variant_id));
  initialized = true;
  return this;
}

void ABTestVariantGroup::OnClickAssignButton() {
  ABTestVariantAssignedEvent.Invoke(ab_test_variant);
}

}  // namespace WimoWORKS
