// The colouring layer and its crayons: discs, segments and the soft blend in
// the picture's pixels, its transparent parts, the magic colour walk, pointer
// painting, picking crayons up and letting them go, locked crayons and the
// unlocks they store.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "game/activities/template44_layer.h"
#include "game/activities/template44_tool.h"
#include "game/activities/tool_lock.h"
#include "game/objects/play_obj.h"
#include "game/particles/particle_preset_controller.h"
#include "game/particles/particles_controller.h"
#include "game/tests/activities/locks_fixture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using game::Template44Layer;
using game::Template44Tool;
using WimoWORKS::SavedData;

// Opens a small scene with one picture and three crayons, then checks what painting does to the
// picture's pixels. Some tests call the layer's marking methods directly on its working pixel
// array, which LoadPixels fills from the texture. Others feed pointer events, step some frames and
// read the texture or the crayon's state. A crayon that is picked up gives the layer its colour
// and brush width, and the layer then paints at that crayon's tip. Open has to run before the
// lookup helpers are used, and a fed event shows its effect after the next Step.
constexpr const char* kKey = "Scene_id_Colour_Purchased_Tools";
// Mid grey leaves room for a channel to move both ways: one soft stamp of red takes the red from
// 128 up to 140 and the green down to 115.
constexpr Color32 kGrey{128, 128, 128, 255};

