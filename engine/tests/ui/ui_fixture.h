#pragma once
// A world with an overlay canvas on a 1024 x 768 screen, and pointer helpers.

#include <string>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/gl.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

using namespace engine;

class UiTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Immediate GL draws go straight to the screen: start each test on a fresh one.
    engine::Graphics::Reset();
    engine::GL::Reset();
    Screen::SetResolution(1024, 768);
  }

  Canvas* MakeCanvas(const std::string& name = "Canvas") {
    SceneObject* o = SceneObject::Create(name);
    return o->AddComponent<Canvas>();
  }

  static RectTransform* Element(const std::string& name, Transform* parent, Vector2 amin,
                                Vector2 amax, Vector2 pivot, Vector2 pos, Vector2 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin(amin);
    rt->SetAnchorMax(amax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  // A centred element of `size` at `pos` from its parent's centre.
  static RectTransform* Box(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  }

  void Press(Vector2 p) {
    Input::FeedMouseButton(0, true, p);
    Step();
  }
  void MoveTo(Vector2 p) {
    Input::FeedMouseMove(p);
    Step();
  }
  void Release(Vector2 p) {
    Input::FeedMouseButton(0, false, p);
    Step();
  }
  void Tap(Vector2 p) {
    Press(p);
    Release(p);
  }
  static Color32 Pixel(int x, int y) { return Graphics::screen().Row(y)[x]; }
};

}  // namespace uitest
