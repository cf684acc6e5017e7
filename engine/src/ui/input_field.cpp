/*
 * Edits UTF-8 text while focused. Update applies the typed bytes and Backspace to a copy and
 * commits it through SetText, which enforces the limit and reports changes; LateUpdate then shows
 * the result in the text component. A newline, the Return key or disabling the field ends the edit
 * and fires onEndEdit.
 */
#include "engine/ui/input_field.h"

#include "engine/input/input.h"
#include "engine/ui/text_input.h"

namespace engine {

namespace {
// Code points in a UTF-8 text.
size_t CountChars(const std::string& s) {
  size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character, so the pair C3 A9 counts as one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
void PopChar(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Stops once the lead byte is gone, so a whole character is removed.
    if ((c & 0xC0) != 0x80) break;
  }
}
}  // namespace

std::string InputField::Limited(const std::string& t) const {
  if (characterLimit <= 0 || CountChars(t) <= size_t(characterLimit)) return t;
  std::string out;
  size_t n = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    // Stops at the lead byte of the first character over the limit, so none is split.
    if ((c & 0xC0) != 0x80 && ++n > size_t(characterLimit)) break;
    out += t[i];
  }
  return out;
}

void InputField::SetText(const std::string& t) {
  const std::string v = Limited(t);
  if (v == text_) return;
  text_ = v;
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text_ = Limited(t);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  TextInput::Take();  // what was typed before the focus is not for this field
  TextInput::NotifyFocus(true);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the callbacks, so a handler that deactivates again returns at once.
  focused_ = false;
  TextInput::NotifyFocus(false);
  // A copy, so a handler that sets the text does not change its own argument.
  const std::string t = text_;
  onEndEdit.Invoke(t);
}

void InputField::OnPointerClick(const PointerEventData&) {
  ActivateInputField();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

std::string InputField::DisplayText() const {
  if (contentType == ContentType::Password) return std::string(CountChars(text_), asteriskChar);
  return text_;
}

void InputField::Update() {
  if (!focused_) return;
  std::string typed = TextInput::Take();
  std::string next = text_;
  for (char c : typed) {
    if (c == '\n' || c == '\r') {
      // Committed first, so onEndEdit gets the final text; anything typed after the newline is
      // dropped.
      SetText(next);
      DeactivateInputField();
      return;
    }
    if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) next += c;
  }
  if (Input::GetKeyDown(KeyCode::Backspace)) PopChar(next);
  SetText(next);
  if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (Text* t = textComponent.get()) {
    // Typed markup must appear as written and not be interpreted.
    t->supportRichText = false;
    t->text = DisplayText();
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace engine