// A 200 x 200 grey picture (2 x 2 units) whose top-right quarter is transparent.
std::string PicturePng() {
  auto t = engine::Texture2D::Create(200, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      t->SetPixel32(x, y, x >= 100 && y >= 100 ? Color32{0, 0, 0, 0} : kGrey);
  return t->EncodeToPNG();
}

// Builds one crayon as scene text: `fields` goes to the Template44Tool and `play_obj` to the
// PlayObj. The entry ends in a comma, like the picture's and the particles', so entries can be
// strung together and something has to follow the last one.
std::string CrayonJson(const std::string& name, Vector3 at, const std::string& fields,
                       const std::string& play_obj = "", bool with_tool = false) {
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(at.x) +
         ", " + std::to_string(at.y) + R"(, 0], "scale": [0.2, 0.2, 1]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj", "fields": {)" +
         play_obj + R"(}}, {"type": "CircleCollider2D", "fields": {"radius": 0.5}},
      {"type": "Template44Tool", "fields": {)" +
         fields + "}}" +
         (with_tool ? R"(, {"type": "Tool", "fields": {"disabled": true}}], "children": [{"name": "placeholder"}]},)"
                    : "]},");
}

class ColouringTest : public game::testing::LocksTest {
 protected:
  // Blue is the one crayon given a price and a Tool, so it starts locked while red and magic can
  // be picked up at once. Its imgID, 4, is the text the unlock test later expects in the saved
  // key.
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    const std::string picture = R"({"name": "picture", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "resources/colour_me.png"}},
        {"type": "PlayObj"}, {"type": "Template44Layer", "fields": {"solidBrushOpacity": true,
          "brushOpacity": 1}}]},)";
    const std::string particles = R"({"name": "template_particles", "components": [
        {"type": "ParticlesController"}]},)";
    const std::string scene =
        game::testing::PopupJson() + picture + particles +
        CrayonJson("red", {-4, -3, 0}, R"("toolColor": "16711680")", R"("imgID": 2)") +
        CrayonJson("magic", {-3, -3, 0}, R"("magicColor": true)", R"("imgID": 3)") +
        CrayonJson("blue", {-2, -3, 0}, R"("toolColor": "255")",
                   R"("imgID": 4, "lockedWithCoins": 30)", true);
    return {game::testing::CoinScene("Colour", "Template", scene)};
  }
  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    LocksTest::RegisterExtraTypes(r);
    // The scene names this picture by its path, so the file has to be on disk before the sprite is
    // loaded.
    engine::files::WriteFileAtomic(tw().root() + "/assets/resources/colour_me.png", PicturePng(),
                                   nullptr);
  }
  void Open(int coins = 0) {
    LocksTest::Open("Colour", coins);
    // A failed ASSERT here leaves Open but not the test that called it, so the test's next use of
    // Layer() would still run with null.
    ASSERT_NE(Layer(), nullptr);
  }
  static Template44Layer* Layer() {
    SceneObject* o = SceneObject::Find("picture");
    return o ? o->GetComponent<Template44Layer>() : nullptr;
  }
  // The crayon (a locked one sits under a holder of its own name).
  static Template44Tool* Crayon(const char* name) {
    // Looked up by name at each call, so no pointer is kept from one scene to the next; the result
    // is null when the object or its component is absent.
    SceneObject* o = SceneObject::Find(name);
    return o ? o->GetComponentInChildren<Template44Tool>() : nullptr;
  }
  // Reads the texture on show, not the working array, so marks that have not been uploaded do not
  // appear here.
  static Color32 Pixel(int x, int y) { return Layer()->drawableTexture->GetPixel32(x, y); }
  // The layer's working pixels, as painting reads them.
  static void LoadPixels() { Layer()->currentPixelsColors = Layer()->drawableTexture->GetPixels32(); }
  static int CountRed() {
    int n = 0;
    // Untouched grey has green 128 and the transparent quarter has red 0, so neither is counted.
    // Only full red passes, which is why the callers use hard edges.
    for (const Color32& p : Layer()->currentPixelsColors) n += p.r == 255 && p.g == 0;
    return n;
  }
  // The red channel of a pixel starting at 0 after `n` soft stamps of red.
  static int SoftRed(int n) {
    int v = 0;
    // 25.5 is a tenth of 255 and 229.5 is the other nine tenths. The fraction is cut off after
    // each stamp, not once at the end, because the pixels hold whole numbers between stamps: the
    // first stamp turns 0 into 25.
    for (int i = 0; i < n; ++i)
      v = static_cast<int>(std::trunc(25.5f + 229.5f * (v / 255.0f)));
    return v;
  }
  static engine::Vector2 Screen(Vector3 p) {
    // The view is 10.24 x 7.68 units on a 128 x 96 screen with the world's origin in the middle,
    // so (0, 0) becomes (64, 48). One screen pixel covers 0.08 units, or 8 picture pixels, so the
    // result is left unrounded to hit an exact picture pixel.
    return {(p.x / 10.24f + 0.5f) * 128, (p.y / 7.68f + 0.5f) * 96};
  }
  // Holds for the picture at the origin, unscaled, at 100 pixels a unit: pixel (50, 50) lies at
  // (-0.5, -0.5).
  static Vector3 PixelToWorld(int x, int y) { return {(x - 100) / 100.0f, (y - 100) / 100.0f, 0}; }
};

TEST_F(ColouringTest, FirstFrameShowsAReadableCopyWithTheCollidersAndTheMagicHolder) {
  Open();
  Template44Layer* l = Layer();
  // Painting works on a copy, so the loaded original keeps its pixels and ResetLayer has something
  // to return to.
  EXPECT_NE(l->drawableTexture, l->originalTexture);
  EXPECT_EQ(l->GetComponent<engine::SpriteRenderer>()->sprite->texture(), l->drawableTexture);
  EXPECT_EQ(l->originalPixelsColors.size(), 200u * 200u);
  EXPECT_NE(l->layerCollider.get(), nullptr);
  EXPECT_TRUE(l->GetComponent<game::PlayObj>()->shouldDrawIntoSmart);
  EXPECT_GE(l->selectorMagicColor, 0);
  EXPECT_LE(l->selectorMagicColor, 5);
  // Until a colour is chosen the pointer must not paint, so this flag has to start out false.
  EXPECT_FALSE(l->colorSelected);
  ASSERT_NE(l->magicColorEffect.get(), nullptr);
  EXPECT_EQ(l->magicColorEffect->name(), "magicColorEffectTransform");
  EXPECT_EQ(l->magicColorEffect->transform()->parent(), l->transform());
  EXPECT_EQ(Crayon("red")->layer.get(), l);
}

