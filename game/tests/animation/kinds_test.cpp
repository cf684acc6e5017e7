/*
 * These tests check each pose-only animation kind without a controller: a table of cases sets the
 * raw progress by hand and compares the pose, and further tests cover creation, copying, full
 * playback and state kept between plays. The usual path is to create a kind by keyword, fill its
 * settings, call Init and StartPlayback, and then either set the progress and draw one frame or
 * advance it with Animate. Two maps hold what each kind may write and how long its cycle is, and
 * both are looked up by keyword. The jump tests at the end also swap the process-wide bounds
 * provider, which their fixture resets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/testing/test_world.h"
#include "game/animation/animation_bounds.h"
#include "game/animation/animation_kind_table.h"
#include "game/animation/animation_slide_cycle.h"
#include "game/animation/animation_slide_float.h"

using game::AnimationData;
using game::AnimationKindTable;
using game::AnimationSettings;
using game::ScriptedAnimation;
using Property = AnimationData::Property;
using State = ScriptedAnimation::PlaybackState;

namespace {

// What each kind writes, as marked in its progress record.
const std::map<std::string, std::set<Property>> kWrites = {
    {"blink", {Property::ALPHA}},
    {"bounce", {Property::SCALE, Property::POSITION}},
    {"do_nothing", {}},
    {"fade", {Property::ALPHA}},
    {"jump", {Property::SCALE, Property::POSITION}},
    {"rotate", {Property::ROTATION, Property::POSITION}},
    {"scale", {Property::SCALE, Property::POSITION, Property::ALPHA}},
    {"slideCycle", {Property::POSITION}},
    {"slide_curved", {Property::POSITION}},
    {"slide_float", {Property::POSITION}},
    {"slide_scene", {Property::POSITION}},
    {"slide_wavy", {Property::POSITION}},
    {"smoke", {Property::SCALE, Property::POSITION, Property::ALPHA}},
    {"swing", {Property::ROTATION, Property::POSITION}},
    {"wave", {Property::POSITION}},
    {"_pulsate", {Property::SCALE, Property::POSITION}},
};

const std::map<std::string, float> kDivisors = {
    {"blink", 0.5f},     {"bounce", 2},      {"do_nothing", 1},  {"fade", 1},
    {"jump", 2},         {"rotate", 2},      {"scale", 0.4f},    {"slideCycle", 2},
    {"slide_curved", 6}, {"slide_float", 6}, {"slide_scene", 6}, {"slide_wavy", 10},
    {"smoke", 2},        {"swing", 2},       {"wave", 6},        {"_pulsate", 0.133333f},
};

// Gives null for an unknown keyword. The settings are assigned into the animation's own object, so
// later changes to the caller's copy have no effect on it.
std::unique_ptr<ScriptedAnimation> Make(const std::string& keyword, const AnimationSettings& s) {
  auto a = AnimationKindTable::Create(keyword);
  if (!a) return nullptr;
  *a->settings() = s;
  return a;
}

// One row of the pose table. An empty optional means that the value is not compared, though it
// must still be finite. The rows fill the members by position, so their order here matters.
struct PoseCase {
  std::string keyword;
  // Runs on default settings, so whatever it leaves alone keeps its default, such as speed 5.
  std::function<void(AnimationSettings&)> setup;
  // Set before inversion is applied: an inverted fade at 1 is fully visible.
  float completed;  // raw progress of the current cycle
  std::optional<float> alpha = {};
  std::optional<float> rotation = {};
  std::optional<engine::Vector2> position = {};
  std::optional<engine::Vector2> scale = {};
};

// GoogleTest finds this overload by argument type and uses it to describe a failing case; without
// it the struct would be printed as raw bytes.
void PrintTo(const PoseCase& c, std::ostream* os) {
  *os << c.keyword << " at " << c.completed;
}

// Several cases share a keyword and test names must be unique, so the index is added. "_pulsate"
// drops its leading underscore.
std::string PoseCaseName(const ::testing::TestParamInfo<PoseCase>& info) {
  std::string name = info.param.keyword == "_pulsate" ? "pulsate" : info.param.keyword;
  return name + "_" + std::to_string(info.index);
}

auto Set(float amount, engine::Vector2 direction = {}, engine::Vector2 scale = {},
         bool invert = false) {
  // The arguments are captured by value, because the function runs long after Set has returned,
  // when the test body starts.
  return [=](AnimationSettings& s) {
    s.m_amount = amount;
    s.m_direction = direction;
    s.m_scale = scale;
    s.m_invert = invert;
  };
}

class PoseTableTest : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseTableTest, ProgressGivesThePose) {
  const PoseCase& c = GetParam();
  AnimationSettings s;
  c.setup(s);
  auto a = Make(c.keyword, s);
  ASSERT_TRUE(a);
  a->Init();
  a->StartPlayback(true);
  // This has to follow StartPlayback, which resets the progress. Calling PlayCurrentFrame directly
  // then draws exactly this point, with no time added.
  a->progress().m_completed = c.completed;
  a->PlayCurrentFrame(0);
  const auto& f = a->progress();
  constexpr float kTol = 1e-4f;
  if (c.alpha) {
    EXPECT_NEAR(f.alpha(), *c.alpha, kTol);
  }
  if (c.rotation) {
    EXPECT_NEAR(f.rotation(), *c.rotation, kTol);
  }
  if (c.position) {
    EXPECT_NEAR(f.position().x, c.position->x, kTol);
    EXPECT_NEAR(f.position().y, c.position->y, kTol);
  }
  if (c.scale) {
    EXPECT_NEAR(f.scale().x, c.scale->x, kTol);
    EXPECT_NEAR(f.scale().y, c.scale->y, kTol);
  }
  EXPECT_EQ(f.position().z, 0);
  EXPECT_EQ(f.scale().z, 0);
  for (int p = 0; p < AnimationData::kPropertyCount; ++p) {
    const auto prop = static_cast<Property>(p);
    // The comparison works both ways: a property that is written but not listed fails just like
    // one that is listed but not written. The marks are what tell a kind that wrote a zero from
    // one that wrote nothing.
    EXPECT_EQ(f.PropertyIsAffected(prop), kWrites.at(c.keyword).count(prop) > 0)
        << "property " << p;
  }
  // This also covers values the case leaves out, so a division by zero in an unchecked property
  // still shows.
  for (float v :
       {f.alpha(), f.rotation(), f.position().x, f.position().y, f.scale().x, f.scale().y})
    EXPECT_TRUE(std::isfinite(v));
}

// About 0.7071. It serves both as the sine of 45 degrees and as the progress whose square is one
// half.
const float kRootHalf = std::sqrt(0.5f);

// Some rows worked through: fade with amount 60 at 0.5 gives 0.6 x (1 - 0.5) = 0.3. Jump with
// amount 20 at 0.2 on a unit box moves back by 1 x 0.2 x 0.2 x 0.5 = 0.02, is deepest of the
// sampled points at 0.4, and at 0.5 is already half way back. Swing runs from -90 to 90 degrees,
// so 0.5 is upright. For slide_scene 0.75 is the middle of the half that is shown, so x is 5 of
// 10. Wave at 0.25 is at the top of its sine and shows the full 8.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PoseTableTest,
    ::testing::Values(
        // blink: visible up to and including half of the cycle.
        PoseCase{"blink", Set(50), 0, 1.0f}, PoseCase{"blink", Set(50), 0.5f, 1.0f},
        PoseCase{"blink", Set(50), 0.51f, 0.0f},
        // bounce with amount 50: full at 0, touching 0 at 1/9 and 1.
        PoseCase{"bounce", Set(50, {10, 0}, {1, 2}), 0, {}, {}, engine::Vector2{10, 0},
                 engine::Vector2{1, 2}},
        PoseCase{"bounce", Set(50, {10, 0}, {1, 2}), 1.0f / 9, {}, {}, engine::Vector2{0, 0}},
        PoseCase{"bounce", Set(50, {10, 0}, {1, 2}), 1, {}, {}, engine::Vector2{0, 0},
                 engine::Vector2{0, 0}},
        PoseCase{"do_nothing", Set(50), 0.5f},
        // fade from amount percent to 0; inverted it fades in.
        PoseCase{"fade", Set(100), 0, 1.0f}, PoseCase{"fade", Set(100), 1, 0.0f},
        PoseCase{"fade", Set(60), 0.5f, 0.3f}, PoseCase{"fade", Set(100, {}, {}, true), 1, 1.0f},
        PoseCase{"fade", Set(100, {}, {}, true), 0, 0.0f},
        // jump up by 10 with amount 20 on a 1 x 1 object.
        PoseCase{"jump", Set(20, {0, 10}), 0.2f, {}, {}, engine::Vector2{0, -0.02f},
                 engine::Vector2{0, -0.04f}},
        PoseCase{"jump", Set(20, {0, 10}), 0.4f, {}, {}, engine::Vector2{0, -0.04f},
                 engine::Vector2{0, -0.08f}},
        PoseCase{"jump", Set(20, {0, 10}), 0.5f, {}, {}, engine::Vector2{0, -0.02f},
                 engine::Vector2{0, -0.04f}},
        PoseCase{"jump", Set(20, {0, 10}), 0.8f, {}, {}, engine::Vector2{0, 10 * kRootHalf}},
        PoseCase{"jump", Set(20, {0, 10}), 1, {}, {}, engine::Vector2{0, 10}, engine::Vector2{0, 0}},
        // A zero direction is no motion, not NaN.
        PoseCase{"jump", Set(20), 0.3f, {}, {}, engine::Vector2{0, 0}, engine::Vector2{0, 0}},
        PoseCase{"jump", Set(20), 0.8f, {}, {}, engine::Vector2{0, 0}, engine::Vector2{0, 0}},
        // rotate: a zero direction only turns; (10, 0) circles through (20, 0).
        PoseCase{"rotate", Set(50), 0.5f, {}, 90.0f, engine::Vector2{0, 0}},
        PoseCase{"rotate", Set(50, {10, 0}), 0.5f, {}, 90.0f, engine::Vector2{20, 0}},
        PoseCase{"rotate", Set(50, {10, 0}), 1, {}, 180.0f, engine::Vector2{0, 0}},
        PoseCase{"rotate", Set(50, {10, 0}), 0.25f, {}, 45.0f, engine::Vector2{10, -10}},
        // scale to (-1, -1) hides the object at the end.
        PoseCase{"scale", Set(0, {4, 0}, {-1, -1}), 1, 0.0f, {}, engine::Vector2{4, 0},
                 engine::Vector2{-1, -1}},
        PoseCase{"scale", Set(0, {4, 0}, {-1, -1}), 0.5f, 1.0f, {}, engine::Vector2{2, 0},
                 engine::Vector2{-0.5f, -0.5f}},
        PoseCase{"scale", Set(50, {}, {2, 2}), 0.5f, 1.0f, {}, {}, engine::Vector2{0.25f, 0.25f}},
        // slideCycle's first play eases in (p squared).
        PoseCase{"slideCycle", Set(50, {10, 0}), 0.5f, {}, {}, engine::Vector2{2.5f, 0}},
        // slide_curved: straight at 50, bowed left below and right above.
        PoseCase{"slide_curved", Set(50, {100, 0}), 0.5f, {}, {}, engine::Vector2{50, 0}},
        PoseCase{"slide_curved", Set(40, {100, 0}), 0.5f, {}, {}, engine::Vector2{50, 50}},
        PoseCase{"slide_curved", Set(60, {100, 0}), 0.5f, {}, {}, engine::Vector2{50, -50}},
        PoseCase{"slide_curved", Set(40, {0, 100}), 0.5f, {}, {}, engine::Vector2{-50, 50}},
        // slide_float with speed 5: overshoot b = d / 20.
        PoseCase{"slide_float", Set(50, {20, 0}), 0, {}, {}, engine::Vector2{0, 0}},
        PoseCase{"slide_float", Set(50, {20, 0}), 0.25f, {}, {}, engine::Vector2{11, 0}},
        PoseCase{"slide_float", Set(50, {20, 0}), 0.75f, {}, {},
                 engine::Vector2{20 + std::exp(-0.5f) * std::cos(2.25f * 3.1415927f), 0}},
        PoseCase{"slide_float", Set(50, {20, 0}), 1, {}, {}, engine::Vector2{20, 0}},
        PoseCase{"slide_float", Set(50, {20, 0}, {}, true), 0.25f, {}, {}, engine::Vector2{11, 0}},
        // Speed 0 has no overshoot instead of a division by zero.
        PoseCase{"slide_float",
                 [](AnimationSettings& s) {
                   // Reuses the common settings first, because Set does not touch the speed, which
                   // is then changed separately.
                   Set(50, {20, 0}, {}, true)(s);
                   // An inverted slide at raw progress 0 stands at its far end, so x must be
                   // exactly the distance of 20 with nothing added.
                   s.m_speed = 0;
                 },
                 0, {}, {}, engine::Vector2{20, 0}},
        // slide_scene shows the second half of each cycle.
        PoseCase{"slide_scene", Set(5, {10, 0}), 0.3f, {}, {}, engine::Vector2{0, 0}},
        PoseCase{"slide_scene", Set(5, {10, 0}), 0.75f, {}, {}, engine::Vector2{5, kRootHalf}},
        PoseCase{"slide_scene", Set(5, {10, 0}), 1, {}, {}, engine::Vector2{10, 1}},
        PoseCase{"slide_scene", Set(5, {10, 0}, {}, true), 1, {}, {}, engine::Vector2{-10, -1}},
        PoseCase{"slide_wavy", Set(5, {10, 0}), 0.5f, {}, {}, engine::Vector2{5, 1}},
        PoseCase{"slide_wavy", Set(5, {0, 10}), 0.5f, {}, {}, engine::Vector2{-1, 5}},
        // smoke is invisible at 0 and fully A percent at p^2 = 0.5.
        PoseCase{"smoke", Set(50, {4, 0}, {2, 2}), 0, 0.0f, {}, engine::Vector2{0, 0},
                 engine::Vector2{0, 0}},
        PoseCase{"smoke", Set(50, {4, 0}, {2, 2}), kRootHalf, 0.5f, {},
                 engine::Vector2{4 * kRootHalf, 0}, engine::Vector2{2 * kRootHalf, 2 * kRootHalf}},
        PoseCase{"swing", Set(50), 0, {}, -90.0f, engine::Vector2{0, 0}},
        PoseCase{"swing", Set(50), 0.5f, {}, 0.0f}, PoseCase{"swing", Set(50), 1, {}, 90.0f},
        PoseCase{"wave", Set(10, {0, 8}), 0.25f, {}, {}, engine::Vector2{0, 8}},
        PoseCase{"wave", Set(-10, {0, 8}), 0.5f, {}, {}, engine::Vector2{0, 0}},
        PoseCase{"_pulsate", Set(50, {3, 0}, {1, 1}), 1, {}, {}, engine::Vector2{3, 0},
                 engine::Vector2{10, 10}}),
    PoseCaseName);

// Each entry must produce an animation with its own divisor, stopped and with default speed 5. The
// lookups at the end fail for a missing underscore, a different case and a keyword that this table
// does not hold.
TEST(AnimationKindTableTest, EveryKeywordMakesItsKindAndOnlyExactNamesMatch) {
  EXPECT_EQ(AnimationKindTable::Entries().size(), 16u);
  for (const auto& e : AnimationKindTable::Entries()) {
    auto a = AnimationKindTable::Create(e.keyword);
    ASSERT_TRUE(a) << e.keyword;
    EXPECT_EQ(a->speedModifier(), kDivisors.at(std::string(e.keyword))) << e.keyword;
    EXPECT_EQ(a->state(), State::STOPPED);
    ASSERT_TRUE(a->settings());
    EXPECT_EQ(a->settings()->m_speed, 5);
  }
  EXPECT_FALSE(AnimationKindTable::Create("pulsate"));
  EXPECT_FALSE(AnimationKindTable::Create("Blink"));
  EXPECT_FALSE(AnimationKindTable::Create("change_frame"));
  EXPECT_FALSE(AnimationKindTable::Create(""));
}

// A copy takes the values of the settings but owns a separate settings object, and its modified
// mark starts out false even when the source was marked.
TEST(AnimationKindTableTest, CopiesAreTheSameKindWithTheirOwnSettings) {
  for (const auto& e : AnimationKindTable::Entries()) {
    auto a = AnimationKindTable::Create(e.keyword);
    a->settings()->m_amount = 33;
    a->settings()->modified = true;
    auto c = a->Copy();
    // On a reference to a polymorphic type, typeid gives the type of the object itself, so these
    // comparisons see the real kind and not the base class.
    const ScriptedAnimation& ar = *a;
    const ScriptedAnimation& cr = *c;
    // The one exception: its copy is a plain ScriptedAnimation. The divisor of 1 is the same for
    // both, so the copy keeps the same cycle length.
    if (e.keyword == "do_nothing") {
      EXPECT_EQ(typeid(cr), typeid(ScriptedAnimation));
      EXPECT_EQ(c->speedModifier(), 1);
    } else {
      EXPECT_EQ(typeid(cr), typeid(ar)) << e.keyword;
      EXPECT_EQ(c->speedModifier(), a->speedModifier());
    }
    ASSERT_NE(c->settings(), a->settings());
    EXPECT_EQ(c->settings()->m_amount, 33);
    EXPECT_FALSE(c->settings()->modified);
  }
}

// Plays two cycles of each kind in steps of 1/60 s and checks every frame, which also covers the
// points between those in the pose table.
TEST(AnimationKindTableTest, EveryKindPlaysItsCyclesToTheEndWithFinitePoses) {
  for (const auto& e : AnimationKindTable::Entries()) {
    AnimationSettings s;
    s.m_repeat = 2;
    s.m_speed = 5;
    s.m_direction = {3, 4};
    s.m_scale = {1, 1};
    auto a = Make(std::string(e.keyword), s);
    a->Init();
    a->StartPlayback(true);
    int frames = 0;
    // The frame limit ends the loop if a kind never finishes; the state check below then fails
    // instead of the test hanging.
    while (a->isPlaying() && frames < 10000) {
      a->Animate(1.0f / 60);
      ++frames;
      const auto& f = a->progress();
      for (float v :
           {f.alpha(), f.rotation(), f.position().x, f.position().y, f.scale().x, f.scale().y})
        ASSERT_TRUE(std::isfinite(v)) << e.keyword << " frame " << frames;
    }
    EXPECT_EQ(a->state(), State::FINISHED) << e.keyword;
    EXPECT_EQ(a->completedPercentage(), 100) << e.keyword;
    // Two cycles of divisor / speed seconds (slide_scene skips each first half).
    const float cycle = a->speedModifier() / 5 * 60;
    // For slide_curved a cycle is 6 / 5 x 60 = 72 frames, so two take 144. For slide_scene two
    // shown halves add up to one cycle, which is 72 frames.
    const float expected = e.keyword == "slide_scene" ? cycle : 2 * cycle;
    // The margin of 3 frames allows for cycles that do not end exactly on a frame.
    EXPECT_NEAR(frames, expected, 3) << e.keyword;
  }
}

// State that a play builds up must not travel with a copy. For slide_float it is the overshoot, 20
// / 20 = 1 along x at speed 5, which is back at zero in the copy.
TEST(AnimationKindStateTest, CopiesStartFromTheirOwnInitialState) {
  AnimationSettings s;
  s.m_direction = {20, 0};
  auto fl = Make("slide_float", s);
  fl->Init();
  fl->StartPlayback(true);
  auto fl_copy = fl->Copy();
  EXPECT_EQ(static_cast<game::Animation_slide_float&>(*fl).bouncePosition(),
            (engine::Vector2{1, 0}));
  EXPECT_EQ(static_cast<game::Animation_slide_float&>(*fl_copy).bouncePosition(),
            engine::Vector2{});

  auto cy = Make("slideCycle", s);
  cy->Init();
  cy->StartPlayback(true);
  // The cycle is 2 / 5 = 0.4 s, so this stops half way and leaves the last progress below 1. The
  // copy starts again at 1, as if no play had been broken off.
  cy->Animate(0.2f);
  auto cy_copy = cy->Copy();
  EXPECT_LT(static_cast<game::Animation_slideCycle&>(*cy).lastCompleted(), 1);
  EXPECT_EQ(static_cast<game::Animation_slideCycle&>(*cy_copy).lastCompleted(), 1);
}

// The animation has to keep its direction of travel in itself, because its settings object can be
// shared: flipping m_invert there would turn around every other animation that uses it.
TEST(AnimationKindStateTest, SlideCycleAlternatesWithoutTouchingItsSettings) {
  auto shared = std::make_shared<AnimationSettings>();
  shared->m_direction = {10, 0};
  shared->m_speed = 1;
  game::Animation_slideCycle a;
  a.SetSettings(shared);
  // Started twice without a new Init: out, then back from where it stopped.
  a.Init();
  a.StartPlayback(true);
  a.Animate(1.0f);  // half of the 2 s cycle
  EXPECT_FALSE(a.invertState());
  // The first play eases in with the square of the progress, so half way gives 10 x 0.25 = 2.5.
  EXPECT_FLOAT_EQ(a.progress().position().x, 2.5f);
  // The play before this was cut off at one half, so starting again turns the direction around and
  // keeps the progress, where a finished play would not be resumed.
  a.StartPlayback(true);
  EXPECT_TRUE(a.invertState());
  EXPECT_FLOAT_EQ(a.progress().completed(), 0.5f);
  // Played again through Init, as the controller does, it runs uninverted.
  for (int i = 0; i < 3; ++i) {
    // Init settles whether this play is inverted, and the start after it clears the flag. The
    // first round therefore still runs inverted, and the later rounds find the flag already
    // cleared.
    a.Init();
    a.StartPlayback(true);
    // The first Init still carries the flag the second start left.
    EXPECT_EQ(a.progress().inverted, i == 0);
    EXPECT_FALSE(a.invertState());
  }
  EXPECT_FALSE(shared->m_invert);
  EXPECT_FALSE(shared->modified);

  // A second animation on the same settings plays as if alone.
  game::Animation_slideCycle b;
  b.SetSettings(shared);
  game::Animation_slideCycle alone;
  // This one gets its own copy of the settings and serves as the reference. If the plays above had
  // left anything in the shared object, the two results would differ.
  alone.SetSettings(shared->Copy());
  for (auto* x : {&b, &alone}) {
    x->Init();
    x->StartPlayback(true);
    x->Animate(1.0f);
  }
  EXPECT_EQ(b.progress().inverted, alone.progress().inverted);
  EXPECT_FLOAT_EQ(b.progress().position().x, alone.progress().position().x);
}

class JumpBoundsTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // The provider is static and would otherwise stay in place for later tests in the same
    // process. The base teardown runs after it.
    game::AnimationBounds::ResetProvider();
    engine::testing::EngineTest::TearDown();
  }
  // Draws one frame of a jump with amount 100 and returns its position. Init gets the transform
  // without a renderer, so the size comes from the provider or, if there is none, from the unit
  // box.
  engine::Vector3 JumpPose(engine::Transform* t, engine::Vector2 direction, float completed) {
    AnimationSettings s;
    s.m_amount = 100;
    s.m_direction = direction;
    auto a = Make("jump", s);
    a->Init(t);
    a->StartPlayback(true);
    a->progress().m_completed = completed;
    a->PlayCurrentFrame(0);
    return a->progress().position();
  }
};

TEST_F(JumpBoundsTest, SquashUsesTheObjectSizeFromTheBoundsProvider) {
  auto* obj = engine::SceneObject::Create("jumper");
  obj->transform()->SetLocalScale({2, 2, 1});
  // Without a provider the object is a unit box in its own units.
  EXPECT_NEAR(JumpPose(obj->transform(), {10, 0}, 0.2f).x, -0.1f, 1e-5);
  game::AnimationBounds::SetProvider(
      [](const engine::Transform*, engine::Component*) -> std::optional<engine::Bounds> {
        return engine::Bounds({}, {4, 6, 0});  // world size 4 x 6 at world scale 2
      });
  EXPECT_NEAR(JumpPose(obj->transform(), {10, 0}, 0.2f).x, -0.2f, 1e-5);
  EXPECT_NEAR(JumpPose(obj->transform(), {0, 10}, 0.2f).y, -0.3f, 1e-5);
}

// Turning a world size into the object's own units divides by the world scale, so a scale of 0
// must count as no size rather than give an infinite or NaN position. Progress 0.3 lies in the
// squash part, where the size matters.
TEST_F(JumpBoundsTest, ZeroWorldScaleIsNoSquashMovement) {
  auto* obj = engine::SceneObject::Create("flat");
  obj->transform()->SetLocalScale({0, 0, 1});
  const engine::Vector3 p = JumpPose(obj->transform(), {10, 10}, 0.3f);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  // Only the squash depends on the size; the jump itself still covers its full distance at the
  // end.
  EXPECT_NEAR(JumpPose(obj->transform(), {10, 10}, 1).y, 10, 1e-5);
}

}  // namespace
