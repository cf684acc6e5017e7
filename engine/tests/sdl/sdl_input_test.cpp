/*
 * Passes hand-made SDL mouse events to SdlInput::Handle and checks what Input and a clicked
 * component see after the next Step. Window y runs down from the top and Input y runs up from the
 * bottom, so positions are flipped within the window size given in SetUp.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

class Clicks : public Component {
 public:
  std::vector<std::string> events;
  void OnMouseDown() override { events.push_back("down"); }
  void OnMouseDrag() override { events.push_back("drag"); }
  void OnMouseUpAsButton() override { events.push_back("button"); }
};

// The which value names the device; SDL_TOUCH_MOUSEID marks a mouse event made from a touch.
SDL_Event Button(bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Window events built by hand: no display is opened.
class SdlInputTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SdlInput::SetWindowSize(1024, 768);
  }
};

TEST_F(SdlInputTest, TheMouseIsThePointerWithYFromTheBottom) {
  // Under the default view a unit box at the origin spans pixels 474..550 across the middle.
  auto* clicks = SceneObject::Create("box")->AddComponent<Clicks>();
  clicks->gameObject()->AddComponent<BoxCollider2D>();
  SdlInput::Handle(Motion(100, 700));
  Step();
  // Row 700 of 768 becomes 768 - 1 - 700 = 67.
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 67, 0));
  SdlInput::Handle(Button(true, 512, 383));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Still inside the box, which ends at 550, so the release counts as a click and
  // OnMouseUpAsButton runs.
  SdlInput::Handle(Motion(520, 383));
  Step();
  SdlInput::Handle(Button(false, 520, 383));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(clicks->events, (std::vector<std::string>{"down", "drag", "button"}));

  // Mouse events SDL makes up from touches are dropped.
  clicks->events.clear();
  SdlInput::Handle(Button(true, 512, 383, SDL_TOUCH_MOUSEID));
  Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(clicks->events.empty());
}

}  // namespace
