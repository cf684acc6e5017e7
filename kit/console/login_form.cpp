/*
 * Takes a user name and password from two inputs, sends them to GameSnapshotController and shows
 * the outcome in an info line. The submit button is connected from Awake to OnDestroy, while the
 * not-authenticated event is connected only while the form is enabled. A reply arrives through a
 * callback, and a successful one raises LoggedInEvent and then hides the form after a short delay.
 */
#include "kit/console/login_form.h"

#include "engine/core/routine.h"
#include "kit/console/saved_data_text.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

using Logging::WimoLogger;

namespace {
engine::Routine HideLater(engine::SceneObject* form, float seconds) {
  co_await engine::RealtimeSeconds(seconds);
  form->SetActive(false);
}
}  // namespace

void LoginForm::Awake() {
  submit_ = ScopedConnection::To(login_button.get(), &engine::Button::onClick,
                                 [this] { OnSubmitForm(); });
}

// Dropping the connections here keeps the button and the controller's event from calling into a
// destroyed form through the captured this.
void LoginForm::OnDestroy() {
  submit_.Reset();
  not_authenticated_.Reset();
}

void LoginForm::OnEnable() {
  not_authenticated_ =
      ScopedConnection::To(GameSnapshotController::NotAuthenticatedActionEvent,
                           [this](const Message& m) { OnNotAuthenticatedAction(m); });
  ResetInputFields();
  ResetInfoText();
}

void LoginForm::OnDisable() {
  not_authenticated_.Reset();
  ResetInputFields();
  ResetInfoText();
}

void LoginForm::Show(const std::optional<Message>& message) {
  if (message) SetInfoText(*message);
  gameObject()->SetActive(true);
}

bool LoginForm::ValidateInput(const std::string& user_name, const std::string& password) {
  return !SavedDataText::IsBlank(user_name) && !SavedDataText::IsBlank(password);
}

void LoginForm::SetInfoText(const std::string& text, Message::Type type) {
  if (!info_message) return;
  info_message->text = text;
  const auto c = Message::ColorOf(type);
  info_message->color = engine::Color{c.r, c.g, c.b, c.a};
}

void LoginForm::ResetInfoText() {
  if (!info_message) return;
  info_message->text.clear();
  info_message->color = engine::Color{1, 1, 1, 1};
}

void LoginForm::ResetInputFields() {
  // Emptied without notifying, so clearing the inputs does not look like typing to their
  // listeners.
  if (password_input) password_input->SetTextWithoutNotify("");
  if (username_input) username_input->SetTextWithoutNotify("");
}

void LoginForm::OnSubmitForm() {
  const std::string user = username_input ? username_input->text() : std::string();
  const std::string password = password_input ? password_input->text() : std::string();
  SetInfoText("Authenticating...", Message::Type::Info);
  // Blank input ends here with the error replacing the "Authenticating..." text, and no request is
  // sent.
  if (!ValidateInput(user, password)) {
    SetInfoText("Username/password cannot be empty.", Message::Type::Error);
    return;
  }
  // The reply can come after the form is gone, so the callback holds a reference that it tests
  // instead of a bare this; a late reply is then dropped.
  engine::Ref<LoginForm> self(this);
  GameSnapshotController::Authenticate(user, password,
                                       [self](const std::optional<LoginResponse>& reply) {
                                         if (LoginForm* form = self.get())
                                           form->OnLoginResult(reply);
                                       });
}

void LoginForm::OnLoginResult(const std::optional<LoginResponse>& reply) {
  // An empty reply means that no answer was obtained, which is kept apart from an answer that
  // refuses the login.
  if (!reply) {
    SetInfoText("Failed communicating with server.", Message::Type::Error);
  } else if (reply->status == ResponseCodes::STATUS_SUCCESS) {
    SetInfoText("Authenticated successfully.", Message::Type::Success);
    LoggedInEvent.Invoke();
    // Checked after the event because a listener may already have hidden the form. The delay of
    // half a second leaves the success text readable.
    if (isActiveAndEnabled())
      engine::StartRoutine(this, HideLater(gameObject(), HIDE_DELAY_SECONDS));
  } else if (reply->status == ResponseCodes::STATUS_FAILED) {
    SetInfoText("Authentication failed.", Message::Type::Error);
    // Only the inputs are emptied, so the error text stays visible for the next try.
    ResetInputFields();
  } else {
    SetInfoText("Unhandled response from server.", Message::Type::Error);
    WimoLogger::LogWarning("Unhandled login response with status: " + reply->status);
  }
}

}  // namespace WimoWORKS
