/*
 * Shows a report either as a short title or in full, with Init setting both texts and Toggle
 * switching between them and refitting the height.
 */
#include "kit/console/tabs/integration_tests/integration_test_entry.h"

#include <algorithm>

namespace WimoWORKS {

void IntegrationTestEntry::Init(const std::string& value) {
  fullText = value;
  size_t first_line = value.find('\n');
  // Without a line break, or with one at the very start, the whole text is the title candidate,
  // still cut at kShortLength.
  if (first_line == std::string::npos || first_line == 0) first_line = value.size();
  testName_ = value.substr(0, std::min(first_line, kShortLength));
  if (text) text->text = showFull ? fullText : testName_;
  if (button) button->onClick.RemoveAllListeners();
  click_ = ScopedConnection::To(button.get(), &engine::Button::onClick, [this] { Toggle(); });
}

void IntegrationTestEntry::Toggle() {
  showFull = !showFull;
  if (text) text->text = showFull ? fullText : testName_;
  UpdateHeight();
}

void IntegrationTestEntry::UpdateHeight() {
  if (!rt || !text) return;
  rt->SetSizeWithCurrentAnchors(1, text->preferredHeight() + kHeightPadding);
}

}  // namespace WimoWORKS
