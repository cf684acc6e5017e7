/*
 * Builds a list row from a text and keeps both its short and its full form, so a tap only swaps
 * strings and refits the height. Init enters the row in the shared instances list and connects the
 * buttons; destruction undoes both.
 */
#include "kit/console/log_entry.h"

#include <algorithm>

#include "engine/core/routine.h"
#include "engine/core/screen.h"
#include "engine/ui/clipboard.h"

namespace WimoWORKS {

namespace {
engine::Routine ResetCopyLabel(engine::Ref<engine::Text> label) {
  co_await engine::Seconds(3);
  // The row may be destroyed during the wait, so the reference is tested again before use.
  if (label) label->text = "Copy";
}
}  // namespace

LogEntry::~LogEntry() {
  Unregister();
}

void LogEntry::OnDestroy() {
  Unregister();
  click_.Reset();
  copy_click_.Reset();
}

void LogEntry::Unregister() {
  // Erasing an absent pointer does nothing, which lets OnDestroy and the destructor both call
  // this.
  std::erase(instances, this);
}

void LogEntry::Init(const std::string& value, engine::Color color) {
  instances.push_back(this);
  full_text = value;
  size_t first_line = value.find('\n');
  // Without a line break, or with one at the very start, the whole text counts as the first line;
  // otherwise "\nabc" would give an empty row.
  if (first_line == std::string::npos || first_line == 0) first_line = value.size();
  short_text = value.substr(0, std::min(first_line, kShortLength));
  if (first_line >= kShortLength) short_text += "...";
  if (engine::Screen::width() < engine::Screen::height()) {
    if (text) text->fontSize = kPortraitFontSize;
    if (rt) {
      const engine::Vector2 size = rt->sizeDelta();
      rt->SetSizeDelta({size.x * kPortraitWidthFactor, size.y});
    }
  }
  if (text) {
    text->text = short_text;
    text->color = color;
  }
  click_ = ScopedConnection::To(button.get(), &engine::Button::onClick, [this] { ToggleText(); });
  copy_click_ = ScopedConnection::To(copy_button.get(), &engine::Button::onClick,
                                     [this] { CopyToClipboard(); });
}

void LogEntry::LateUpdate() {
  if (!height_pending_) return;
  height_pending_ = false;
  UpdateHeight();
}

void LogEntry::ToggleText() {
  show_full = !show_full;
  if (text) text->text = show_full ? full_text : short_text;
  UpdateHeight();
}

void LogEntry::UpdateHeight() {
  if (!rt || !text) return;
  rt->SetSizeWithCurrentAnchors(1, text->preferredHeight() + 10);
}

void LogEntry::IncreaseCounter() {
  if (!counter_text) return;
  // The counter starts at 1 for the message itself, so the first repeat shows 2.
  ++counter;
  counter_text->text = std::to_string(counter);
  counter_text->gameObject()->SetActive(true);
}

void LogEntry::UpdateText(const std::string& value) {
  full_text = value;
  if (show_full && text) text->text = full_text;
}

void LogEntry::CopyToClipboard() {
  if (copy_button_text) copy_button_text->text = "Coppied!";
  engine::Clipboard::SetText(full_text);
  if (!isActiveAndEnabled()) return;
  StartRoutine(ResetCopyLabel(copy_button_text));
}

}  // namespace WimoWORKS
