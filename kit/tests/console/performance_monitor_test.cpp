/*
 * Runs the frame-time chart, which paints one column per frame into two textures that scroll past
 * side by side. Tests get the persistent instance from Overlay, then step frames of a chosen
 * length, or call LogUpdate directly, and read back pixels, image positions and the label.
 * `msCount` is the next column to paint and `currentTexture` the texture it goes to. Both have
 * moved on by the time Overlay returns, so tests read or reset them first.
 */
#include "kit/console/performance/performance_monitor.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Color32;
using engine::SceneObject;

const Color32 kGreen{0, 255, 0, 255};
// Goes through the same kind of colour conversion instead of being written as bytes, since pixels
// are compared exactly.
const Color32 kEmpty = Color32::From(engine::Color(0, 0, 0, 0.2f));

class PerformanceMonitorTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The tap that toggles the chart works on a phone platform, so each test starts on one; the
    // tap test switches away at its end.
    engine::Application::SetPlatform("Android");
  }
  // The persistent overlay, once a scene copy has started.
  PerformanceMonitor* Overlay() {
    SceneObject* holder = SceneObject::Create("Holder");
    SceneObject::Create("Copy", holder->transform())->AddComponent<PerformanceMonitor>();
    Step();
    // The scene copy may still be around after one step, so `created` picks out the persistent
    // one. The result is null if there is none, which callers assert on.
    for (auto* m : SceneObject::FindObjectsOfType<PerformanceMonitor>(true))
      if (m->created) return m;
    return nullptr;
  }
  // Counts the painted rows of a column and fails on a pixel that is neither green nor the empty
  // colour. It doesn't check that the green rows are contiguous.
  static int GreenRows(const engine::Texture2D& t, int column) {
    int rows = 0;
    for (int y = 0; y < t.height(); ++y) {
      const Color32 c = t.GetPixel32(column, y);
      if (c == kGreen) {
        ++rows;
      } else {
        EXPECT_EQ(c, kEmpty) << y;
      }
    }
    return rows;
  }
};

TEST_F(PerformanceMonitorTest, FirstCopyBuildsThePersistentChartAndRemovesItself) {
  PerformanceMonitor* m = Overlay();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->gameObject()->name(), "PerformanceMonitorCanvas");
  EXPECT_EQ(m->gameObject()->sceneId(), -1) << "kept across scene loads";
  ASSERT_TRUE(m->rectMask2D);
  EXPECT_EQ(m->rectMask2D->gameObject()->name(), "Mask");
  ASSERT_TRUE(m->texture1 && m->texture2);
  EXPECT_EQ(m->texture1->width(), 300);
  EXPECT_EQ(m->texture1->height(), 600);
  EXPECT_EQ(m->texture1->filterMode, engine::FilterMode::Point);
  EXPECT_EQ(m->texture1->GetPixel32(17, 333), kEmpty);
  EXPECT_EQ(m->currentTexture, m->texture2);
  // The second image sits one texture width to the right of the first, so the two join without a
  // gap.
  EXPECT_EQ(
      m->rawImage2->transform()->localPosition().x - m->rawImage1->transform()->localPosition().x,
      300);
  // The copy's removal shows only after this further step.
  Step();
  EXPECT_EQ(SceneObject::FindObjectsOfType<PerformanceMonitor>(true).size(), 1u);
  EXPECT_FALSE(SceneObject::Find("Holder/Copy")) << "nothing left of the scene's copy";
  EXPECT_TRUE(SceneObject::Find("Copy")) << "its object stays, detached";

  // A copy in a later scene only removes itself.
  SceneObject::Create("Later")->AddComponent<PerformanceMonitor>();
  // Two steps, as above: one in which the copy starts and one for its removal to show.
  Step(2);
  EXPECT_EQ(SceneObject::FindObjectsOfType<PerformanceMonitor>(true).size(), 1u);
  int canvases = 0;
  for (SceneObject* o : SceneObject::All(true)) canvases += o->name() == "PerformanceMonitorCanvas";
  EXPECT_EQ(canvases, 1);
}

// A column has 6 rows per millisecond plus one, capped at the texture's 600. So 16.7 ms gives
// 100.2, cut to 100, plus 1 is 101; 50 ms gives 301; a zero frame still leaves one row; 100 ms
// would be 601 and is held at 600, as is 200 ms.
TEST_F(PerformanceMonitorTest, ColumnsFollowTheRawFrameTime) {
  PerformanceMonitor* m = Overlay();
  ASSERT_TRUE(m);
  const struct {
    float dt;
    int rows;
  } cases[] = {{0.0167f, 101}, {0.2f, 600}, {0.1f, 600}, {0.0f, 1}, {0.05f, 301}};
  for (auto c : cases) {
    // Read before the step, because painting moves the counter on to the next column.
    const int column = m->msCount;
    Step(1, c.dt);
    EXPECT_EQ(GreenRows(*m->texture2, column), c.rows) << c.dt;
  }
}

