#pragma once
// The kit's immediate-mode GUI drawn with the engine's GUI: labels in the
// engine skin's label style with the kit style's size, weight and colour,
// layout areas through GUILayout, callbacks run by a hidden host object
// made on first use in each world. Main thread.

#include "engine/core/object.h"
#include "kit/foundation/gui/immediate_gui.h"
#include "kit/startup/immediate_gui_host.h"

namespace WimoWORKS {

class EngineImmediateGUI : public ImmediateGUI::Backend {
 public:
  // The backend the kit installs at start-up.
  static EngineImmediateGUI& Shared();

  GUIStyle SkinLabelStyle() override;
  void Label(engine::Rect rect, const std::string& text, const GUIStyle& style) override;
  void BeginArea(engine::Rect rect) override;
  void FlexibleSpace() override;
  engine::Rect GetRect(const std::string& text, const GUIStyle& style) override;
  void EndArea() override;
  engine::EventHandle AddGui(std::function<void()> fn) override;
  void RemoveGui(engine::EventHandle id) override;

 private:
  engine::Ref<ImmediateGUIHost> host_;
};

}  // namespace WimoWORKS
