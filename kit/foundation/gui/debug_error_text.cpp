/*
 * Shows an outlined error label by switching one component on and off. Show and Close reach it
 * through Instance, which adds it to the kit object when needed; OnEnable registers a GUI callback
 * that runs OnGUI, and OnDisable takes it back. Text, style and instance are static, so the text
 * can be set before the component exists.
 */
#include "kit/foundation/gui/debug_error_text.h"

#include "engine/core/world.h"
#include "kit/foundation/entry/wimo_works.h"
#include "kit/foundation/gui/gui_utils.h"
#include "kit/foundation/gui/immediate_gui.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

void DebugErrorText::Show(const std::optional<std::string>& text) {
  if (!console_open || !console_open()) return;
  if (text) labelError = *text;
  if (DebugErrorText* label = Instance()) label->SetEnabled(true);
}

void DebugErrorText::Close() {
  // Goes through Instance, so closing may first create the component.
  if (DebugErrorText* label = Instance()) label->SetEnabled(false);
}

DebugErrorText* DebugErrorText::Instance() {
  if (instance) return instance.get();
  WimoWORKS* kit = WimoWORKS::instance.get();
  if (!kit) {
    Logging::WimoLogger::LogError("DebugErrorText needs the WimoWORKS object");
    return nullptr;
  }
  instance = kit->gameObject()->AddComponent<DebugErrorText>();
  return instance.get();
}

GUIStyle& DebugErrorText::LabelStyle() {
  if (!labelStyle) {
    GUIStyle s = ImmediateGUI::SkinLabelStyle();
    s.fontStyle = FontStyle::Bold;
    s.fontSize = 48;
    s.normal.textColor = engine::Color(1, 0, 0, 1);
    labelStyle = s;
  }
  return *labelStyle;
}

void DebugErrorText::OnEnable() {
  // A second registration would draw the label twice and lose the first handle.
  if (gui_handle_) return;
  // The callback holds a Ref and tests it on each run, so it does nothing once the component is
  // gone.
  engine::Ref<DebugErrorText> self(this);
  gui_handle_ = ImmediateGUI::AddGui([self] {
    if (DebugErrorText* label = self.get())
      if (label->isActiveAndEnabled()) label->OnGUI();
  });
}

void DebugErrorText::OnDisable() {
  ImmediateGUI::RemoveGui(gui_handle_);
  gui_handle_ = {};
}

void DebugErrorText::OnGUI() {
  ImmediateGUI::BeginArea(ImmediateGUI::SafeArea());
  ImmediateGUI::FlexibleSpace();
  GUIStyle& style = LabelStyle();
  engine::Rect rect = ImmediateGUI::GetRect(labelError, style);
  GUIUtils::OutlinedLabel(rect, labelError, style, engine::Color(0, 0, 0, 1));
  ImmediateGUI::EndArea();
}

void DebugErrorText::Reset() {
  labelError = DEFAULT_TEXT;
  labelStyle.reset();
  instance = {};
  console_open = nullptr;
}

}  // namespace WimoWORKS
