/*
 * Fills the analytics tab and carries out its two button presses. Enabling the tab refreshes the
 * user id and percentage at once and then again whenever the client reports that it is
 * initialised; the same refresh tries to build the event rows, which succeeds once per tab. The
 * buttons stay bound from Awake to OnDestroy, while the client is listened to only while the tab
 * is enabled.
 */
#include "kit/console/tabs/wimo_pulse_tab_controller.h"

#include "engine/scene/instantiate.h"
#include "engine/ui/clipboard.h"
#include "kit/analytics/wimo_pulse/event_config.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/console/log_entry.h"
#include "kit/foundation/culture_info.h"
#include "kit/foundation/math_utils.h"

namespace WimoWORKS {

using WimoPulse::EventConfig;
using WimoPulse::WimoPulseWrapper;

void WimoPulseTabController::Awake() {
  user_id_click_ = ScopedConnection::To(userIDButton.get(), &engine::Button::onClick,
                                        [this] { OnClickUserId(); });
  apply_click_ = ScopedConnection::To(applyPercentageButton.get(), &engine::Button::onClick,
                                      [this] { SetCurrentValue(); });
}

void WimoPulseTabController::OnEnable() {
  // Called directly because a client that finished starting while the tab was disabled will have
  // raised its event with nobody subscribed here.
  OnInitialized();
  initialized_ = WimoPulseWrapper::OnInitialized.Subscribe([this] { OnInitialized(); });
}

void WimoPulseTabController::OnDisable() {
  initialized_ = engine::Subscription();
}

void WimoPulseTabController::OnDestroy() {
  initialized_ = engine::Subscription();
  user_id_click_.Reset();
  apply_click_.Reset();
}

void WimoPulseTabController::ShowUserId() {
  if (!userIDText) return;
  std::string text = "User ID: ";
  text += std::to_string(WimoPulseWrapper::UserID());
  userIDText->text = std::move(text);
}

void WimoPulseTabController::OnInitialized() {
  ShowUserId();
  if (percentageInputField) {
    std::string shown = WimoPulseWrapper::UserPercentageString();
    // Shortens the shown text only: "12.3456789012" becomes "12.3456789", ten characters with the
    // point counted.
    if (shown.size() > PERCENTAGE_TEXT_LIMIT) shown.resize(PERCENTAGE_TEXT_LIMIT);
    percentageInputField->SetTextWithoutNotify(shown);
  }
  GenerateCurrentEventsText();
}

void WimoPulseTabController::GenerateCurrentEventsText() {
  // Before the client is initialised this leaves `eventsAdded` false, so a later refresh tries
  // again.
  if (eventsAdded || !WimoPulseWrapper::IsInitialized()) return;
  const auto* config = WimoPulseWrapper::Config();
  std::string buffer;
  buffer.reserve(256);
  if (config) {
    if (config->defaultEvents)
      for (const EventConfig& rule : *config->defaultEvents) CreateEventEntry(buffer, rule);
    for (const EventConfig& rule : config->customEvents) CreateEventEntry(buffer, rule);
  }
  // Set even when there were no rules to list; without it each enabling of the tab would append
  // the same rows again.
  eventsAdded = true;
}

void WimoPulseTabController::BuildEventText(const EventConfig& rule, std::string& out) {
  out += rule.ev.value_or("");
  out += "\nEnabled: ";
  out += rule.en ? "True" : "False";
  out += "\nMaximum times event can be tracked: ";
  // Any negative limit reads as "infinite", while 0 is printed as 0.
  out += rule.mts < 0 ? std::string("infinite") : std::to_string(rule.mts);
  out += "\nMaximum amount of additional parameters: ";
  out += std::to_string(rule.mp);
  out += "\nPercentage of events tracked: ";
  out += CultureInfo::CurrentCulture().FormatGeneral(rule.p);
  out += '\n';
  if (rule.pr && !rule.pr->empty()) {
    out += "Custom Parameters: \n";
    for (const WimoPulse::KeyValue& kv : *rule.pr) {
      out += "  '";
      out += kv.k.value_or("");
      out += "': '";
      out += kv.v.value_or("");
      out += "'\n";
    }
  }
}

void WimoPulseTabController::CreateEventEntry(std::string& buffer, const EventConfig& rule) {
  // One buffer serves all the rows, so the previous rule's text has to go before BuildEventText
  // appends to it.
  buffer.clear();
  if (!eventEntry || !eventContentsParent) return;
  engine::SceneObject* row = engine::Instantiate(*eventEntry, eventContentsParent->transform());
  auto* entry = row ? row->GetComponent<LogEntry>() : nullptr;
  if (!entry) return;
  BuildEventText(rule, buffer);
  entry->Init(buffer, engine::Color::white());
}

void WimoPulseTabController::SetCurrentValue() {
  if (!percentageInputField) return;
  WimoPulseWrapper::SetUserEventsPercentage(
      MathUtils::ParseDouble(percentageInputField->text(), 0));
}

void WimoPulseTabController::OnClickUserId() {
  engine::Clipboard::SetText(std::to_string(WimoPulseWrapper::UserID()));
  if (userIDText) userIDText->text = "User ID copied";
  // The notice takes the place of the id in the same text field, so the routine puts the id back
  // after one second of real time.
  StartRoutine(ShowUserIdAgain());
}

engine::Routine WimoPulseTabController::ShowUserIdAgain() {
  co_await engine::RealtimeSeconds(COPIED_MESSAGE_SECONDS);
  ShowUserId();
}

}  // namespace WimoWORKS
