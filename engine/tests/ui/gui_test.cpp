/*
 * Drives immediate-mode GUI code, raw GL draws, canvas graphics and the clipboard, then checks the
 * results, mostly by reading pixels back from the screen. The GUI tests put a lambda into a probe
 * component; stepping a frame runs it as OnGUI, and it reports back through locals captured by
 * reference. The GL tests need no frame, since their draws land on the screen at once. GUI
 * rectangles count y down from the top while pixels and pointer positions count up from the
 * bottom, hence the many `768 - y` terms.
 */
#include "engine/ui/gui.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/input/pointer_views.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/gl.h"
#include "engine/ui/gui_behaviour.h"
#include "engine/ui/gui_layout.h"
#include "engine/ui/gui_layout_utility.h"
#include "engine/ui/raw_image.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Runs a function as its OnGUI.
class GuiProbe : public Component, public GuiBehaviour {
 public:
  std::function<void()> fn;
  void OnGUI() override {
    // An empty std::function throws when called, so a probe without a function must skip it.
    if (fn) fn();
  }
};

class GuiTest : public uitest::UiTest {
 protected:
  GuiProbe* Probe() { return SceneObject::Create("gui")->AddComponent<GuiProbe>(); }
  static bool Lit(int x, int y) { return Pixel(x, y).a != 0; }
};

TEST_F(GuiTest, FlexibleSpacePutsTheLabelAtTheBottomOfTheSafeArea) {
  // 50 + 668 = 718, so 50 rows stay free at either end and the rectangle reads the same with y
  // counted up or down.
  Screen::SetSafeArea({0, 50, 1024, 668});  // 50 pixels cut off at the bottom
  GUIStyle style = GUI::skin().label;
  style.fontSize = 30;
  style.fontStyle = FontStyle::Bold;
  style.normal.textColor = Color::red();
  Rect got;
  // Starts at another value than the expected one, so the check after the step also proves that
  // the lambda ran.
  GuiPass last = GuiPass::Layout;
  auto* p = Probe();
  p->fn = [&] {
    GUILayout::BeginArea(GUI::SafeArea());
    GUILayout::FlexibleSpace();
    const Rect r = GUILayoutUtility::GetRect("Error!", style);
    GUI::Label(r, "Error!", style);
    GUILayout::EndArea();
    // The lambda can run for several passes in a frame; only the rectangle that was drawn with is
    // kept.
    if (GUI::pass() == GuiPass::Repaint) got = r;
    last = GUI::pass();
  };
  Step();
  EXPECT_EQ(last, GuiPass::Repaint);
  EXPECT_EQ(GUI::SafeArea(), (Rect{0, 50, 1024, 668}));
  const float h = style.CalcSize("Error!").y;
  EXPECT_NEAR(got.height, h, 1e-3);
  // Coordinates inside an area start at its own corner, so the bottom is 668 and not 718.
  EXPECT_NEAR(got.y + got.height, 668, 1e-3);  // bottom of the area
  // Drawn in the screen rows just above the cut-off part, in red.
  bool lit_low = false, lit_high = false;
  // Lit pixels in rows 50 to 50 + int(h) count as low; a lit pixel in another row, the cut-off
  // strip included, counts as high and fails the test.
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 300; ++x)
      if (Lit(x, y)) {
        (y >= 50 && y < 50 + int(h) + 1 ? lit_low : lit_high) = true;
        EXPECT_EQ(Pixel(x, y).g, 0);
      }
  EXPECT_TRUE(lit_low);
  EXPECT_FALSE(lit_high);
}

