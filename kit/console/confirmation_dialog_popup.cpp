/*
 * Awake ties the two buttons to Cancel and Confirm, and Present stores one callback for each. A
 * choice takes its callback out of the member, runs it, then hides the dialog; the other callback
 * stays stored until the next Present replaces it.
 */
#include "kit/console/confirmation_dialog_popup.h"

namespace WimoWORKS {

void ConfirmationDialogPopup::Awake() {
  cancel_click_ =
      ScopedConnection::To(cancel_button.get(), &engine::Button::onClick, [this] { Cancel(); });
  confirm_click_ =
      ScopedConnection::To(confirm_button.get(), &engine::Button::onClick, [this] { Confirm(); });
}

void ConfirmationDialogPopup::OnDestroy() {
  cancel_click_.Reset();
  confirm_click_.Reset();
}

void ConfirmationDialogPopup::Present(const std::string& text, const std::string& cancel_text,
                                      const std::string& confirm_text, std::function<void()> cancel,
                                      std::function<void()> confirm) {
  if (label) label->text = text;
  if (cancel_label) cancel_label->text = cancel_text;
  if (confirm_label) confirm_label->text = confirm_text;
  gameObject()->SetActive(true);
  on_cancel = std::move(cancel);
  on_confirm = std::move(confirm);
}

void ConfirmationDialogPopup::Cancel() {
  // The member is emptied before the call, so a callback that calls Cancel again does not run
  // twice.
  auto cb = std::move(on_cancel);
  on_cancel = nullptr;
  if (cb) cb();
  gameObject()->SetActive(false);
}

void ConfirmationDialogPopup::Confirm() {
  auto cb = std::move(on_confirm);
  on_confirm = nullptr;
  if (cb) cb();
  gameObject()->SetActive(false);
}

}  // namespace WimoWORKS
