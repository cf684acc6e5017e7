#pragma once
// The form that logs in to the saved-data manager. The typed user name and
// password live only in the two inputs, which are emptied whenever the form
// is shown or hidden and after a failed login; neither is logged.

#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"
#include "kit/foundation/game_snapshots/game_snapshot_controller.h"

namespace WimoWORKS {

class LoginForm : public engine::Component {
 public:
  using Message = GameSnapshotController::Message;
  static constexpr float HIDE_DELAY_SECONDS = 0.5f;

  engine::Event<> LoggedInEvent;
  engine::Ref<engine::InputField> username_input;
  engine::Ref<engine::InputField> password_input;  // shows every character masked
  engine::Ref<engine::Button> login_button;
  engine::Ref<engine::Text> info_message;

  void Show(const std::optional<Message>& message = std::nullopt);
  void OnSubmitForm();
  static bool ValidateInput(const std::string& user_name, const std::string& password);
  void SetInfoText(const Message& message) { SetInfoText(message.text, message.type); }
  void SetInfoText(const std::string& text, Message::Type type);
  void ResetInfoText();
  void ResetInputFields();
  void OnNotAuthenticatedAction(const Message& message) { Show(message); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "LoginForm"; }

 private:
  void OnLoginResult(const std::optional<LoginResponse>& reply);
  ScopedConnection submit_, not_authenticated_;
};

}  // namespace WimoWORKS
