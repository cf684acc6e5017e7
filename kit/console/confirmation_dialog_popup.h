#pragma once
// A yes/no dialog: Present sets its texts and callbacks and shows it; its
// two buttons run Cancel and Confirm, each of which calls its callback once
// and hides the dialog.

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"

namespace WimoWORKS {

class ConfirmationDialogPopup : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Text> cancel_label;
  engine::Ref<engine::Text> confirm_label;
  engine::Ref<engine::Button> cancel_button;
  engine::Ref<engine::Button> confirm_button;
  std::function<void()> on_cancel;
  std::function<void()> on_confirm;

  void Present(const std::string& text, const std::string& cancel_text,
               const std::string& confirm_text, std::function<void()> cancel,
               std::function<void()> confirm);
  void Cancel();
  void Confirm();

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ConfirmationDialogPopup"; }

 private:
  ScopedConnection cancel_click_;
  ScopedConnection confirm_click_;
};

}  // namespace WimoWORKS
