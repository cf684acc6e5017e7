/*
 * Checks a typed snapshot name and passes the user's choice on as an event. Each edit stores the
 * text and sets whether Confirm can be pressed, and the click checks the stored text again before
 * OnConfirmed raises it. OnEnable connects the controls and OnDisable disconnects them, so nothing
 * is heard while the dialog is hidden.
 */
#include "kit/console/create_snapshot_popup.h"

#include "kit/console/saved_data_text.h"

namespace WimoWORKS {

const std::set<char>& CreateSnapshotPopup::invalid_chars() {
  static const std::set<char> chars = {'\0', '/', '\\'};
  return chars;
}

bool CreateSnapshotPopup::ValidateInput(std::string_view text) {
  const std::string trimmed = SavedDataText::Trim(text);
  if (trimmed.empty()) return false;
  // The untrimmed text is searched, while blank and dot names are judged trimmed: "a/b" fails
  // here, " .. " fails below, "a.b" passes.
  for (char c : text)
    if (invalid_chars().count(c)) return false;
  return trimmed != "." && trimmed != "..";
}

// Does no check of its own; a direct caller must validate input_text first.
void CreateSnapshotPopup::OnConfirmed() {
  ConfirmedEvent.Invoke(input_text);
}
void CreateSnapshotPopup::OnCanceled() {
  CanceledEvent.Invoke();
}

void CreateSnapshotPopup::OnInputChanged(const std::string& text) {
  input_text = text;
  if (confirm_button) confirm_button->interactable = ValidateInput(text);
}

void CreateSnapshotPopup::Awake() {
  if (confirm_button) confirm_button->interactable = false;
}

void CreateSnapshotPopup::OnEnable() {
  // The text stays between showings, and so does what it allows.
  if (confirm_button) confirm_button->interactable = ValidateInput(input_text);
  cancel_ =
      ScopedConnection::To(cancel_button.get(), &engine::Button::onClick, [this] { OnCanceled(); });
  confirm_ = ScopedConnection::To(confirm_button.get(), &engine::Button::onClick, [this] {
    // A click that slipped past a disabled button never confirms a bad name.
    if (ValidateInput(input_text)) OnConfirmed();
  });
  changed_ = ScopedConnection::To(input_field.get(), &engine::InputField::onValueChanged,
                                  [this](const std::string& t) { OnInputChanged(t); });
}

void CreateSnapshotPopup::OnDisable() {
  cancel_.Reset();
  confirm_.Reset();
  changed_.Reset();
}

}  // namespace WimoWORKS
