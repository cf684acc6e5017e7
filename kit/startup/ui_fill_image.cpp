/*
 * Writes clamped progress to an Image, looking one up while target is empty.
 */
#include "kit/startup/ui_fill_image.h"

#include <algorithm>

namespace WimoWORKS {

void UiFillImage::SetFillAmount(float amount) {
  // Retried on each call until an Image is found.
  if (!target) target = gameObject()->GetComponent<engine::Image>();
  if (engine::Image* image = target.get()) {
    image->fillAmount = std::clamp(amount, 0.0f, 1.0f);
    image->SetVerticesDirty();
  }
}

}  // namespace WimoWORKS