TEST_F(ColouringTest, DiscsStampEveryPixelStrictlyInsideTheRadius) {
  Open();
  Template44Layer* l = Layer();
  l->hardEdges = true;
  l->SetColor({1, 0, 0, 1});
  // Counts of the offsets with dx² + dy² < radius². Radius 2 takes the centre, its four neighbours
  // and the four diagonals, 9 in all; points at distance exactly 2 are left out.
  const std::vector<std::pair<int, int>> cases = {{1, 1}, {2, 9}, {3, 25}, {10, 305}};
  for (const auto& [radius, pixels] : cases) {
    // Marking changes the working array and leaves the texture alone, so reloading wipes the
    // previous disc before the next count.
    LoadPixels();
    l->MarkPixelsToColour({50, 50}, radius, l->SelectedColor);
    EXPECT_EQ(CountRed(), pixels) << "radius " << radius;
  }
  // Cut at the picture's left edge, not wrapped onto the row before.
  LoadPixels();
  l->MarkPixelsToColour({0, 50}, 3, l->SelectedColor);
  // Of the 5 x 5 block for radius 3, the columns at x = 0, 1 and 2 remain: 3 x 5 = 15.
  EXPECT_EQ(CountRed(), 15);
  // Index 9999 comes just before row 50 starts at 10000, so an unchecked x of -1 in row 50 would
  // land on this pixel.
  EXPECT_NE(l->currentPixelsColors[49 * 200 + 199].r, 255);
}

TEST_F(ColouringTest, SegmentsSpaceTheirDiscsATenthOfTheRadiusApartAtLeastOnePixel) {
  Open();
  Template44Layer* l = Layer();
  l->SetColor({1, 0, 0, 1});
  auto zero_red = [&] {
    LoadPixels();
    // With red at 0 everywhere, a pixel's red tells how many discs covered it, by comparison with
    // SoftRed.
    for (Color32& p : l->currentPixelsColors) p.r = 0;
  };
  auto red = [&](int x, int y) { return static_cast<int>(l->currentPixelsColors[y * 200 + x].r); };
  // Radius 10 over 100 pixels: 34 discs at x = 0, 3, ..., 99 (plus 50 offset).
  zero_red();
  l->ColourBetween({50, 50}, {150, 50}, 10, l->SelectedColor);
  // The disc at 50 reaches from 41 to 59 and the next one, at 53, starts at 44, so pixel 41 is
  // stamped once.
  EXPECT_EQ(red(41, 50), SoftRed(1)) << "the first disc at 50";
  EXPECT_EQ(red(40, 50), 0);
  // The disc at 149 reaches up to 158 while the one before it, at 146, stops at 155.
  EXPECT_EQ(red(158, 50), SoftRed(1)) << "the 34th disc at 149";
  EXPECT_EQ(red(159, 50), 0) << "no disc on the far end itself";
  // A disc covers pixel 100 when its centre is less than 10 away: 92, 95, 98, 101, 104 and 107.
  EXPECT_EQ(red(100, 50), SoftRed(6)) << "discs at 92 to 107";
  // Radius 2: one pixel apart, three discs over each inner pixel.
  zero_red();
  l->ColourBetween({10, 20}, {20, 20}, 2, l->SelectedColor);
  EXPECT_EQ(red(15, 20), SoftRed(3));
  // Steps of one pixel divide the length of 10 evenly, so here a disc does land on the end. Pixel
  // 20 is covered by the discs at 19 and 20, with none at 21.
  EXPECT_EQ(red(20, 20), SoftRed(2));
  // A segment of length 0 is one disc.
  zero_red();
  l->ColourBetween({30, 30}, {30, 30}, 2, l->SelectedColor);
  EXPECT_EQ(red(30, 30), SoftRed(1));
}

