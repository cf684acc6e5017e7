// The web view element on a canvas: margins from its laid-out rectangle
// (and the canvas scaler), ownership of the subview, resizing when the
// layout or the screen changes, script callbacks, and the library's panel
// drawn over the subview's area.

#include "kit/foundation/browser/ui_web_view.h"

#include <functional>

#include "browser_fixture.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace browser_test {
namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::RectTransform;
using engine::SceneObject;
using engine::Screen;
using engine::Vector2;
using WimoWORKS::IABrowser::UIWebView;

// Where an element sits on its canvas.
struct Placement {
  // Anchors are fractions of the parent's size, so both at zero pin the element to the canvas's
  // lower left corner. With the pivot at zero too, position is the element's own lower left corner
  // in canvas units.
  Vector2 anchor_min{0, 0};
  Vector2 anchor_max{0, 0};
  Vector2 pivot{0, 0};
  Vector2 position;
  // Added to the span between the anchors: with equal anchors it is the full size, while anchors 0
  // and 1 on a 500 high canvas with -40 give a height of 460.
  Vector2 size;
  float rotation = 0;
};

// Zero position and size leave the rectangle exactly on its anchors: {0, 0} to {0.5f, 1} on a 1000
// x 500 screen covers x 0 to 500 at full height, which leaves a right margin of 500.
Placement Stretch(Vector2 anchor_min, Vector2 anchor_max) {
  return {anchor_min, anchor_max, {0.5f, 0.5f}, {}, {}, 0};
}

class UIWebViewTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // Set before the canvas is made. The expected margins are worked out for this size, except
    // those read after a test changes the resolution itself.
    Screen::SetResolution(1000, 500);
    // Clears the screen each frame, so a probe sees only this frame's drawing.
    auto* cam = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->backgroundColor = engine::Color(0, 0, 0, 1);
    SceneObject* o = SceneObject::Create("Canvas");
    canvas = o->AddComponent<Canvas>();
  }
  void TearDown() override {
    // The current instance is static and would outlive the test. Left set, it would make the next
    // test's first element look like a second one, which switches itself off.
    UIWebView::currentInstance.reset();
    BrowserTest::TearDown();
  }
  // An element on an inactive object under the canvas, so nothing runs
  // before the test enables it.
  UIWebView* MakeView(const std::string& name, const Placement& p) {
    SceneObject* o = SceneObject::Create(name, canvas->transform());
    o->SetActive(false);
    auto* rt = o->AddComponent<RectTransform>();
    Place(rt, p);
    // Added after the rectangle is placed, so the view's first enabling already sees the final
    // layout. The caller activates the object when it wants the subview shown.
    return o->AddComponent<UIWebView>();
  }
  static void Place(RectTransform* rt, const Placement& p) {
    rt->SetAnchorMin(p.anchor_min);
    rt->SetAnchorMax(p.anchor_max);
    rt->SetPivot(p.pivot);
    rt->SetAnchoredPosition(p.position);
    rt->SetSizeDelta(p.size);
    // Degrees around the z axis, so 90 is a quarter turn in the plane of the canvas.
    rt->transform()->SetLocalEulerAngles({0, 0, p.rotation});
  }
  // The corners hold distances to the screen edges, not coordinates: maxCorner is measured from
  // the top and right, minCorner from the bottom and left. The casts drop the fraction toward
  // zero. The order matches the arguments of showSubview and resizeSubview.
  static std::vector<int> Margins(UIWebView* v) {
    v->RecalculatePoints();
    return {static_cast<int>(v->maxCorner.y), static_cast<int>(v->minCorner.y),
            static_cast<int>(v->minCorner.x), static_cast<int>(v->maxCorner.x)};
  }
  void ScaleWithScreen(Vector2 reference) {
    auto* s = canvas->gameObject()->AddComponent<CanvasScaler>();
    s->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    s->referenceResolution = reference;
    // Applies the scale at once, because a test may measure a view without stepping a frame first.
    canvas->Layout();
  }
  // Row 0 is the bottom of the screen, so on a 500 high screen y = 490 lies near the top edge.
  static engine::Color32 ScreenPixel(int x, int y) { return engine::Graphics::screen().Row(y)[x]; }
  static engine::Color32 Panel() { return engine::Color32::From(InAppBrowserStandIn::kPanelColor); }

  Canvas* canvas = nullptr;
};