TEST_F(GuiTest, ButtonsReturnTrueOnceForAPressAndReleaseOverThemAndBlockTheWorld) {
  int clicks = 0;
  auto* p = Probe();
  p->fn = [&] {
    GUILayout::BeginArea({100, 100, 200, 200});
    if (GUILayout::Button("Press")) ++clicks;
    GUILayout::EndArea();
  };
  Step();
  const float h = GUI::skin().button.CalcSize("Press").y;
  // The button sits at the top of the area, so its middle is 100 + h / 2 below the screen's top,
  // turned here into a pointer position counted from the bottom.
  const Vector2 inside{150, 768 - 100 - h / 2};
  Tap(inside);
  EXPECT_EQ(clicks, 1);
  // Idle frames after the release must not report the same click again.
  Step(3);
  EXPECT_EQ(clicks, 1);
  Press({10, 10});
  Release(inside);
  EXPECT_EQ(clicks, 1);
  // A collider under the button gets nothing; one beside it does.
  SceneObject* thing = SceneObject::Create("thing");
  // Puts the collider at the world point behind the button's middle, so one tap could hit both.
  thing->transform()->SetPosition(PointerViews::DefaultScreenToWorld(inside));
  thing->AddComponent<BoxCollider2D>();
  struct Downs : Component {
    int n = 0;
    void OnMouseDown() override { ++n; }
  };
  auto* d = thing->AddComponent<Downs>();
  Tap(inside);
  EXPECT_EQ(d->n, 0);
  EXPECT_EQ(clicks, 2);
  // With the button gone the same tap must reach the collider, which proves that the zero above
  // came from the button and not from a misplaced collider.
  p->SetEnabled(false);
  Step(2);
  Tap(inside);
  EXPECT_EQ(d->n, 1);
}

