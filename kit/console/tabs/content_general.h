#pragma once
// The console's "General" tab: the build's origin (with a copy button), the
// performance pop-up switch (remembered across starts) and the "performance"
// command that works on the closed console, touch-area markers on every game
// button, and the game speed (the engine's time scale, 0.25 to 5).
//
// The layout's buttons are wired once when the tab wakes; the pop-up switch
// and the speed field are wired while the tab is shown. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "kit/console/i_console_content.h"

namespace WimoWORKS {

class ContentGeneral : public engine::Component, public IConsoleContent {
 public:
  static constexpr const char* SAVED_DATA_KEY = "wimo_perfomance_monitor_enabled";
  static constexpr const char* TEXT_ENABLED = "Disable Pop Up";
  static constexpr const char* TEXT_DISABLED = "Enable Pop Up";
  static constexpr const char* COMMAND = "performance";
  static constexpr float MIN_GAME_SPEED = 0.25f;
  static constexpr float MAX_GAME_SPEED = 5.0f;
  static constexpr float COPY_LABEL_SECONDS = 3.0f;

  // Authoring time.
  engine::Ref<engine::Button> performanceMonitorEnableButton;
  engine::Ref<engine::Text> performanceMonitorEnableButtonText;
  engine::Ref<engine::Text> buildInfoText;
  engine::Ref<engine::Text> copyInfoText;
  std::shared_ptr<engine::Prefab> performancePopUp;
  std::shared_ptr<engine::Prefab> hitbox;
  engine::Ref<engine::InputField> gameSpeedInput;
  // The layout's buttons and the speed step they carry.
  engine::Ref<engine::Button> copyInfoButton;
  engine::Ref<engine::Button> disablePopUpButton;
  engine::Ref<engine::Button> showHitboxesButton;
  engine::Ref<engine::Button> removeHitboxesButton;
  engine::Ref<engine::Button> increaseSpeedButton;
  engine::Ref<engine::Button> decreaseSpeedButton;
  float gameSpeedStep = 0.25f;

  // Run time.
  engine::Ref<engine::SceneObject> popUp;
  std::vector<engine::Ref<engine::SceneObject>> hitboxes;

  static bool PopUpEnabled();
  static void SetPopUpEnabled(bool value);
  // The three lines of the build's origin.
  static std::string BuildInfo();

  void Init() override;
  void EnablePopUp(const std::string& text = "");
  void DisablePopUp();
  void OnClick();
  void UpdateText();
  void CopyInfo();
  void TryShowAllButtonsClickArea();
  void RemoveAllHitboxes();
  void ChangeGameSpeed(const std::string& text);
  void IncreaseGameSpeed(float step) { UpdateGameSpeed(step); }
  void DecreaseGameSpeed(float step) { UpdateGameSpeed(step); }
  void UpdateGameSpeed(float step);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ContentGeneral"; }

 private:
  struct Wire {
    engine::Ref<engine::Button> button;
    engine::EventHandle handle = 0;
  };
  void WireButton(const engine::Ref<engine::Button>& button, std::function<void()> fn,
                  std::vector<Wire>& into);
  static void Unwire(std::vector<Wire>& wires);
  void LabelSwitch();

  std::vector<Wire> authored_;
  std::vector<Wire> shown_;
  engine::Ref<engine::InputField> speed_field_;
  engine::EventHandle speed_handle_ = 0;
};

}  // namespace WimoWORKS
