/*
 * Implements the kit's GUI backend by forwarding each call to the engine's GUI, translating styles
 * on the way. Drawing and layout calls hold no state here; callbacks go to a host component that
 * AddGui creates when there is none.
 */
#include "kit/startup/engine_immediate_gui.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/gui.h"
#include "engine/ui/gui_layout.h"
#include "engine/ui/gui_layout_utility.h"

namespace WimoWORKS {

namespace {
engine::GUIStyle ToEngine(const GUIStyle& style) {
  // Starting from the skin's label style keeps every setting the kit's style does not carry.
  engine::GUIStyle s = engine::GUI::skin().label;
  s.normal.textColor = style.normal.textColor;
  s.fontSize = style.fontSize;
  // The engine's fonts have no italic face; italic draws upright.
  s.fontStyle = (style.fontStyle == FontStyle::Bold || style.fontStyle == FontStyle::BoldAndItalic)
                    ? engine::FontStyle::Bold
                    : engine::FontStyle::Normal;
  return s;
}
}  // namespace

EngineImmediateGUI& EngineImmediateGUI::Shared() {
  static EngineImmediateGUI backend;
  return backend;
}

GUIStyle EngineImmediateGUI::SkinLabelStyle() {
  const engine::GUIStyle& skin = engine::GUI::skin().label;
  GUIStyle s;
  s.normal.textColor = skin.normal.textColor;
  s.fontSize = skin.fontSize;
  s.fontStyle = skin.fontStyle == engine::FontStyle::Bold ? FontStyle::Bold : FontStyle::Normal;
  return s;
}

void EngineImmediateGUI::Label(engine::Rect rect, const std::string& text, const GUIStyle& style) {
  engine::GUI::Label(rect, text, ToEngine(style));
}

void EngineImmediateGUI::BeginArea(engine::Rect rect) {
  engine::GUILayout::BeginArea(rect);
}

void EngineImmediateGUI::FlexibleSpace() {
  engine::GUILayout::FlexibleSpace();
}

engine::Rect EngineImmediateGUI::GetRect(const std::string& text, const GUIStyle& style) {
  // Converts the style just as Label does, so the space reserved fits the text drawn with it.
  return engine::GUILayoutUtility::GetRect(text, ToEngine(style));
}

void EngineImmediateGUI::EndArea() {
  engine::GUILayout::EndArea();
}

engine::EventHandle EngineImmediateGUI::AddGui(std::function<void()> fn) {
  // 0 means "not registered"; it cannot clash with a real id, since the host counts up from 1.
  if (!engine::World::Current()) return 0;
  if (!host_) {
    engine::SceneObject* o = engine::SceneObject::Create("ImmediateGUI");
    // Keeps the host, and with it the registered callbacks, alive across scene loads.
    engine::DontDestroyOnLoad(o);
    host_ = o->AddComponent<ImmediateGUIHost>();
  }
  return host_ ? host_->Add(std::move(fn)) : 0;
}

void EngineImmediateGUI::RemoveGui(engine::EventHandle id) {
  if (host_) host_->Remove(id);
}

}  // namespace WimoWORKS