TEST_F(GuiTest, BoxesFillTheirRectangleAndGuiColourTints) {
  auto* p = Probe();
  GUIStyle style;
  // White takes on the tint unchanged, so the box must come out in pure green.
  style.normal.background = Color::white();
  p->fn = [&] {
    GUI::color = Color::green();
    GUI::Box({10, 10, 20, 20}, "", style);
    // The tint is static state that outlives the call, so it is put back before the lambda ends.
    GUI::color = Color::white();
  };
  Step();
  // The box covers 10 to 30 from the top and from the left. The three probes lie inside it, 5
  // pixels below it and 5 pixels to its right.
  EXPECT_EQ(Pixel(15, 768 - 15), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(15, 768 - 35), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(Pixel(35, 768 - 15), (Color32{0, 0, 0, 0}));
}

TEST_F(GuiTest, GlQuadsDrawInPixelSpaceAndPopRestoresTheMatrix) {
  GL::PushMatrix();
  GL::LoadPixelMatrix();
  // Shifts the quad from 0..10 to x 10..20 and y 20..30. The far edges are exclusive: pixel 19 is
  // filled and pixel 20 is not.
  GL::MultMatrix(Matrix4x4::Translate({10, 20, 0}));
  GL::Begin(GL::QUADS);
  GL::Color({0, 0, 1, 1});
  GL::Vertex3(0, 0, 0);
  GL::Vertex3(0, 10, 0);
  GL::Vertex3(10, 10, 0);
  GL::Vertex3(10, 0, 0);
  GL::End();
  GL::PopMatrix();
  EXPECT_EQ(GL::modelview(), Matrix4x4::identity());
  EXPECT_EQ(Pixel(10, 20), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(19, 29), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(20, 20), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(Pixel(9, 20), (Color32{0, 0, 0, 0}));
  // Half-transparent triangles blend over what is there.
  GL::Begin(GL::TRIANGLES);
  GL::Color({1, 0, 0, 0.5f});
  GL::Vertex3(10, 20, 0);
  GL::Vertex3(10, 30, 0);
  GL::Vertex3(20, 30, 0);
  GL::End();
  // Lies above the triangle's slanted edge y = x + 10. Half of red over blue gives 255 / 2 in both
  // channels, about 128 and 127.
  const Color32 c = Pixel(11, 28);
  EXPECT_NEAR(c.r, 128, 1);
  EXPECT_NEAR(c.b, 127, 1);
}

TEST_F(GuiTest, GlDrawsWithTheMaterialOfTheLastPassUntilCleared) {
  auto quad = [](float x, Color c) {
    GL::Begin(GL::QUADS);
    GL::Color(c);
    GL::Vertex3(x, 0, 0);
    GL::Vertex3(x, 10, 0);
    GL::Vertex3(x + 10, 10, 0);
    GL::Vertex3(x + 10, 0, 0);
    GL::End();
  };
  // Three opaque blue backdrops, each covered below by the same half-transparent red under a
  // different material state.
  quad(0, {0, 0, 1, 1});
  quad(20, {0, 0, 1, 1});
  quad(40, {0, 0, 1, 1});
  auto colored = Material::Create("Hidden/Internal-Colored");
  ASSERT_EQ(colored->shader()->name(), "Hidden/Internal-Colored");
  GL::SetPass(colored);
  quad(0, {1, 0, 0, 0.5f});
  GL::SetPass(Material::Create("Custom/Additive"));
  quad(20, {1, 0, 0, 0.5f});
  GL::SetPass(nullptr);
  quad(40, {1, 0, 0, 0.5f});
  // Normal blending halves the blue to 127, while adding leaves it at 255 and only brings in 128
  // of red.
  const Color32 over = Pixel(5, 5), added = Pixel(25, 5), plain = Pixel(45, 5);
  EXPECT_NEAR(over.r, 128, 1);
  EXPECT_NEAR(over.b, 127, 1);
  EXPECT_NEAR(added.r, 128, 1);
  EXPECT_EQ(added.b, 255) << "additive keeps what was there";
  EXPECT_EQ(plain, over) << "back on the default material";
}

// A graphic with its own mesh: one triangle with a colour per corner.
class Wedge : public Graphic {
 protected:
  void OnPopulateMesh(VertexHelper& vh) override {
    ++builds;
    vh.Clear();
    vh.AddVert({-50, -50, 0}, Color::red());
    vh.AddVert({50, -50, 0}, Color::red());
    vh.AddVert({-50, 50, 0}, Color::red());
    vh.AddTriangle(0, 1, 2);
  }

 public:
  int builds = 0;
};

TEST_F(GuiTest, CustomMeshesFilledImagesAndRawImagesDraw) {
  Canvas* c = MakeCanvas();
  auto* w =
      Box("wedge", c->transform(), {-200, 0}, {100, 100})->gameObject()->AddComponent<Wedge>();
  auto* img = Box("bar", c->transform(), {0, 0}, {100, 20})->gameObject()->AddComponent<Image>();
  img->color = Color::green();
  img->type = ImageType::Filled;
  img->fillAmount = 0.25f;
  auto tex = Texture2D::Create(2, 2);
  tex->Fill({0, 0, 255, 255});
  auto* raw =
      Box("raw", c->transform(), {200, 0}, {40, 40})->gameObject()->AddComponent<RawImage>();
  raw->texture = tex;
  Step(3);
  EXPECT_EQ(w->builds, 1);  // only rebuilt when marked dirty
  // The wedge is centred on (312, 384) and fills the lower left half of its square, so 40 down and
  // left is inside and 40 up and right is beyond the slanted edge.
  EXPECT_EQ(Pixel(312 - 40, 384 - 40), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(312 + 40, 384 + 40), (Color32{0, 0, 0, 0}));
  // The bar spans x 462..562: a quarter of it is filled from the left.
  EXPECT_EQ(Pixel(470, 384), (Color32{0, 255, 0, 255}));
  // A quarter of 100 is 25, so the fill ends at x = 487, between this probe and the next.
  EXPECT_EQ(Pixel(486, 384), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(488, 384), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(Pixel(712, 384), (Color32{0, 0, 255, 255}));
  w->SetVerticesDirty();
  Step();
  EXPECT_EQ(w->builds, 2);
}

TEST(ClipboardTest, KeepsTextInMemoryUnlessABackendIsSet) {
  Clipboard::Reset();
  EXPECT_EQ(Clipboard::text(), "");
  Clipboard::SetText("copied");
  EXPECT_EQ(Clipboard::text(), "copied");
  std::string system = "system";
  // Both functions hold a reference to the local string, so the Reset at the end must come before
  // it goes out of scope.
  Clipboard::SetBackend([&] { return system; }, [&](const std::string& s) { system = s; });
  EXPECT_EQ(Clipboard::text(), "system");
  Clipboard::SetText("x");
  EXPECT_EQ(system, "x");
  Clipboard::Reset();
  EXPECT_EQ(Clipboard::text(), "");
}

}  // namespace