TEST_F(UIWebViewTest, MarginsAreTheDistancesOfTheLaidOutRectangleToTheScreenEdges) {
  struct Case {
    const char* name;
    Placement placement;
    std::vector<int> top_bottom_left_right;
  };
  // The turned box is 100 x 200 around (500, 250). After 90 degrees its bounds are 200 x 100, so
  // 400 remains on the left and right and 200 above and below. The inset one ends 20 short of the
  // right edge, at 980, and is 300 wide, so its left margin is 680.
  const Case cases[] = {
      {"left half, full height", Stretch({0, 0}, {0.5f, 1}), {0, 0, 0, 500}},
      {"whole screen", Stretch({0, 0}, {1, 1}), {0, 0, 0, 0}},
      {"centred box", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {750, 250}, {100, 50}}, {225, 225, 700, 200}},
      // 379.5 and 887.1 are cut.
      {"fractions", {{0, 0}, {0, 0}, {0, 0}, {12.9f, 20.5f}, {100, 100}}, {379, 20, 12, 887}},
      {"toward zero, not down", {{0, 0}, {0, 0}, {0, 0}, {-3.7f, 0}, {100, 500}}, {0, 0, -3, 903}},
      {"bounds of a turn",
       {{0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 250}, {100, 200}, 90},
       {200, 200, 400, 400}},
      {"right edge inset", {{1, 0}, {1, 1}, {1, 0.5f}, {-20, 0}, {300, -40}}, {20, 20, 680, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Margins(MakeView(c.name, c.placement)), c.top_bottom_left_right);
  }
}

TEST_F(UIWebViewTest, TheCanvasScalerScalesTheMargins) {
  ScaleWithScreen({500, 250});  // twice the reference: one unit is two pixels
  UIWebView* v = MakeView("web", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}});
  // In pixels the box runs from (20, 40) to (220, 140), which leaves 500 - 140 = 360 above and
  // 1000 - 220 = 780 to the right.
  EXPECT_EQ(Margins(v), (std::vector<int>{360, 40, 20, 780}));
  UIWebView* half = MakeView("half", Stretch({0, 0}, {0.5f, 1}));
  EXPECT_EQ(Margins(half), (std::vector<int>{0, 0, 0, 500}));
}

// The exact call list carries the proof: no second load follows the second showSubview, so the
// page has to survive the hiding. The move by (100, 50) puts the top edge at 550, which gives the
// negative top margin of -50.
TEST_F(UIWebViewTest, EnablingShowsTheSubviewAndDisablingHidesItKeepingItsContent) {
  UIWebView* v = MakeView("web", Stretch({0, 0}, {0.5f, 1}));
  v->gameObject()->SetActive(true);
  EXPECT_EQ(UIWebView::currentInstance.get(), v);
  v->SetLink("https://a.example/page");
  v->gameObject()->SetActive(false);
  EXPECT_FALSE(UIWebView::currentInstance);
  // Moved while hidden: enabling again shows it with fresh margins.
  v->rectTransform()->SetAnchoredPosition({100, 50});
  v->gameObject()->SetActive(true);
  v->SetHtml("<p>x</p>");
  EXPECT_EQ(CallsAfterConstruction(),
            (std::vector<std::string>{"showSubview(0, 0, 0, 500)",
                                      "loadSubviewUrl(\"https://a.example/page\")",
                                      "hideSubview(false)", "showSubview(-50, 50, 100, 400)",
                                      "loadSubviewHtml(\"<p>x</p>\")"}));
  EXPECT_TRUE(logs().Contains("https://a.example/page"));
  EXPECT_TRUE(InAppBrowserStandIn::IsSubviewShown());
}

// The refused element must leave no trace: no call to the library, no change of the current
// instance and no script callback of its own.
TEST_F(UIWebViewTest, ASecondElementSwitchesItselfOffAndLeavesTheFirstAlone) {
  UIWebView* first = MakeView("first", Stretch({0, 0}, {0.5f, 1}));
  UIWebView* second = MakeView("second", Stretch({0.5f, 0}, {1, 1}));
  first->gameObject()->SetActive(true);
  std::vector<std::string> got;
  first->OnJsValueReceived.Add([&](const std::string& t) { got.push_back("first " + t); });
  second->OnJsValueReceived.Add([&](const std::string& t) { got.push_back("second " + t); });
  second->gameObject()->SetActive(true);
  EXPECT_FALSE(second->gameObject()->activeSelf());
  EXPECT_TRUE(logs().Contains("Only one instance can be active at the time. Disabling latest..."));
  EXPECT_EQ(UIWebView::currentInstance.get(), first);
  EXPECT_EQ(CallsAfterConstruction(), std::vector<std::string>{"showSubview(0, 0, 0, 500)"});
  InAppBrowserStandIn::RaiseJSCallback("one");
  Step();
  // Disabled, the owner no longer hears the page.
  first->gameObject()->SetActive(false);
  InAppBrowserStandIn::RaiseJSCallback("two");
  Step();
  EXPECT_EQ(got, std::vector<std::string>{"first one"});
  // Neither element may stay subscribed to the shared facade once it is off.
  EXPECT_EQ(Browser().BrowserJSCallbackEvent.Count(), 0u);
}

