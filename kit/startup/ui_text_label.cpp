/*
 * Passes text to a Text found on demand; does nothing without one.
 */
#include "kit/startup/ui_text_label.h"

namespace WimoWORKS {

void UiTextLabel::SetText(const std::string& text) {
  if (!target) target = gameObject()->GetComponent<engine::Text>();
  if (engine::Text* label = target.get()) label->text = text;
}

}  // namespace WimoWORKS
