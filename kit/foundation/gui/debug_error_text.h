#pragma once
// The red "Check console for errors!" label at the bottom of the safe area,
// shown to a developer who has the console open when an error was logged.
// It lives on the kit entry object once made and stays on screen, also after
// the console closes, until Close. Main thread; Show and Close need the kit
// entry object to have woken.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "kit/foundation/gui/gui_style.h"
#include "kit/foundation/gui/immediate_gui.h"

namespace WimoWORKS {

class DebugErrorText : public engine::Component {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static constexpr const char* DEFAULT_TEXT = "Check console for errors!";

  // The label's text; replaced by each Show that gives one.
  static inline std::string labelError = DEFAULT_TEXT;
  static inline std::optional<GUIStyle> labelStyle;
  static inline engine::Ref<DebugErrorText> instance;
  // Whether the developer console is open; installed at start-up (the
  // console sits above the foundation). Unset reads as closed.
  static inline std::function<bool()> console_open;

  // Only while the console is open: takes the text (when given) and shows
  // the label. With the console closed nothing happens and the text is
  // not kept.
  static void Show(const std::optional<std::string>& text = std::nullopt);
  static void Close();
  // The live component, added to the kit entry object when missing; null
  // (with an error logged) while there is no kit entry object.
  static DebugErrorText* Instance();
  // The skin's label style in bold, size 48, opaque red; made once.
  static GUIStyle& LabelStyle();

  void OnEnable() override;
  void OnDisable() override;
  void OnGUI();
  const char* TypeName() const override { return "DebugErrorText"; }

 private:
  ImmediateGUI::GuiHandle gui_handle_;
};

}  // namespace WimoWORKS
