/*
 * Forwards the button's clicks to OnClick and sends out OnWarningImageUpdate when the warning mark
 * is set.
 */
#include "kit/console/console_button.h"

#include "engine/core/screen.h"

namespace WimoWORKS {

void ConsoleButton::Awake() {
  click_ =
      ScopedConnection::To(button.get(), &engine::Button::onClick, [this] { OnClickListener(); });
}

// Portrait screens get a fixed size: 1080x1920 gives 125x40, while square and landscape screens
// keep the authored one.
void ConsoleButton::OnEnable() {
  if (rt && engine::Screen::width() < engine::Screen::height()) rt->SetSizeDelta({125, 40});
}

void ConsoleButton::SetButtonText(const std::string& name) {
  if (text) text->text = name;
  buttonName = name;
}

engine::Color ConsoleButton::WarningColor() const {
  return warningImage ? warningImage->color : engine::Color::clear();
}

// The event follows the change so listeners read the new colour, and is raised even without an
// image.
void ConsoleButton::SetWarningColor(engine::Color c) {
  if (warningImage) warningImage->color = c;
  OnWarningImageUpdate.Invoke();
}

bool ConsoleButton::WarningEnabled() const {
  return warningImage && warningImage->gameObject()->activeSelf();
}

void ConsoleButton::SetWarningEnabled(bool on) {
  if (warningImage) warningImage->gameObject()->SetActive(on);
  OnWarningImageUpdate.Invoke();
}

}  // namespace WimoWORKS
