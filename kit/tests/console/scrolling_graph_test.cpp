/*
 * Drives the scrolling performance graph from raw values to drawn pixels, on the scene and clock
 * that PerformanceTest supplies. Standard() builds a graph from three bands and calls Init, on
 * which the sizes, heights and labels read by the tests rest. A value given to AddValue is turned
 * into a pixel height by the bands, stored as one point per period, and read back as a colour, a
 * minimum or maximum, or a line on the screen. Time moves through Step and StepSeconds, so the
 * points stored follow from the steps a test takes.
 */
#include <gtest/gtest.h>

#include "engine/render/graphics.h"
#include "engine/render/shader.h"
#include "performance_fixture.h"

namespace performance_test {
namespace {

using engine::Color;

// Each colour belongs to one band of Standard(), so a colour read back tells which band was
// picked.
const Color kLow(0, 1, 0, 1), kMid(1, 1, 0, 1), kHigh(1, 0, 0, 1);

class ScrollingGraphTest : public PerformanceTest {
 protected:
  // Bands (60, 50), (30, 25), (15, 25), given lowest first: 100 pixels high.
  G::Graph* Standard(int data_length = 60, int labels = 0) {
    // Passing the bands in ascending order makes the sort in Init visible: afterwards sections[0]
    // is the 60 band.
    G::Graph* g = MakeGraph({Band(15, 25, kLow), Band(30, 25, kMid), Band(60, 50, kHigh)},
                            data_length, labels);
    Step();
    g->Init();
    return g;
  }
  // Keeps the order of the stored points, oldest at index 0 and newest at the end.
  static std::vector<float> Heights(const G::UILineRenderer* lr) {
    std::vector<float> out;
    for (auto p : lr->data) out.push_back(p.y);
    return out;
  }
};

TEST_F(ScrollingGraphTest, InitSortsBandsAndSizesTheGraphFromThem) {
  G::Graph* g = Standard();
  ASSERT_EQ(g->sections.size(), 3u);
  EXPECT_EQ(g->sections[0].value, 60);
  EXPECT_EQ(g->sections[2].value, 15);
  // The background is as high as the band sizes together, 25 + 25 + 50 = 100; the padding adds 30.
  EXPECT_FLOAT_EQ(g->backgroundRenderer->rectTransform()->rect().height, 100);
  EXPECT_FLOAT_EQ(g->rectTransform()->rect().height, 130) << "background plus the padding";
  G::UILineRenderer* lr = g->lineRenderer.get();
  EXPECT_FLOAT_EQ(lr->Height(), 100);
  EXPECT_FLOAT_EQ(lr->maxVerticalValue, 60);
  EXPECT_EQ(lr->totalSectionsSize, 100);
  EXPECT_FLOAT_EQ(lr->minTimeForElement, 1);
  // Sixty points leave 59 gaps over a width of 300 pixels, about 5.08 each.
  EXPECT_FLOAT_EQ(lr->spaceBetweenPoints, 300.0f / 59);
  EXPECT_FLOAT_EQ(lr->minCorner.x, 100);
  EXPECT_FLOAT_EQ(lr->minCorner.y, 130);
}

TEST_F(ScrollingGraphTest, ValuesMapToHeightsBandByBand) {
  G::UILineRenderer* lr = Standard()->lineRenderer.get();
  // Each band maps its own range linearly. 45 lies halfway between 30 and 60, so it gets the 50
  // pixels below plus half of the top band's 50, which is 75. Values outside 0 to 60 are clamped
  // to heights 0 and 100.
  const struct {
    float value, height;
  } cases[] = {{15, 25}, {30, 50}, {45, 75}, {60, 100}, {90, 100}, {7.5f, 12.5f}, {0, 0}, {-3, 0}};
  for (auto c : cases) EXPECT_FLOAT_EQ(lr->RecalculateValue(c.value), c.height) << c.value;

  // One band: a straight share of the largest value.
  lr->SetSections({Band(60, 100)});
  EXPECT_FLOAT_EQ(lr->RecalculateValue(30), 50);
  EXPECT_FLOAT_EQ(lr->RecalculateValue(60), 100);
}

TEST_F(ScrollingGraphTest, HeightsTakeTheIndicatorColourOfTheirBand) {
  G::UILineRenderer* lr = Standard()->lineRenderer.get();
  // The argument is a height in pixels, not a measured value: 20 is under the first edge at 25, 40
  // under the one at 50, 80 under the one at 100.
  EXPECT_EQ(lr->GetColorForGraphValue(20), kLow);
  EXPECT_EQ(lr->GetColorForGraphValue(40), kMid);
  EXPECT_EQ(lr->GetColorForGraphValue(80), kHigh);
  EXPECT_EQ(lr->GetColorForGraphValue(130), Color::white()) << "above every band";
}

TEST_F(ScrollingGraphTest, StoresAtMostOnePointPerPeriodAndFillsStalls) {
  G::UILineRenderer* lr = Standard()->lineRenderer.get();
  // Seventy seconds is longer than the 60-second window, so the first value counts as one long
  // stall and is spread over the points.
  StepSeconds(70);
  lr->AddValue(30);  // the first value fills every point but the oldest
  std::vector<float> h = Heights(lr);
  EXPECT_FLOAT_EQ(h[0], 0);
  for (size_t i = 1; i < h.size(); ++i) ASSERT_FLOAT_EQ(h[i], 50) << i;

  // Every frame for a second: stored once.
  int stored = 0;
  for (int f = 0; f < 60; ++f) {
    Step();
    // AddValue returns nothing to tell whether it stored, so a changed lastUpdated is taken as the
    // sign.
    const float before = lr->lastUpdated;
    lr->AddValue(60);
    stored += lr->lastUpdated != before;
  }
  EXPECT_EQ(stored, 1);
  EXPECT_FLOAT_EQ(lr->data[59].y, 100);
  EXPECT_FLOAT_EQ(lr->data[58].y, 50);

  StepSeconds(5.2f);
  lr->AddValue(15);
  h = Heights(lr);
  // 5.2 seconds hold five whole periods, so the value 15 fills the five newest points and the 100
  // stored before moves to index 54.
  for (int i = 55; i < 60; ++i) EXPECT_FLOAT_EQ(h[size_t(i)], 25) << i;
  EXPECT_FLOAT_EQ(h[54], 100);
  // The 0 at the oldest point has scrolled out by now, otherwise the minimum would be 0.
  EXPECT_FLOAT_EQ(lr->MinValue(), 25);
  EXPECT_FLOAT_EQ(lr->MaxValue(), 100);
}

TEST_F(ScrollingGraphTest, MaximumDropsOnceTheHighValueScrollsOut) {
  G::Graph* g = Standard();
  g->useMaxValueForIndicator = true;
  G::UILineRenderer* lr = g->lineRenderer.get();
  StepSeconds(70);
  lr->AddValue(15);
  StepSeconds(1);
  lr->AddValue(90);
  // The value 90 is above the top band, so it is stored as the clamped height 100.
  EXPECT_FLOAT_EQ(lr->MaxValue(), 100);
  EXPECT_EQ(g->GetColorForIndicator(), kHigh);
  // Each pass shifts the points by one. After 59 passes the high point has gone from index 59 to
  // index 0, the last place where it still counts; the next value pushes it out.
  for (int s = 0; s < 59; ++s) {
    StepSeconds(1);
    lr->AddValue(15);
  }
  EXPECT_FLOAT_EQ(lr->MaxValue(), 100) << "still in the window";
  StepSeconds(1);
  lr->AddValue(15);
  EXPECT_FLOAT_EQ(lr->MaxValue(), 25);
  EXPECT_EQ(g->GetColorForIndicator(), kLow);
  g->useMaxValueForIndicator = false;
  EXPECT_EQ(g->GetColorForIndicator(), kLow);
}

TEST_F(ScrollingGraphTest, TimeLabelsSpanTheWindowLeftToRight) {
  G::Graph* g = Standard(60, 4);
  // Four labels make three steps, so each one is 60 / 3 = 20 seconds and 300 / 3 = 100 pixels from
  // the next.
  const char* texts[] = {"-60s", "-40s", "-20s", "-0s"};
  const float xs[] = {0, 100, 200, 300};
  auto& labels = g->backgroundRenderer->horizontalSection;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(labels[size_t(i)]->text, texts[i]);
    EXPECT_FLOAT_EQ(labels[size_t(i)]->transform()->localPosition().x, xs[i]);
  }
  // A missing label neither moves the others nor takes a time.
  engine::DestroyImmediate(labels[1]->gameObject());
  // The step is still a third of the whole, 10 seconds and 100 pixels, but places are counted over
  // the labels present. labels[2] is now the second, hence -20s at 100.
  g->backgroundRenderer->SetSecondsToSave(30);
  EXPECT_EQ(labels[0]->text, "-30s");
  EXPECT_EQ(labels[2]->text, "-20s");
  EXPECT_FLOAT_EQ(labels[2]->transform()->localPosition().x, 100);
}

TEST_F(ScrollingGraphTest, FillsOneQuadForTheGraphAndOnePerBandFromTheBottom) {
  G::Graph* g = Standard();
  engine::VertexHelper vh;
  g->color = Color(0, 0, 0, 0.5f);
  g->OnPopulateMesh(vh);
  ASSERT_EQ(vh.currentVertCount(), 4);
  const engine::Vector3 quad[] = {{0, 130, 0}, {300, 130, 0}, {300, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(vh.vertices()[size_t(i)].position, quad[i]);
  EXPECT_EQ(vh.indices(), (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));

  G::BackgroundRenderer* bg = g->backgroundRenderer.get();
  // The helper still holds the graph's quad. A count of 12 rather than 16 shows that
  // OnPopulateMesh starts from an empty mesh.
  bg->OnPopulateMesh(vh);
  ASSERT_EQ(vh.currentVertCount(), 12);
  // The sections are sorted highest first, yet the quads are stacked from the bottom, so the
  // ranges start with the 25 pixels of the lowest band.
  const float ys[][2] = {{0, 25}, {25, 50}, {50, 100}};
  for (int b = 0; b < 3; ++b) {
    const auto* v = &vh.vertices()[size_t(4 * b)];
    EXPECT_EQ(v[0].position, engine::Vector3(0, ys[b][0], 0)) << b;
    EXPECT_EQ(v[1].position, engine::Vector3(0, ys[b][1], 0)) << b;
    EXPECT_EQ(v[2].position, engine::Vector3(300, ys[b][1], 0)) << b;
    EXPECT_EQ(v[3].position, engine::Vector3(300, ys[b][0], 0)) << b;
  }
  EXPECT_EQ(vh.indices(),
            (std::vector<uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8}));
  bg->sections.clear();
  bg->OnPopulateMesh(vh);
  EXPECT_EQ(vh.currentVertCount(), 0);
}

TEST_F(ScrollingGraphTest, LineIsDrawnAlphaOverTheFrameWithTheColouredShader) {
  G::UILineRenderer* lr = Standard()->lineRenderer.get();
  StepSeconds(70);
  lr->AddValue(30);  // height 50 from the second point on
  lr->color = Color(1, 0, 0, 0.5f);
  engine::Texture& screen = engine::Graphics::screen();
  // An opaque blue screen makes the blending readable: red shows what was drawn, blue what is left
  // of the frame.
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) screen.Row(y)[x] = {0, 0, 255, 255};
  lr->RenderGraph();
  ASSERT_TRUE(lr->lineMaterial);
  EXPECT_EQ(lr->lineMaterial->shader()->name(), "Hidden/Internal-Colored");
  EXPECT_EQ(lr->lineMaterial->GetInt("_SrcBlend"), 5);
  EXPECT_EQ(lr->lineMaterial->GetInt("_DstBlend"), 10);
  EXPECT_EQ(lr->lineMaterial->GetInt("_Cull"), 0);
  EXPECT_EQ(lr->lineMaterial->GetInt("_ZWrite"), 0);
  // The corner order of each quad makes both of its triangles cover the upper
  // half of the line, so a pixel there gets the colour twice.
  const engine::Color32 on = screen.Row(130 + 50)[250];
  // Half red over blue gives about 128 red and 128 blue; the second pass gives 128 + 64 = 192 red
  // and 64 blue. The tolerance covers rounding.
  EXPECT_NEAR(on.r, 192, 1);
  EXPECT_EQ(on.g, 0);
  EXPECT_NEAR(on.b, 64, 1);
  EXPECT_EQ(on.a, 255);
  const engine::Color32 off = screen.Row(130 + 60)[250];
  EXPECT_EQ(off, (engine::Color32{0, 0, 255, 255}));
}

TEST_F(ScrollingGraphTest, ALayoutWithoutRoomStoresAndDrawsNothing) {
  // One point: no spacing between points.
  G::Graph* one = MakeGraph({Band(60, 100)}, 1);
  // No bands: a drawn height of 0.
  G::Graph* flat = MakeGraph({}, 60);
  Step();
  for (G::Graph* g : {one, flat}) {
    g->Init();
    StepSeconds(5);
    g->AddValue(30);
    g->lineRenderer->RenderGraph();
    // The material appears when a line is first drawn, so its absence shows that RenderGraph
    // stopped before drawing.
    EXPECT_TRUE(g->lineRenderer->data.empty());
    EXPECT_FALSE(g->lineRenderer->lineMaterial);
  }
  EXPECT_TRUE(logs().Contains("UILineRenderer"));
}

}  // namespace
}  // namespace performance_test
