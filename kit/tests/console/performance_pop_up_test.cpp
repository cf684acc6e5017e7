/*
 * Checks the pop-up's text lines, its dragging and its expansion on the layout built by the
 * fixture. Tests that need memory figures call Tools before MakePopUp, so the source exists when
 * the pop-up starts. A step then lets the components start and fill their lines, after which tests
 * read the texts or call the pop-up's handlers directly.
 */
#include <gtest/gtest.h>

#include "performance_fixture.h"

namespace performance_test {
namespace {

class PerformancePopUpTest : public PerformanceTest {};

// The rate is cut, not rounded, and its last three digits are shown: 1 / 0.0167 is 59.88 and gives
// 59, while 1200 gives 200. A zero in the hundreds is blank but one in the tens stays, hence "
// 05". A zero frame time reads as 00.
TEST_F(PerformancePopUpTest, FrameRateLineTable) {
  Tools(1234, 3800);
  PopUpParts p = MakePopUp(false);
  const struct {
    float dt;
    const char* text;
  } cases[] = {{0.0167f, "FPS:  59"},
               {0.2f, "FPS:  05"},
               {1.0f / 1200, "FPS: 200"},
               {0.0f, "FPS:  00"},
               {1e-12f, "FPS: 647"}};
  for (auto c : cases) {
    Step(1, c.dt);
    EXPECT_EQ(Text(p.frame), c.text) << c.dt;
  }
  // Still holds the last case, 1e-12 s, whose rate is far beyond an int. The 647 in its text is
  // the end of this maximum.
  EXPECT_EQ(p.popUp->fps, 2147483647) << "a vanishing frame time saturates";
}

struct MemoryCase {
  int used, total;
  const char* text;
  float graph;  // percentage handed to the memory graph
};

class PerformancePopUpMemoryTest : public PerformanceTest,
                                   public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(PerformancePopUpMemoryTest, MemoryLineShowsFiguresAndPercentage) {
  const MemoryCase c = GetParam();
  Tools(c.used, c.total);
  PopUpParts p = MakePopUp(false);
  Step();
  EXPECT_EQ(Text(p.memory), c.text);
  // `percent` is a fraction, and stays 0 when no percentage can be worked out.
  EXPECT_NEAR(p.popUp->percent * 100, c.graph, 1e-3);
}

// The percentage is cut to one decimal: 1234 / 3800 is 32.47 % and shows 32.4. Megabyte figures
// show their last four digits with leading zeros blank, so 100000 appears as 0 while the
// percentage still uses the full total: 812 / 100000 is 0.8 %. A figure of -1 becomes a dash and
// takes the percentage with it. A total of 0 is shown, but gives no percentage either.
INSTANTIATE_TEST_SUITE_P(
    Figures, PerformancePopUpMemoryTest,
    ::testing::Values(MemoryCase{1234, 3800, "Memory:  1234 MB /  3800 MB (32.4 %)", 32.473f},
                      MemoryCase{45, 3800, "Memory:    45 MB /  3800 MB ( 1.1 %)", 1.184f},
                      MemoryCase{812, 100000, "Memory:   812 MB /     0 MB ( 0.8 %)", 0.812f},
                      MemoryCase{0, 3800, "Memory:     0 MB /  3800 MB ( 0.0 %)", 0},
                      MemoryCase{-1, 3800, "Memory:     - MB /  3800 MB ( -.- %)", 0},
                      MemoryCase{500, -1, "Memory:   500 MB /     - MB ( -.- %)", 0},
                      MemoryCase{500, 0, "Memory:   500 MB /     0 MB ( -.- %)", 0}));

TEST_F(PerformancePopUpTest, WithoutTheToolsComponentMemoryIsUnavailable) {
  PopUpParts p = MakePopUp(false);
  Step();
  EXPECT_EQ(Text(p.memory), "Memory:     - MB /     - MB ( -.- %)");
}

// The last argument decides what a 0 digit becomes: the hundreds of 4072 are blank without it and
// '0' with it. Other digits are not affected.
TEST_F(PerformancePopUpTest, GetPlaceReadsOneDecimalDigit) {
  EXPECT_EQ(PM::PerformancePopUp::GetPlace(4372, 100, false), '3');
  EXPECT_EQ(PM::PerformancePopUp::GetPlace(4072, 100, false), ' ');
  EXPECT_EQ(PM::PerformancePopUp::GetPlace(4072, 100, true), '0');
  EXPECT_EQ(PM::PerformancePopUp::GetPlace(4372, 1000, true), '4');
}

TEST_F(PerformancePopUpTest, DragKeepsTheGrabPointUnderThePointer) {
  PopUpParts p = MakePopUp(false);
  Step();
  engine::Vector3 corners[4];
  p.popUp->rectTransform->GetWorldCorners(corners);
  // The panel is grabbed exactly at its bottom-left corner, so after each drag that corner must
  // equal the pointer position, with no offset to work out.
  const engine::Vector2 grab{corners[0].x, corners[0].y};
  engine::PointerEventData e;
  e.position = grab;
  p.popUp->OnBeginDrag(e);
  // The second target lies outside the 1024x768 screen on both axes, so clamping on either would
  // show.
  for (engine::Vector2 to : {engine::Vector2{10, 20}, engine::Vector2{-50, 900}}) {
    e.position = to;
    p.popUp->OnDrag(e);
    Step();
    p.popUp->rectTransform->GetWorldCorners(corners);
    EXPECT_FLOAT_EQ(corners[0].x, to.x) << "not kept inside the screen";
    EXPECT_FLOAT_EQ(corners[0].y, to.y);
  }
}

TEST_F(PerformancePopUpTest, ExpandShowsBothGraphsAndCollapseRestoresTheHeight) {
  Tools(1234, 3800);
  PopUpParts p = MakePopUp(true);
  Step();
  EXPECT_EQ(p.buttonText->text, "Expand");
  // Taken after the first step, when the layout has settled, and not from the size given in the
  // fixture.
  const float first = p.popUp->rectTransform->rect().height;
  // The graph is still hidden, yet its height must already be known, since expanding uses it at
  // once.
  const float graph = p.frame->graph->rectTransform()->rect().height;
  ASSERT_GT(graph, 0);
  p.popUp->expandCollapseButton->onClick.Invoke();
  EXPECT_TRUE(p.popUp->expanded);
  EXPECT_EQ(p.buttonText->text, "Collapse");
  EXPECT_TRUE(p.frame->graph->gameObject()->activeSelf());
  EXPECT_TRUE(p.memory->graph->gameObject()->activeSelf());
  // No step in between: expanding resizes right away. The indicator grows by its own graph and the
  // panel by two, which are equally high because the fixture gives both the same bands.
  EXPECT_FLOAT_EQ(p.frame->rectTransform->rect().height, 30 + graph);
  EXPECT_FLOAT_EQ(p.popUp->rectTransform->rect().height, first + 2 * graph);
  p.popUp->ExpandCollapse();
  EXPECT_EQ(p.buttonText->text, "Expand");
  EXPECT_FALSE(p.frame->graph->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(p.popUp->rectTransform->rect().height, first);
}

TEST_F(PerformancePopUpTest, IndicatorsFeedTheirGraphsAndTakeTheirColour) {
  Tools(1234, 3800);
  PopUpParts p = MakePopUp(true);
  // The bands are replaced before the first step, while the graph has not started. Each has its
  // own indicator colour, so the colour seen at the end tells which band was chosen.
  p.memory->graph->sections = {Band(60, 50, engine::Color(1, 0, 0, 1)),
                               Band(30, 25, engine::Color(1, 1, 0, 1)),
                               Band(15, 25, engine::Color(0, 1, 0, 1))};
  Step();
  StepSeconds(70);
  // The pop-up is not expanded here, so the samples reach a graph that is hidden. The expected
  // height goes through the renderer's own scaling, as `data` holds positions and not percentages.
  G::UILineRenderer* lr = p.memory->graph->lineRenderer.get();
  // 32.47 % lies in the band up to 60.
  EXPECT_NEAR(lr->data[59].y, lr->RecalculateValue(32.473f), 1e-2);
  EXPECT_EQ(p.memory->image->color, engine::Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace performance_test
