#pragma once
// The console tab of the analytics client ("WimoPulse", added by the client
// at its first frame from its packaged template): the pseudo user id (a
// press copies it), the user's sampling number (shown and applied) and one
// row per event rule of the accepted analytics configuration, built once
// per tab. Main thread.

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "kit/console/scoped_connection.h"

namespace WimoWORKS {

namespace WimoPulse {
class EventConfig;
}

class WimoPulseTabController : public engine::Component {
 public:
  static constexpr size_t PERCENTAGE_TEXT_LIMIT = 10;
  static constexpr float COPIED_MESSAGE_SECONDS = 1.0f;  // real time

  // Authoring time.
  engine::Ref<engine::InputField> percentageInputField;
  std::shared_ptr<engine::Prefab> eventEntry;  // a LogEntry row
  engine::Ref<engine::SceneObject> eventContentsParent;
  engine::Ref<engine::Text> userIDText;
  // The controls bound to OnClickUserId and SetCurrentValue.
  engine::Ref<engine::Button> userIDButton;
  engine::Ref<engine::Button> applyPercentageButton;

  bool eventsAdded = false;

  void OnInitialized();
  void GenerateCurrentEventsText();
  void CreateEventEntry(std::string& buffer, const WimoPulse::EventConfig& rule);
  void SetCurrentValue();
  void OnClickUserId();

  // The text of an event rule's row, written into `out`.
  static void BuildEventText(const WimoPulse::EventConfig& rule, std::string& out);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "WimoPulseTabController"; }

 private:
  engine::Routine ShowUserIdAgain();
  void ShowUserId();
  engine::Subscription initialized_;
  ScopedConnection user_id_click_;
  ScopedConnection apply_click_;
};

}  // namespace WimoWORKS