TEST_F(ColouringTest, TheSoftBlendMovesATenthAndSettlesShortOfTheColour) {
  Open();
  Template44Layer* l = Layer();
  l->SetColor({1, 0, 0.5f, 1});
  LoadPixels();
  l->MarkPixelToChange(10, 10, l->SelectedColor);
  // Each channel is a tenth of the colour plus nine tenths of 128, cut to a whole number: 140.7,
  // 115.2 and 127.95 give 140, 115 and 127.
  EXPECT_EQ(l->currentPixelsColors[10 * 200 + 10], (Color32{140, 115, 127, 255}));
  for (int i = 0; i < 200; ++i) l->MarkPixelToChange(10, 10, l->SelectedColor);
  const Color32 settled = l->currentPixelsColors[10 * 200 + 10];
  // At 246 the blend gives 25.5 + 221.4 = 246.9, which is cut back to 246, so further stamps
  // cannot raise it. Falling channels are cut downwards too and do reach 0.
  EXPECT_EQ(settled.r, 246);
  EXPECT_EQ(settled.g, 0);
  EXPECT_NEAR(settled.b, 127, 2);
  // Hard edges take the colour at once.
  l->hardEdges = true;
  l->MarkPixelToChange(11, 10, l->SelectedColor);
  // A hard 0.5 is rounded, 127.5 to 128, where the soft blend cuts its fraction off.
  EXPECT_EQ(l->currentPixelsColors[10 * 200 + 11], (Color32{255, 0, 128, 255}));
}

TEST_F(ColouringTest, PaintAlphaIsTheOpacityTimesThePicturesOwnAlpha) {
  Open();
  Template44Layer* l = Layer();
  l->hardEdges = true;
  l->SetColor({1, 0, 0, 1});
  LoadPixels();
  // Cleared by hand so that the checks below see what these single marks do to the flag.
  l->pixelsChanged = false;
  l->MarkPixelToChange(150, 150, l->SelectedColor);
  EXPECT_EQ(l->currentPixelsColors[150 * 200 + 150].a, 0) << "transparent stays transparent";
  EXPECT_FALSE(l->pixelsChanged) << "no visible change";
  l->MarkPixelToChange(20, 20, l->SelectedColor);
  EXPECT_EQ(l->currentPixelsColors[20 * 200 + 20], (Color32{255, 0, 0, 255}));
  EXPECT_TRUE(l->pixelsChanged);
  l->brushOpacity = 0.5f;
  l->MarkPixelToChange(21, 20, l->SelectedColor);
  EXPECT_EQ(l->currentPixelsColors[20 * 200 + 21].a, 128) << "127.5 rounds to even";
  // Pixels outside the array are skipped.
  l->MarkPixelToChange(5, 200, l->SelectedColor);
  l->MarkPixelToChange(-1, 0, l->SelectedColor);
}

TEST_F(ColouringTest, WorldPointsMapToPixelsWithTheLayersScaleUndoneOnce) {
  Open();
  Template44Layer* l = Layer();
  EXPECT_EQ(l->WorldToPixelCoordinates({0, 0}), Vector2(100, 100));
  EXPECT_EQ(l->WorldToPixelCoordinates({-0.5f, 0.25f}), Vector2(50, 125));
  // 0.005 and 0.015 units fall on 100.5 and 101.5, which round to the even neighbours 100 and 102.
  EXPECT_EQ(l->WorldToPixelCoordinates({0.005f, 0.015f}), Vector2(100, 102)) << "halves to even";
  l->transform()->SetLocalScale({2, 2, 1});
  // At scale 2 one world unit is 50 pixels, so 1 gives 150 and -1 gives 50. Dividing by the scale
  // twice would give 125 and 75.
  EXPECT_EQ(l->WorldToPixelCoordinates({1, -1}), Vector2(150, 50));
}

