/*
 * Checks where rectangles end up after anchors, scaling, rotation, a camera or a layout group have
 * acted on them. The tests build elements with the fixture's helpers and compare world corners
 * with positions worked out by hand. On an overlay canvas world corners are screen pixels with y
 * counted upwards; the camera test expects world units instead. A frame must run before the checks
 * wherever the canvas, its scaler or a layout group has to take in new settings, whereas changes
 * to a RectTransform show at once.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class LayoutTest : public uitest::UiTest {
 protected:
  // Corner 0 is the lower left and corner 2 the upper right, which together fix an unrotated
  // rectangle. `what` names the failing case in the output.
  static void ExpectCorners(RectTransform* rt, Vector2 bl, Vector2 tr, const std::string& what) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, bl.x, 1e-2) << what;
    EXPECT_NEAR(c[0].y, bl.y, 1e-2) << what;
    EXPECT_NEAR(c[2].x, tr.x, 1e-2) << what;
    EXPECT_NEAR(c[2].y, tr.y, 1e-2) << what;
  }
};

struct AnchorCase {
  int screen_w, screen_h;
  ScreenMatchMode mode;
  Vector2 reference;
  float match;
  // `pos` runs from the anchor to the pivot. `size` is added to the span between the anchors, so
  // it is the full size when they coincide and a negative margin when they are apart.
  Vector2 amin, amax, pivot, pos, size;
  Vector2 bl, tr;  // expected screen pixels
};

TEST_F(LayoutTest, AnchoredRectanglesFollowTheScreenAndTheScaler) {
  // Expected pixels are canvas units times the scale. In the third case the canvas is 1024 x 384:
  // the upper right corner lies 10 units in, at (1014, 374), the lower left at (914, 324), and
  // doubling gives (2028, 748) and (1828, 648). In the stretched case the width is 2048 - 20 =
  // 2028, centred, so it runs from 10 to 2038. In the log-space case 100 units become 141.42
  // pixels, which is 70.71 to each side of 512.
  const AnchorCase cases[] = {
      // Pinned to the bottom-left corner, at 1x and 2x.
      {1024,
       768,
       ScreenMatchMode::MatchWidthOrHeight,
       {1024, 768},
       0,
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {10, 20},
       {110, 70}},
      {2048,
       1536,
       ScreenMatchMode::MatchWidthOrHeight,
       {1024, 768},
       0,
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {20, 40},
       {220, 140}},
      // Top-right corner on a wide screen matched by width (scale 2: canvas 1024 x 384).
      {2048,
       768,
       ScreenMatchMode::MatchWidthOrHeight,
       {1024, 768},
       0,
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 50},
       {1828, 648},
       {2028, 748}},
      // Stretched with margins, matched by height (scale 1: canvas 2048 x 768).
      {2048,
       768,
       ScreenMatchMode::MatchWidthOrHeight,
       {1024, 768},
       1,
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -40},
       {10, 20},
       {2038, 748}},
      // Half way between width (x2) and height (x1) in log space: x1.41421.
      {1024,
       768,
       ScreenMatchMode::MatchWidthOrHeight,
       {512, 768},
       0.5f,
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 100},
       {441.2893f, 313.2893f},
       {582.7107f, 454.7107f}},
      // Expand: the smaller ratio (1.28); a bar along the top, 5 units down.
      {1024,
       768,
       ScreenMatchMode::Expand,
       {800, 600},
       0,
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, -5},
       {0, 40},
       {0, 710.4f},
       {1024, 761.6f}},
      // Shrink: the larger ratio (2 on 1600 x 600 against 800 x 600 would be 2 and 1: 2).
      {1600,
       600,
       ScreenMatchMode::Shrink,
       {800, 600},
       0,
       {0.5f, 0},
       {0.5f, 0},
       {0.5f, 0},
       {0, 0},
       {100, 10},
       {700, 0},
       {900, 20}},
  };
  // One canvas and one element serve all cases, so the loop has to set every property that a case
  // depends on, or values from the case before would leak in.
  Canvas* c = MakeCanvas();
  auto* scaler = c->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  RectTransform* rt =
      Element("e", c->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {});
  int i = 0;
  for (const auto& k : cases) {
    Screen::SetResolution(k.screen_w, k.screen_h);
    scaler->screenMatchMode = k.mode;
    scaler->referenceResolution = k.reference;
    scaler->matchWidthOrHeight = k.match;
    rt->SetAnchorMin(k.amin);
    rt->SetAnchorMax(k.amax);
    rt->SetPivot(k.pivot);
    rt->SetSizeDelta(k.size);
    rt->SetAnchoredPosition(k.pos);
    // The scaler takes in the new resolution and mode during a frame, so the corners are read only
    // after it.
    Step();
    ExpectCorners(rt, k.bl, k.tr, "case " + std::to_string(i++));
  }
}

TEST_F(LayoutTest, OffsetsMoveTheEdgesAndChildrenFollowTheirParentAtOnce) {
  Canvas* c = MakeCanvas();
  // Gives the canvas its 1024 x 768 size; no other frame runs in this test, so all later results
  // come from the setters alone.
  Step();
  RectTransform* panel = Element("panel", c->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  panel->SetOffsetMin({10, 20});
  panel->SetOffsetMax({-30, -40});
  EXPECT_EQ(panel->offsetMin(), (Vector2{10, 20}));
  EXPECT_EQ(panel->offsetMax(), (Vector2{-30, -40}));
  // The size delta is offsetMax minus offsetMin: -30 - 10 = -40 and -40 - 20 = -60.
  EXPECT_EQ(panel->sizeDelta(), (Vector2{-40, -60}));
  ExpectCorners(panel, {10, 20}, {994, 728}, "panel");
  // Anchored and pivoted at the panel's lower right corner (994, 20), so it extends 50 to the left
  // and 50 up.
  RectTransform* child = Element("child", panel->transform(), {1, 0}, {1, 0}, {1, 0}, {}, {50, 50});
  ExpectCorners(child, {944, 20}, {994, 70}, "child");
  // Moving the parent moves the child without a frame in between.
  panel->SetOffsetMin({0, 0});
  panel->SetOffsetMax({0, 0});
  ExpectCorners(child, {974, 0}, {1024, 50}, "child after");
  // The position is that of the pivot, here the right edge, and has to follow the parent just as
  // the corners do.
  EXPECT_FLOAT_EQ(child->transform()->position().x, 1024);
}

TEST_F(LayoutTest, WorldCornersFollowRotationAndScale) {
  Canvas* c = MakeCanvas();
  Step();
  RectTransform* p = Box("p", c->transform(), {}, {200, 100});
  p->transform()->SetLocalEulerAngles({0, 0, 90});
  // Stretched over the whole parent without margins, so its corners are the parent's and show that
  // rotation and scale are inherited.
  RectTransform* child = Element("c", p->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  Vector3 w[4];
  child->GetWorldCorners(w);
  // The turn takes (-100, -50) to (50, -100), and adding the centre (512, 384) gives (562, 284).
  EXPECT_NEAR(w[0].x, 562, 1e-3);  // (-100, -50) turned a quarter left
  EXPECT_NEAR(w[0].y, 284, 1e-3);
  // Undoes the rotation first so that the scale is checked alone: (-200, -25) from the centre is
  // (312, 359).
  p->transform()->SetLocalEulerAngles({});
  p->transform()->SetLocalScale({2, 0.5f, 1});
  child->GetWorldCorners(w);
  EXPECT_NEAR(w[0].x, 312, 1e-3);
  EXPECT_NEAR(w[0].y, 359, 1e-3);
}

TEST_F(LayoutTest, CameraCanvasHasAHundredUnitsPerWorldUnit) {
  SceneObject* cam_obj = SceneObject::Create("cam");
  cam_obj->transform()->SetPosition({1, 2, -10});
  auto* cam = cam_obj->AddComponent<Camera>();
  // Half the visible height in world units: 7.68 units over 768 pixels make 100 pixels per unit.
  cam->orthographicSize = 3.84f;
  Canvas* c = MakeCanvas();
  c->renderMode = RenderMode::ScreenSpaceCamera;
  c->worldCamera = cam;
  // From the camera's z of -10 the canvas plane lands on z = 0.
  c->planeDistance = 10;
  RectTransform* e = Box("e", c->transform(), {100, 0}, {100, 50});
  Step();
  EXPECT_NEAR(c->rectTransform()->rect().width, 1024, 1e-2);
  EXPECT_NEAR(c->rectTransform()->rect().height, 768, 1e-2);
  Vector3 w[4];
  e->GetWorldCorners(w);
  // The middle is 100 canvas units, or 1 world unit, right of the camera's x of 1; half the width
  // of 1 comes off again, giving 1.5.
  EXPECT_NEAR(w[0].x, 1 + 0.5f, 1e-4);
  EXPECT_NEAR(w[0].y, 2 - 0.25f, 1e-4);
  EXPECT_NEAR(w[2].x, 1 + 1.5f, 1e-4);
  EXPECT_NEAR(w[0].z, 0, 1e-4);
  const Vector3 px = cam->WorldToScreenPoint(w[0]);
  EXPECT_NEAR(px.x, 512 + 50, 1e-2);
  EXPECT_NEAR(px.y, 384 - 25, 1e-2);
}

TEST_F(LayoutTest, VerticalLayoutStacksPreferredHeightsAndTheFitterSizesTheContent) {
  Canvas* c = MakeCanvas();
  // Pinned by its top left corner, so it grows downwards when the fitter replaces the height of
  // 10.
  RectTransform* list = Element("list", c->transform(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 10});
  auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->padding = {5, 15, 10, 20};
  group->spacing = 4;
  list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  RectTransform* a = Box("a", list->transform(), {}, {10, 10});
  a->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 30;
  RectTransform* b = Box("b", list->transform(), {}, {10, 10});
  auto* label = b->gameObject()->AddComponent<Text>();
  label->text = "one\ntwo";
  label->fontSize = 20;
  RectTransform* hidden = Box("hidden", list->transform(), {}, {10, 10});
  // An inactive child must take up neither height nor spacing.
  hidden->gameObject()->SetActive(false);
  RectTransform* d = Box("d", list->transform(), {}, {10, 50});
  Step();
  const float lh = Font::Default()->Metrics(20, false).line_height;
  // The side paddings 5 and 15 leave x 5 to 285 of the 300. The next row starts at 10 + 30 + 4 =
  // 44 from the top, and the last one at 44 + 2 * lh + 4.
  ExpectCorners(a, {5, 768 - 10 - 30}, {285, 768 - 10}, "a");
  ExpectCorners(b, {5, 768 - 44 - 2 * lh}, {285, 768 - 44}, "b");
  ExpectCorners(d, {5, 768 - 48 - 2 * lh - 50}, {285, 768 - 48 - 2 * lh}, "d");
  EXPECT_NEAR(list->rect().height, 10 + 30 + 4 + 2 * lh + 4 + 50 + 20, 1e-3);
  EXPECT_NEAR(group->preferredHeight(), list->rect().height, 1e-3);
}

}  // namespace
