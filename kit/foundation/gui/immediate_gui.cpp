/*
 * Forwards drawing and layout calls to the installed backend, or does nothing without one. GUI
 * callbacks have two possible homes, the backend or the current world's GUI phase, and GuiHandle
 * records which, so RemoveGui can undo AddGui in the right place.
 */
#include "kit/foundation/gui/immediate_gui.h"

#include "engine/core/screen.h"
#include "engine/core/world.h"

namespace WimoWORKS {

GUIStyle ImmediateGUI::SkinLabelStyle() {
  return backend_ ? backend_->SkinLabelStyle() : GUIStyle();
}

void ImmediateGUI::Label(engine::Rect rect, const std::string& text, const GUIStyle& style) {
  if (backend_) backend_->Label(rect, text, style);
}

void ImmediateGUI::BeginArea(engine::Rect rect) {
  if (backend_) backend_->BeginArea(rect);
}

void ImmediateGUI::FlexibleSpace() {
  if (backend_) backend_->FlexibleSpace();
}

engine::Rect ImmediateGUI::GetRect(const std::string& text, const GUIStyle& style) {
  return backend_ ? backend_->GetRect(text, style) : engine::Rect();
}

void ImmediateGUI::EndArea() {
  if (backend_) backend_->EndArea();
}

ImmediateGUI::GuiHandle ImmediateGUI::AddGui(std::function<void()> fn) {
  // Passed by copy because a backend may answer 0, and fn is then still needed for the world's GUI
  // phase.
  if (backend_)
    if (engine::EventHandle id = backend_->AddGui(fn)) return {backend_, id};
  engine::World* world = engine::World::Current();
  if (!world) return {};
  return {nullptr, world->AddPhaseHandler(engine::FramePhase::Gui, std::move(fn))};
}

void ImmediateGUI::RemoveGui(GuiHandle handle) {
  if (!handle) return;
  if (handle.backend) {
    // A backend that has since been replaced took its callbacks with it.
    if (handle.backend == backend_) backend_->RemoveGui(handle.id);
    return;
  }
  if (engine::World* world = engine::World::Current())
    world->RemovePhaseHandler(engine::FramePhase::Gui, handle.id);
}

engine::Rect ImmediateGUI::SafeArea() {
  // With a screen 2000 high and a safe area at y 60, height 1800, the result starts at 2000 - (60
  // + 1800) = 140 from the top.
  engine::Rect safe = engine::Screen::safeArea();
  // The screen counts rows from the bottom, the GUI from the top.
  return engine::Rect(safe.x, float(engine::Screen::height()) - (safe.y + safe.height), safe.width,
                      safe.height);
}

}  // namespace WimoWORKS
