#include "kit/foundation/gui/immediate_gui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/entry/wimo_works.h"
#include "kit/foundation/gui/debug_error_text.h"
#include "kit/startup/engine_immediate_gui.h"

namespace {

using engine::Color32;
using engine::Rect;
using WimoWORKS::DebugErrorText;
using WimoWORKS::EngineImmediateGUI;
using WimoWORKS::ImmediateGUI;

// The kit's GUI drawn by the engine on a 1024 x 768 screen whose bottom 50
// rows lie outside the safe area; a camera clears it each frame.
class EngineImmediateGUITest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(1024, 768);
    engine::Screen::SetSafeArea(Rect(0, 50, 1024, 718));
    ImmediateGUI::SetBackend(&EngineImmediateGUI::Shared());
    DebugErrorText::console_open = [this] { return console_open; };
    engine::SceneObject::Create("WimoWORKS")->AddComponent<WimoWORKS::WimoWORKS>();
    // Clears the screen to transparent every frame.
    engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>()->backgroundColor =
        engine::Color(0, 0, 0, 0);
  }
  void TearDown() override {
    ImmediateGUI::SetBackend(nullptr);
    EngineTest::TearDown();
  }

  struct Found {
    int red = 0, black = 0, other = 0;
    int lowest = 1 << 30, highest = -1;  // screen rows, from the bottom
  };
  static Found Scan() {
    Found f;
    auto& screen = engine::Graphics::screen();
    for (int y = 0; y < 768; ++y) {
      const Color32* row = screen.Row(y);
      for (int x = 0; x < 1024; ++x) {
        const Color32 p = row[x];
        if (p.a == 0) continue;
        if (p.r > 200 && p.g < 60 && p.b < 60 && p.a > 200)
          ++f.red;
        else if (p.r < 40 && p.g < 40 && p.b < 40 && p.a > 200)
          ++f.black;
        else
          ++f.other;
        f.lowest = std::min(f.lowest, y);
        f.highest = std::max(f.highest, y);
      }
    }
    return f;
  }
  bool console_open = false;
};

TEST_F(EngineImmediateGUITest, ErrorLabelDrawsRedWithABlackOutlineAtTheBottomOfTheSafeArea) {
  console_open = true;
  DebugErrorText::Show();
  Step(2);
  const Found f = Scan();
  EXPECT_GT(f.red, 200);
  EXPECT_GT(f.black, 50);  // the outline shows around the letters
  // Just above the cut-off rows, and no taller than one line of size 48.
  EXPECT_GE(f.lowest, 50);
  EXPECT_LT(f.lowest, 50 + 30);
  EXPECT_LT(f.highest, 50 + 80);

  // Stays after the console closes, goes on Close.
  console_open = false;
  Step();
  EXPECT_GT(Scan().red, 200);
  DebugErrorText::Close();
  Step();
  const Found gone = Scan();
  EXPECT_EQ(gone.red + gone.black + gone.other, 0);
}

TEST_F(EngineImmediateGUITest, NothingDrawsWithoutAnError) {
  Step(2);
  Found f = Scan();
  EXPECT_EQ(f.red + f.black + f.other, 0);
  DebugErrorText::Show(std::string("Ad Services Error. Check Console!"));  // console closed
  Step(2);
  f = Scan();
  EXPECT_EQ(f.red + f.black + f.other, 0);
}

}  // namespace
