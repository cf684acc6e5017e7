#pragma once
// Per-world interface state (private to the module): the canvases, layout,
// drawing, the pointer's interface events and the immediate-mode GUI pass.
//
// Frame work: in the Input phase (after the pointer state is updated) the
// canvases are laid out and the pointer's interface events are sent; in the
// Gui phase they are laid out again, drawn (camera canvases, then overlays),
// and the GuiBehaviours run their layout and repaint passes.

#include <vector>

#include "engine/core/object.h"
#include "engine/render/rasterizer.h"
#include "engine/ui/pointer_handler.h"
#include "gui_state.h"

namespace engine {

class World;
class Canvas;
class Graphic;
class GuiBehaviour;
class Material;
class Texture;

class UiSystem {
 public:
  explicit UiSystem(World& w);
  ~UiSystem();
  static UiSystem* Get();
  static UiSystem* Find();

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddGui(GuiBehaviour* b);
  void RemoveGui(GuiBehaviour* b);

  void LayoutAll();
  // The topmost raycast target under a screen point.
  // The topmost raycast target under a screen point; with `blocking_only`
  // canvases that pass the pointer to the world are skipped.
  Graphic* Raycast(Vector2 screen, bool blocking_only = false);
  bool OverInterface(Vector2 screen);
  void DrawCanvases();
  GuiState& gui() { return gui_; }

  // Draws triangles into a target, taking the plain-fill path for opaque
  // untextured rectangles.
  static void DrawList(Texture& target, const RectInt& clip, const engine::DrawList& list,
                       const Material& material);

 private:
  struct Item {
    Graphic* graphic;
    Canvas* canvas;
    RectInt clip;
  };
  std::vector<Canvas*> RootCanvases() const;  // in drawing order
  void Collect(std::vector<Item>& out);
  void Walk(Transform* t, Canvas* canvas, const Matrix4x4& w2t, RectInt clip,
            std::vector<Item>& out);
  void LayoutNode(Transform* t);
  void ProcessPointer();
  void RunGui();
  Component* FindHandler(SceneObject* o, int mask) const;

  World& world_;
  std::vector<Canvas*> canvases_;
  std::vector<GuiBehaviour*> guis_;
  int gui_iterating_ = 0;
  GuiState gui_;
  engine::DrawList scratch_;

  // Pointer.
  Ref<Component> press_, drag_, selected_;
  bool dragging_ = false;
  Vector2 press_pos_, last_pos_;
};

}  // namespace engine