TEST_F(PerformanceMonitorTest, PaintingMovesToTheOtherTextureEvery300Frames) {
  PerformanceMonitor* m = Overlay();
  ASSERT_TRUE(m);
  // Drops the progress made by Overlay's own frame, so the calls below count from column 0.
  // Calling LogUpdate directly moves the painting without running whole frames.
  m->msCount = 0;
  m->currentTexture = m->texture2;
  const auto first = m->currentTexture;
  for (int i = 0; i < 299; ++i) m->LogUpdate();
  EXPECT_EQ(m->currentTexture, first);
  EXPECT_EQ(m->msCount, 299);
  // The 300th call fills column 299, the last one, so the counter returns to 0 and the textures
  // swap.
  m->LogUpdate();
  EXPECT_EQ(m->msCount, 0);
  EXPECT_NE(m->currentTexture, first);
  m->LogUpdate();
  EXPECT_EQ(m->msCount, 1);
}

TEST_F(PerformanceMonitorTest, ImagesLeapfrogOneColumnPerFrame) {
  PerformanceMonitor* m = Overlay();
  ASSERT_TRUE(m);
  const float x1 = m->rawImage1->transform()->localPosition().x;
  Step(10);
  EXPECT_FLOAT_EQ(m->rawImage1->transform()->localPosition().x, x1 - 10);
  // Brings the total to 300 frames. If one had run before, x1 is -1 and this steps 289: 1 + 10 +
  // 289. The first image then reaches -300 and jumps to 300, while the second has come from 300
  // down to 0.
  Step(300 - 10 - int(-x1));  // x1 is minus the frames already run
  EXPECT_FLOAT_EQ(m->rawImage1->transform()->localPosition().x, 300) << "wrapped at -300";
  EXPECT_FLOAT_EQ(m->rawImage2->transform()->localPosition().x, 0);
}

TEST_F(PerformanceMonitorTest, TopLeftTapTogglesTheChart) {
  PerformanceMonitor* m = Overlay();
  ASSERT_TRUE(m);
  const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
  // Takes fractions of the screen, with y counted from the bottom. Each phase gets a frame of its
  // own, so that the overlay sees both the press and the release.
  auto tap = [&](float fx, float fy) {
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, {w * fx, h * fy});
    Step();
    engine::Input::FeedTouch(0, engine::TouchPhase::Ended, {w * fx, h * fy});
    Step();
  };
  SceneObject* mask = m->rectMask2D->gameObject();
  // The cases build on each other, so their order matters: hide, show, two taps outside the corner
  // that change nothing, then a hide near the corner's edge.
  const struct {
    float x, y;
    bool shown;
  } cases[] = {{0.05f, 0.95f, false},
               {0.05f, 0.95f, true},
               {0.05f, 0.5f, true},
               {0.5f, 0.95f, true},
               {0.12f, 0.935f, false}};
  for (auto c : cases) {
    tap(c.x, c.y);
    EXPECT_EQ(mask->activeSelf(), c.shown) << c.x << "," << c.y;
  }
  // Elsewhere than a phone the tap does nothing.
  engine::Application::SetPlatform("LinuxPlayer");
  // The last case left the chart hidden, so a tap that still worked would show it here.
  tap(0.05f, 0.95f);
  EXPECT_FALSE(mask->activeSelf());
}

TEST_F(PerformanceMonitorTest, LabelScalesWithTheScreenAndShowsTheMeasuredRate) {
  engine::Screen::SetResolution(1920, 1080);
  EXPECT_EQ(PerformanceMonitor::LabelFontSize(), 72);
  EXPECT_EQ(PerformanceMonitor::LabelRect(), engine::Rect(0, 0, 1920, 21));
  PerformanceMonitor* m = Overlay();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->LabelText(), "0.0 fps");
  // Starts a new measurement, discarding the frame Overlay ran. The 81 frames add up to 1.0125 s,
  // and 81 / 1.0125 is 80. Stopping after 80 would depend on whether the float sum quite reaches
  // one second.
  m->deltaTime = 0;
  m->frameCount = 0;
  for (int i = 0; i < 81; ++i) Step(1, 0.0125f);  // 80 fps for a second
  EXPECT_EQ(m->LabelText(), "80.0 fps");
}

}  // namespace
