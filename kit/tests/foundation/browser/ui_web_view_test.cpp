// The web view element: margins from its rectangle, ownership of the
// subview, and script callbacks.

#include "kit/foundation/browser/ui_web_view.h"

#include "browser_fixture.h"
#include "engine/core/screen.h"

namespace browser_test {
namespace {

using engine::Rect;
using engine::SceneObject;
using engine::Screen;
using engine::Vector3;
using WimoWORKS::IABrowser::UIWebView;

class UIWebViewTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    Screen::SetResolution(1000, 500);
  }
  // An element on an inactive object, so nothing runs before the test enables it.
  static UIWebView* MakeView(const std::string& name, Rect r) {
    SceneObject* o = SceneObject::Create(name);
    o->SetActive(false);
    auto* v = o->AddComponent<UIWebView>();
    v->rect = r;
    return v;
  }
  static std::vector<int> Margins(Rect r, Vector3 position = {}, float rotation = 0) {
    UIWebView* v = MakeView("view", r);
    v->transform()->SetPosition(position);
    v->transform()->SetEulerAngles({0, 0, rotation});
    v->RecalculatePoints();
    return {static_cast<int>(v->maxCorner.y), static_cast<int>(v->minCorner.y),
            static_cast<int>(v->minCorner.x), static_cast<int>(v->maxCorner.x)};
  }
};

TEST_F(UIWebViewTest, MarginsAreTheDistancesToTheScreenEdgesTruncated) {
  struct Case {
    Rect rect;
    Vector3 position;
    float rotation;
    std::vector<int> top_bottom_left_right;
  };
  const Case cases[] = {
      {Rect(0, 0, 500, 500), {}, 0, {0, 0, 0, 500}},  // left half, full height
      {Rect(0, 0, 1000, 500), {}, 0, {0, 0, 0, 0}},   // whole screen
      {Rect(-50, -25, 100, 50), {750, 250, 0}, 0, {225, 225, 700, 200}},
      {Rect(12.9f, 20.5f, 100, 100), {}, 0, {379, 20, 12, 887}},  // 379.5 and 887.1 cut
      {Rect(-3.7f, 0, 100, 500), {}, 0, {0, 0, -3, 903}},         // toward zero, not down
      {Rect(-50, -100, 100, 200), {500, 250, 0}, 90, {200, 200, 400, 400}},  // bounds of a turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.top_bottom_left_right));
    EXPECT_EQ(Margins(c.rect, c.position, c.rotation), c.top_bottom_left_right);
  }
}

TEST_F(UIWebViewTest, EnablingShowsTheSubviewAndDisablingHidesItKeepingItsContent) {
  UIWebView* v = MakeView("web", Rect(0, 0, 500, 500));
  v->gameObject()->SetActive(true);
  EXPECT_EQ(UIWebView::currentInstance.get(), v);
  v->SetLink("https://a.example/page");
  v->gameObject()->SetActive(false);
  EXPECT_FALSE(UIWebView::currentInstance);
  // Moved while hidden: enabling again shows it with fresh margins.
  v->transform()->SetPosition({100, 50, 0});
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

TEST_F(UIWebViewTest, ASecondElementSwitchesItselfOffAndLeavesTheFirstAlone) {
  UIWebView* first = MakeView("first", Rect(0, 0, 500, 500));
  UIWebView* second = MakeView("second", Rect(500, 0, 500, 500));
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
  EXPECT_EQ(Browser().BrowserJSCallbackEvent.Count(), 0u);
}

TEST_F(UIWebViewTest, AChangedRectangleOrPlacementResizesTheSubview) {
  UIWebView* v = MakeView("web", Rect(0, 0, 500, 500));
  v->gameObject()->SetActive(true);
  Step();
  v->SetRect(Rect(0, 0, 1000, 250));
  Step();
  v->transform()->SetPosition({0, 100, 0});
  Step(2);
  EXPECT_EQ(CallsAfterConstruction(),
            (std::vector<std::string>{"showSubview(0, 0, 0, 500)", "resizeSubview(250, 0, 0, 0)",
                                      "resizeSubview(150, 100, 0, 0)"}));
  EXPECT_EQ(InAppBrowserStandIn::SubviewMargins(), (std::vector<int>{150, 100, 0, 0}));
}

}  // namespace
}  // namespace browser_test