// Each change is followed by two frames, so a resize repeated in the second frame would show up as
// an extra line. Moving the lower half up by 100 makes it span y 100 to 350, hence a top margin of
// 150.
TEST_F(UIWebViewTest, ALayoutChangeResizesTheSubviewOnce) {
  UIWebView* v = MakeView("web", Stretch({0, 0}, {0.5f, 1}));
  v->gameObject()->SetActive(true);
  Step(2);
  v->rectTransform()->SetAnchorMax({1, 0.5f});  // the lower half
  Step(2);
  v->rectTransform()->SetAnchoredPosition({0, 100});
  Step(2);
  EXPECT_EQ(CallsAfterConstruction(),
            (std::vector<std::string>{"showSubview(0, 0, 0, 500)", "resizeSubview(250, 0, 0, 0)",
                                      "resizeSubview(150, 100, 0, 0)"}));
  EXPECT_EQ(InAppBrowserStandIn::SubviewMargins(), (std::vector<int>{150, 100, 0, 0}));
}

struct ScreenChangeCase {
  const char* name;
  bool scale_with_screen;
  Placement placement;
  std::vector<int> before, after;  // at 1000 x 500, then at 2000 x 800
};

class UIWebViewScreenTest : public UIWebViewTest,
                            public ::testing::WithParamInterface<ScreenChangeCase> {};

TEST_P(UIWebViewScreenTest, ANewScreenSizeResizesTheSubview) {
  const ScreenChangeCase& c = GetParam();
  // The scaler has to be in place before the view is made and shown, since the first margins are
  // checked too.
  if (c.scale_with_screen) ScaleWithScreen({1000, 500});
  UIWebView* v = MakeView("web", c.placement);
  v->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(InAppBrowserStandIn::SubviewMargins(), c.before);
  Screen::SetResolution(2000, 800);
  Step(2);
  EXPECT_EQ(InAppBrowserStandIn::SubviewMargins(), c.after);
  EXPECT_EQ(CallsAfterConstruction().size(), 2u) << "one show, one resize";
}

// For the scaled box the new height ratio is only 1.6, but the width's factor of 2 applies. The
// box then spans 20 to 220 both ways, leaving 800 - 220 = 580 above and 2000 - 220 = 1780 to the
// right.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIWebViewScreenTest,
    ::testing::Values(ScreenChangeCase{"StretchedLeftHalf",
                                       false,
                                       Stretch({0, 0}, {0.5f, 1}),
                                       {0, 0, 0, 500},
                                       {0, 0, 0, 1000}},
                      // A fixed-size box keeps its local rectangle; only the scale moves its
                      // corners (the width ratio 2 is the scale factor).
                      ScreenChangeCase{"ScaledBox",
                                       true,
                                       {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}},
                                       {390, 10, 10, 890},
                                       {580, 20, 20, 1780}}),
    [](const ::testing::TestParamInfo<ScreenChangeCase>& info) {
      // GoogleTest builds the test's name from this, so case names must be unique and hold only
      // letters, digits and underscores.
      return std::string(info.param.name);
    });

TEST_F(UIWebViewTest, TheLibrarysPanelCoversTheSubviewAreaOnTheScreen) {
  UIWebView* v = MakeView("web", Stretch({0, 0}, {0.5f, 1}));
  // Opaque black like the camera's background, so a pixel in the panel's colour can only come from
  // the library's panel.
  v->color = engine::Color(0, 0, 0, 1);
  v->gameObject()->SetActive(true);
  v->SetHtml("<html><head><title>Offers</title></head><body>...</body></html>");
  Step();
  EXPECT_EQ(ScreenPixel(250, 200), Panel()) << "inside the subview";
  EXPECT_NE(ScreenPixel(750, 200), Panel()) << "right of it";
  // The title bar along the area's top edge.
  EXPECT_EQ(ScreenPixel(490, 490), engine::Color32::From(InAppBrowserStandIn::kTitleBarColor));

  // Both anchors change before the next frame, so the view goes from the left half straight to the
  // right half and the two probes swap their results.
  v->rectTransform()->SetAnchorMin({0.5f, 0});
  v->rectTransform()->SetAnchorMax({1, 1});
  Step(2);
  EXPECT_NE(ScreenPixel(250, 200), Panel()) << "the panel followed the resize";
  EXPECT_EQ(ScreenPixel(750, 200), Panel());

  v->gameObject()->SetActive(false);
  Step();
  EXPECT_NE(ScreenPixel(750, 200), Panel()) << "hidden with the subview";
}

TEST_F(UIWebViewTest, AnOpenPageCoversTheWholeScreen) {
  Browser().OpenURL("https://a.example/page");
  Step();
  // The probes stay at y 400 or lower, clear of the top strip where the subview's title bar is
  // drawn.
  for (auto [x, y] : {std::pair{10, 10}, {500, 250}, {990, 400}})
    EXPECT_EQ(ScreenPixel(x, y), Panel()) << x << ", " << y;
  Browser().CloseBrowser();
  Step();
  EXPECT_NE(ScreenPixel(500, 250), Panel());
}

}  // namespace
}  // namespace browser_test
