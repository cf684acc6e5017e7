#pragma once
// The immediate-mode GUI, called from GuiBehaviour::OnGUI. Rectangles are
// screen pixels from the top-left corner, y growing downward, relative to the
// innermost GUILayout area. Drawing goes to the screen in the Repaint pass.
// A button returns true in the frame the pointer is released over it after
// being pressed over it. Boxes and buttons drawn in a frame take the
// pointer from the world in the next one.

#include <string>

#include "engine/core/math.h"
#include "engine/core/static_reset.h"
#include "engine/ui/gui_skin.h"
#include "engine/ui/gui_style.h"

namespace engine {

enum class GuiPass { Layout = 0, Repaint = 1 };

class GUI {
 public:
  static GUISkin& skin();
  static inline Color color = Color::white();  // tints everything drawn
  static GuiPass pass();

  static void Label(const Rect& r, const std::string& text);
  static void Label(const Rect& r, const std::string& text, const GUIStyle& style);
  static void Box(const Rect& r, const std::string& text);
  static void Box(const Rect& r, const std::string& text, const GUIStyle& style);
  static bool Button(const Rect& r, const std::string& text);
  static bool Button(const Rect& r, const std::string& text, const GUIStyle& style);
  // A filled rectangle.
  static void DrawRect(const Rect& r, Color c);

  // The screen's safe area in GUI coordinates.
  static Rect SafeArea();
  // Top-left GUI rectangle to bottom-left screen pixels, with the area offset.
  static Rect ToScreen(const Rect& r);
  // Drops the skin and GUI state (tests).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
};

}  // namespace engine