TEST_F(ColouringTest, ToolColoursAreDecimalRgbNumbers) {
  struct Case {
    const char* text;
    bool ok;
    Color color;
  };
  // 4294967295 is the largest 32-bit value; its top byte is ignored and alpha is 1. One more no
  // longer fits and is refused. "0" and refused text both give opaque black, so only the return
  // value tells them apart.
  const std::vector<Case> cases = {
      {"16711680", true, {1, 0, 0, 1}}, {"255", true, {0, 0, 1, 1}},
      {"65280", true, {0, 1, 0, 1}},    {"4294967295", true, {1, 1, 1, 1}},
      {"0", true, {0, 0, 0, 1}},        {"", false, {0, 0, 0, 1}},
      {"red", false, {0, 0, 0, 1}},     {"-1", false, {0, 0, 0, 1}},
      {"12 ", false, {0, 0, 0, 1}},     {"4294967296", false, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // An odd starting colour shows that the output is written on failure too, not left as it was.
    Color out{0.3f, 0.3f, 0.3f, 0.3f};
    EXPECT_EQ(Template44Tool::ParseToolColor(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.color) << c.text;
  }
}

TEST_F(ColouringTest, TheMagicColourWalksToItsTargetAndNeverPicksTheLastColourDirectly) {
  Open();
  Template44Layer* l = Layer();
  engine::RandomSource rng(7);
  // The layer borrows this local generator, so the pointer has to be cleared before the test ends.
  l->random = &rng;
  l->brushOpacity = 1;
  // Up by 5/255 and down by 2/255, towards red.
  l->selectorMagicColor = 0;
  l->SelectedColor = {0, 1, 0, 1};
  l->SetMagicColor();
  EXPECT_FLOAT_EQ(l->SelectedColor.r, 5 / 255.0f);
  EXPECT_FLOAT_EQ(l->SelectedColor.g, 1 - 2 / 255.0f);
  EXPECT_EQ(l->selectorMagicColor, 0);
  int steps = 1;
  // The exact comparison with 1 and 0 works because the walk stops on the target and does not
  // overshoot. The limit of 500 keeps a walk that never arrives from hanging the test.
  while (!(l->SelectedColor.r == 1 && l->SelectedColor.g == 0) && steps < 500) {
    l->SetMagicColor();
    ++steps;
  }
  // Red needs 255 / 5 = 51 steps and then waits; green needs 255 / 2 = 127.5, so the 128th step
  // finishes the walk.
  EXPECT_EQ(steps, 128) << "green falls 2/255 a step";
  // On the target: a new target. From red never magenta (yellow and cyan,
  // bright pairs with red, move on by one); from yellow (bright with every
  // colour) always moved on, so magenta only this way.
  std::set<int> from_red, from_yellow;
  for (uint32_t seed = 1; seed < 200; ++seed) {
    rng.Seed(seed);
    l->selectorMagicColor = 0;
    l->SelectedColor = {1, 0, 0, 1};
    l->SetMagicColor();
    from_red.insert(l->selectorMagicColor);
    // Seeded again so both starting colours meet the same draws, and the two sets differ by the
    // moving-on rule alone.
    rng.Seed(seed);
    l->selectorMagicColor = 1;
    l->SelectedColor = {1, 1, 0, 1};
    l->SetMagicColor();
    from_yellow.insert(l->selectorMagicColor);
  }
  // The draw is among 0 to 4. From red, 1 moves on to 2 and 3 to 4, while 0, 2 and 4 stand.
  EXPECT_EQ(from_red, (std::set<int>{0, 2, 4})) << "yellow and cyan move on";
  EXPECT_EQ(from_yellow, (std::set<int>{1, 2, 3, 4, 5}));
  // InitMagicColor picks one of the first five colours and leaves the target.
  l->selectorMagicColor = 2;
  for (uint32_t seed = 1; seed < 50; ++seed) {
    rng.Seed(seed);
    l->InitMagicColor();
    EXPECT_NE(l->SelectedColor, (Color{1, 0, 1, 1}));
  }
  EXPECT_EQ(l->selectorMagicColor, 2);
  EXPECT_TRUE(l->colorSelected);
  // The generator goes out of scope here while the layer lives on until the fixture is torn down.
  l->random = nullptr;
}

TEST_F(ColouringTest, PointerPaintsOnlyOnceAColourIsChosenAndJoinsTheNextFrame) {
  Open();
  Template44Layer* l = Layer();
  const Vector3 a = PixelToWorld(40, 40), b = PixelToWorld(40 + 40, 40);
  engine::Input::FeedMouseButton(0, true, Screen(a));
  Step(2);
  engine::Input::FeedMouseButton(0, false, Screen(a));
  Step();
  EXPECT_EQ(Pixel(40, 40), kGrey) << "no colour chosen yet";

  l->hardEdges = true;
  l->SetColor({0, 0, 1, 1});
  const uint64_t before = l->drawableTexture->version();
  engine::Input::FeedMouseButton(0, true, Screen(a));
  Step();
  EXPECT_EQ(Pixel(40, 40), (Color32{0, 0, 255, 255})) << "a disc at once";
  // Pixel 60 is 20 from either end of the stroke, so the press must leave it grey for the joining
  // check below to mean anything.
  EXPECT_EQ(Pixel(60, 40), kGrey);
  EXPECT_EQ(l->drawableTexture->version(), before + 1) << "one upload per painted frame";
  engine::Input::FeedMouseMove(Screen(b));
  Step();
  EXPECT_EQ(Pixel(60, 40), (Color32{0, 0, 255, 255})) << "joined by discs";
  engine::Input::FeedMouseButton(0, false, Screen(b));
  Step();
  // (0, 0) stands for no stroke in progress, so the next press does not get joined to where this
  // one ended.
  EXPECT_EQ(l->previous_drag_position, Vector2(0, 0));

  l->ResetLayer();
  EXPECT_EQ(Pixel(40, 40), kGrey);
  EXPECT_EQ(Pixel(150, 150).a, 0);
}

TEST_F(ColouringTest, AHeldCrayonPaintsItsColourAtItsTipAndGlidesBackWhenLetGo) {
  Open();
  Template44Layer* l = Layer();
  Template44Tool* red = Crayon("red");
  const Vector3 start = red->startingPos;
  engine::Input::FeedMouseButton(0, true, Screen(start));
  Step();
  ASSERT_TRUE(red->followingMouse);
  EXPECT_EQ(l->activeTool.get(), red);
  EXPECT_EQ(red->renderer->sortingOrder, Template44Tool::TOP_LAYER);
  EXPECT_EQ(l->SelectedColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(l->brushWidth, 10) << "radius 0.5 x 100 x scale 0.2";
  EXPECT_FALSE(l->isMagic);

  const Vector3 over = PixelToWorld(50, 50);
  engine::Input::FeedMouseMove(Screen(over));
  Step(3);  // the layer reads the tip where the last frame left it
  const Vector3 at = red->playObj->position();
  EXPECT_NEAR(at.x, over.x, 0.02f);
  EXPECT_NEAR(at.y, over.y, 0.02f);
  const Vector2 tip = l->WorldToPixelCoordinates({at.x, at.y});
  // One soft stamp of full red lifts grey from 128 to 140, so at least one stamp must have landed
  // under the tip.
  EXPECT_GE(Pixel(static_cast<int>(tip.x), static_cast<int>(tip.y)).r, 140) << "soft red";

  engine::Input::FeedMouseButton(0, false, Screen(over));
  Step();
  EXPECT_FALSE(red->followingMouse);
  EXPECT_EQ(l->activeTool.get(), nullptr);
  EXPECT_EQ(red->renderer->sortingOrder, Template44Tool::BOTTOM_LAYER);
  // Taken after the release frame, when the glide may already have begun, so the check compares
  // two distances and does not assume the full way.
  const float distance = (red->playObj->position() - start).magnitude();
  StepSeconds(0.1f);
  EXPECT_NEAR(distance - (red->playObj->position() - start).magnitude(), 1.05f, 0.2f)
      << "10.5 units a second";
  StepSeconds(2);
  // The way back is about 4.3 units, well under half a second at this speed. The exact match means
  // the crayon ends on its start and not merely near it.
  EXPECT_EQ(red->playObj->position(), start);
}

TEST_F(ColouringTest, TheMagicCrayonWalksItsColourWhilePaintingAndCarriesTheHolder) {
  Open();
  Template44Layer* l = Layer();
  Template44Tool* magic = Crayon("magic");
  engine::Input::FeedMouseButton(0, true, Screen(magic->startingPos));
  Step();
  ASSERT_TRUE(l->isMagic);
  const Color first = l->SelectedColor;
  EXPECT_NE(first, (Color{1, 0, 1, 1}));
  const Vector3 over = PixelToWorld(50, 50);
  engine::Input::FeedMouseMove(Screen(over));
  Step(3);
  EXPECT_NE(l->SelectedColor, first) << "one step per painted frame";
  const Vector3 holder = l->magicColorEffect->transform()->position();
  EXPECT_NEAR(holder.x, over.x, 0.05f);
  EXPECT_NEAR(holder.y, over.y, 0.05f);
  // A plain crayon ends magic mode.
  engine::Input::FeedMouseButton(0, false, Screen(over));
  Step();
  // Called directly, without a pick-up, to show that choosing the colour is enough to leave magic
  // mode.
  Crayon("red")->SetColor();
  EXPECT_FALSE(l->isMagic);
}

TEST_F(ColouringTest, ALockedCrayonStaysPutPaysAndIsSelectedAndStoredOnceUnlocked) {
  Open(50);
  Template44Layer* l = Layer();
  Template44Tool* blue = Crayon("blue");
  ASSERT_NE(blue->toolLock.get(), nullptr) << "the Tool's lock is found";
  const Vector3 start = blue->startingPos;
  engine::Input::FeedMouseButton(0, true, Screen(start));
  Step();
  EXPECT_FALSE(blue->followingMouse) << "locked";
  // Moves well off the crayon, whose collider radius is 0.5 x 0.2 = 0.1 units, so a crayon that
  // followed the pointer would show it.
  engine::Input::FeedMouseMove(Screen(start + Vector3(1, 1, 0)));
  Step();
  EXPECT_EQ(blue->playObj->position(), start);
  engine::Input::FeedMouseButton(0, false, Screen(start + Vector3(1, 1, 0)));
  Step(2);
  EXPECT_EQ(blue->playObj->lockedWithCoins, 0);
  // 50 coins less the price of 30.
  EXPECT_EQ(Stored(), 20);
  EXPECT_EQ(blue->state, Template44Tool::GameState::ENABLED);
  EXPECT_EQ(l->SelectedColor, (Color{0, 0, 1, 1})) << "selected once unlocked";
  EXPECT_EQ(SavedData::GetString(kKey), "4");
  // Open now: it is picked up.
  engine::Input::FeedMouseButton(0, true, Screen(start));
  Step();
  EXPECT_TRUE(blue->followingMouse);
}

TEST_F(ColouringTest, AnUnlockIsNotStoredWithoutTheKitsEntryObject) {
  Open(50);
  // Destroyed after the scene has opened, so the crayons are set up as usual and what changes is
  // the saving. The unlock itself still goes through below.
  engine::DestroyImmediate(kit_);
  Template44Tool* blue = Crayon("blue");
  ASSERT_NE(blue, nullptr);
  engine::Input::FeedMouseButton(0, true, Screen(blue->startingPos));
  Step();
  engine::Input::FeedMouseButton(0, false, Screen(blue->startingPos));
  Step(2);
  EXPECT_EQ(blue->playObj->lockedWithCoins, 0);
  EXPECT_FALSE(SavedData::HasKey(kKey));
}

}  // namespace
