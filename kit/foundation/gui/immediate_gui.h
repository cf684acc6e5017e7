#pragma once
// The kit's door to the engine's immediate-mode GUI: labels and layout
// areas drawn in the GUI pass of a frame. Rectangles are in screen pixels
// from the top-left (y grows downward). Until a backend is installed every
// call draws nothing and the skin's label style is a plain default.
// Main thread, inside the GUI pass.

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "kit/foundation/gui/gui_style.h"

namespace WimoWORKS {

class ImmediateGUI {
 public:
  class Backend {
   public:
    virtual ~Backend() = default;
    // The current skin's label style.
    virtual GUIStyle SkinLabelStyle() = 0;
    virtual void Label(engine::Rect rect, const std::string& text, const GUIStyle& style) = 0;
    virtual void BeginArea(engine::Rect rect) = 0;
    virtual void FlexibleSpace() = 0;
    // The rectangle the layout gives a label of this text and style.
    virtual engine::Rect GetRect(const std::string& text, const GUIStyle& style) = 0;
    virtual void EndArea() = 0;
    // Runs `fn` in every GUI pass of the backend; 0 when the backend leaves
    // that to the world's GUI phase.
    virtual engine::EventHandle AddGui(std::function<void()> /*fn*/) { return 0; }
    virtual void RemoveGui(engine::EventHandle /*id*/) {}
  };

  // Where a GUI callback was added: to the backend or the world's GUI phase.
  struct GuiHandle {
    Backend* backend = nullptr;
    engine::EventHandle id = 0;
    explicit operator bool() const { return id != 0; }
  };

  // Not owned; null removes the backend.
  static void SetBackend(Backend* backend) { backend_ = backend; }
  static Backend* backend() { return backend_; }

  static GUIStyle SkinLabelStyle();
  static void Label(engine::Rect rect, const std::string& text, const GUIStyle& style);
  static void BeginArea(engine::Rect rect);
  static void FlexibleSpace();
  static engine::Rect GetRect(const std::string& text, const GUIStyle& style);
  static void EndArea();

  // Runs `fn` each frame in the GUI pass (through the backend when it takes
  // it, else in the current world's GUI phase).
  static GuiHandle AddGui(std::function<void()> fn);
  static void RemoveGui(GuiHandle handle);

  // The screen's safe area in GUI coordinates (top-left origin).
  static engine::Rect SafeArea();

 private:
  static inline Backend* backend_ = nullptr;
};

}  // namespace WimoWORKS
