/*
 * Checks the plain records and maths beneath the animations: settings with their modified mark,
 * pose data with its set of affected properties, the progress of one cycle, a 3 x 3 matrix and a
 * damped cosine. The settings and pose tests are about marks, which depend on a setter being
 * called and not on the value changing. The progress tests step a frame by hand and look at what
 * happens at its limits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "game/animation/animation_data.h"
#include "game/animation/animation_frame.h"
#include "game/animation/animation_settings.h"
#include "game/animation/math_helper.h"
#include "game/animation/matrix3x3.h"

using game::AnimationData;
using game::AnimationFrame;
using game::AnimationSettings;
using game::PlayObjEvent;
using Property = AnimationData::Property;

namespace {

TEST(AnimationSettingsTest, DefaultsAndFullConstructorLeaveSlotAndModifiedAlone) {
  AnimationSettings d;
  EXPECT_EQ(d.slot, PlayObjEvent::NONE);
  EXPECT_EQ(d.m_keyword, "");
  EXPECT_EQ(d.m_preset, "");
  EXPECT_EQ(d.m_speed, 5);
  EXPECT_EQ(d.m_amount, 50);
  EXPECT_EQ(d.m_repeat, 1);
  EXPECT_EQ(d.m_timeout, 0);
  // One check for all flags: a single true one makes the whole expression true.
  EXPECT_FALSE(d.m_random_timeout || d.m_start_timeout || d.m_invert || d.m_bounce || d.modified);
  EXPECT_EQ(d.m_scale, engine::Vector2{});
  EXPECT_EQ(d.m_anchor, engine::Vector2{});
  EXPECT_EQ(d.m_direction, engine::Vector2{});

  // The numbers and vectors all differ, so a value stored in the wrong field shows up in the
  // checks below.
  AnimationSettings f("fade", "p", 2, 3, 4, 5, true, true, true, true, {1, 2}, {3, 4}, {5, 6});
  EXPECT_EQ(f.slot, PlayObjEvent::NONE);
  EXPECT_FALSE(f.modified);
  EXPECT_EQ(f.m_keyword, "fade");
  EXPECT_EQ(f.m_timeout, 5);
  EXPECT_TRUE(f.m_random_timeout && f.m_start_timeout && f.m_invert && f.m_bounce);
  EXPECT_EQ(f.m_anchor, (engine::Vector2{3, 4}));
  EXPECT_EQ(f.m_direction, (engine::Vector2{5, 6}));
}

TEST(AnimationSettingsTest, CopyKeepsSlotClearsModifiedAndIsIndependent) {
  AnimationSettings s("swing", "x", 2, 30, 3, 1, false, false, true, false, {1, 1}, {}, {4, 0});
  s.slot = PlayObjEvent::CLICK;
  // Goes through the setter on purpose: it marks the source, so the cleared mark on the copy means
  // something.
  s.SetAmount(40);
  ASSERT_TRUE(s.modified);
  auto c = s.Copy();
  EXPECT_EQ(c->slot, PlayObjEvent::CLICK);
  EXPECT_FALSE(c->modified);
  EXPECT_EQ(c->m_amount, 40);
  EXPECT_EQ(c->m_keyword, "swing");
  EXPECT_EQ(c->m_preset, "x");
  EXPECT_TRUE(c->m_invert);
  // Changes made to the copy must not reach the source, neither through a setter nor by writing a
  // field.
  c->SetAmount(1);
  c->m_direction = {9, 9};
  EXPECT_EQ(s.m_amount, 40);
  EXPECT_EQ(s.m_direction, (engine::Vector2{4, 0}));
  s.SetSaved(0);
  EXPECT_FALSE(s.modified);
}

TEST(AnimationSettingsTest, EverySetterMarksModifiedEvenWithTheSameValue) {
  // Each entry writes back the value it has just read, so a setter that skipped equal values would
  // fail.
  const std::vector<std::function<void(AnimationSettings&)>> setters = {
      [](AnimationSettings& s) { s.SetKeyword(s.keyword()); },
      [](AnimationSettings& s) { s.SetPreset(s.preset()); },
      [](AnimationSettings& s) { s.SetSpeed(s.speed()); },
      [](AnimationSettings& s) { s.SetAmount(s.amount()); },
      [](AnimationSettings& s) { s.SetRepeat(s.repeat()); },
      [](AnimationSettings& s) { s.SetTimeout(s.timeout()); },
      [](AnimationSettings& s) { s.SetRandomTimeout(s.random_timeout()); },
      [](AnimationSettings& s) { s.SetStartTimeout(s.start_timeout()); },
      [](AnimationSettings& s) { s.SetInvert(s.invert()); },
      [](AnimationSettings& s) { s.SetBounce(s.bounce()); },
      [](AnimationSettings& s) { s.SetScale(s.scale()); },
      [](AnimationSettings& s) { s.SetAnchor(s.anchor()); },
      [](AnimationSettings& s) { s.SetDirection(s.direction()); },
  };
  for (size_t i = 0; i < setters.size(); ++i) {
    // A fresh object for each setter, as a mark left by an earlier one would hide a setter that
    // sets none.
    AnimationSettings s;
    setters[i](s);
    EXPECT_TRUE(s.modified) << "setter " << i;
  }
  AnimationSettings s;
  // The slot is a plain field, so assigning it leaves no mark.
  s.slot = PlayObjEvent::END;
  EXPECT_FALSE(s.modified);
}

TEST(AnimationDataTest, SettersMarkTheirPropertyAndResetClearsAll) {
  AnimationData d;
  for (int p = 0; p < AnimationData::kPropertyCount; ++p)
    EXPECT_FALSE(d.PropertyIsAffected(static_cast<Property>(p)));
  // Alpha 1 is also the value Reset leaves, yet the property counts as affected from here on.
  d.SetAlpha(1);
  EXPECT_TRUE(d.PropertyIsAffected(Property::ALPHA));
  EXPECT_FALSE(d.PropertyIsAffected(Property::ROTATION));
  d.SetFrame(3);
  d.SetMask({1, 2, 3, 4});
  d.SetPosition({1, 2, 0});
  d.SetScale({1, 1, 0});
  d.SetRotation(10);
  // Passes only if the six setters called above cover every property below kPropertyCount.
  for (int p = 0; p < AnimationData::kPropertyCount; ++p)
    EXPECT_TRUE(d.PropertyIsAffected(static_cast<Property>(p)));
  d.Reset();
  EXPECT_EQ(d.alpha(), 1);
  EXPECT_EQ(d.frame(), 0);
  EXPECT_EQ(d.mask(), engine::Rect{});
  EXPECT_EQ(d.position(), engine::Vector3{});
  for (int p = 0; p < AnimationData::kPropertyCount; ++p)
    EXPECT_FALSE(d.PropertyIsAffected(static_cast<Property>(p)));
}

// speed / speedModifier = 1, so a step of dt moves the progress by dt.
AnimationFrame UnitFrame(bool bounce, float limit = 1) {
  AnimationFrame f;
  f.speed = 1;
  f.speedModifier = 1;
  f.bounce = bounce;
  // The progress at which a pass ends: 1 is a full pass, 0.5 stops or turns halfway.
  f.limit = limit;
  return f;
}

TEST(AnimationFrameTest, BounceTurnsAtTheLimitAndStopsAtZero) {
  AnimationFrame f = UnitFrame(true);
  f.Update(0.5f);
  EXPECT_FLOAT_EQ(f.completed(), 0.5f);
  // A bounced cycle is the way there and back, a length of 2, so 0.5 of the way is a quarter of
  // it. On the way back at 0.5 it is (1 + 0.5) / 2 = 0.75.
  EXPECT_FLOAT_EQ(f.cycleCompleted(), 0.25f);
  f.Update(0.8f);  // would be 1.3
  // The surplus of 0.3 is dropped and not carried into the way back, which starts from exactly 1.
  EXPECT_EQ(f.completed(), 1);
  EXPECT_TRUE(f.bouncingBack());
  f.Update(0.5f);
  EXPECT_FLOAT_EQ(f.completed(), 0.5f);
  EXPECT_FLOAT_EQ(f.cycleCompleted(), 0.75f);
  f.Update(0.75f);
  EXPECT_EQ(f.completed(), 0);
  // The direction stays set after the stop at zero, which tells a finished bounce from one that
  // has not started.
  EXPECT_TRUE(f.bouncingBack());

  AnimationFrame partial = UnitFrame(false, 0.5f);
  partial.Update(0.7f);
  EXPECT_EQ(partial.completed(), 0.5f);
  EXPECT_FALSE(partial.bouncingBack());

  AnimationFrame inv = UnitFrame(false);
  inv.inverted = true;
  inv.Update(0.25f);
  EXPECT_FLOAT_EQ(inv.real(), 0.75f);
}

TEST(AnimationFrameTest, FollowModeMovesTowardsTheTargetAndStopsOnIt) {
  AnimationFrame f = UnitFrame(false);
  f.AnimateTo(0.3f);
  EXPECT_EQ(f.m_animationMode, AnimationFrame::Mode::FOLLOW);
  f.Update(0.2f);
  EXPECT_FLOAT_EQ(f.completed(), 0.2f);
  // A full step would reach 0.4, so the progress is held at the target. The next target lies
  // below, and the step of 0.5 down from 0.3 stops at 0.1 in the same way.
  f.Update(0.2f);
  EXPECT_FLOAT_EQ(f.completed(), 0.3f);
  f.AnimateTo(0.1f);
  f.Update(0.5f);
  EXPECT_FLOAT_EQ(f.completed(), 0.1f);
}

TEST(Matrix3x3Test, TransformsApplyInCallOrder) {
  game::Matrix3x3 m;
  m.Translate(3, 4);
  EXPECT_EQ(m.tx(), 3);
  EXPECT_EQ(m.ty(), 4);
  // Each call acts on the result of those before it, so the translation turns as well: (3, 4)
  // becomes (-4, 3), and the scale then makes it (-8, 1.5).
  m.Rotate(std::numbers::pi_v<float> / 2);
  EXPECT_NEAR(m.tx(), -4, 1e-5);
  EXPECT_NEAR(m.ty(), 3, 1e-5);
  m.Scale(2, 0.5f);
  EXPECT_NEAR(m.tx(), -8, 1e-5);
  EXPECT_NEAR(m.ty(), 1.5, 1e-5);

  game::Matrix3x3 same;
  const auto before = same.m_array;
  // A factor that is not 3 x 3 is ignored, whether it lacks a row or a column; the matrix stays as
  // it was.
  same.MutiplyBy(std::vector<std::vector<float>>{{2, 0, 0}, {0, 2, 0}});
  same.MutiplyBy(std::vector<std::vector<float>>{{2, 0}, {0, 2}, {0, 0}});
  EXPECT_EQ(same.m_array, before);
  // The translation sits in the bottom row, so tx reads the 5.
  same.MutiplyBy(std::vector<std::vector<float>>{{2, 0, 0}, {0, 2, 0}, {5, 6, 1}});
  EXPECT_EQ(same.tx(), 5);
  EXPECT_EQ(same.m_array[1][1], 2);
}

TEST(Matrix3x3Test, TextFormListsRowsWithShortestNumbers) {
  game::Matrix3x3 m;
  EXPECT_EQ(m.ToString(), "[[1 0 0 ][0 1 0 ][0 0 1 ]]");
  m.Translate(3, -4.5f);
  EXPECT_EQ(m.ToString(), "[[1 0 0 ][0 1 0 ][3 -4.5 1 ]]");
  // Covers the switch to exponents: 0.0001 and 123456 stay plain, while 1e-5 and 1e15 get a signed
  // exponent of at least two digits. Negative zero keeps its sign.
  m.m_array = {{{0.1f, -0.25f, 1e-5f}, {123456, 1e15f, 0.0001f}, {-0.0f, 3.4028235e38f, 2.5e-7f}}};
  EXPECT_EQ(m.ToString(), "[[0.1 -0.25 1E-05 ][123456 1E+15 0.0001 ][-0 3.4028235E+38 2.5E-07 ]]");
}

TEST(MathHelperTest, CosDecreasingIsADampedCosine) {
  // At 0 nothing is damped yet: 2 x 1 + 3 = 5. At 1 a third argument of 0.5 puts the cosine at a
  // quarter turn, giving 0, and 1 puts it at a half turn: 2 x -1 / e + 1.
  EXPECT_FLOAT_EQ(game::MathHelper::CosDecreasing(0, 2, 1, 0, 3), 5);
  EXPECT_NEAR(game::MathHelper::CosDecreasing(1, 1, 0.5f, 0, 0), 0, 1e-6);
  EXPECT_NEAR(game::MathHelper::CosDecreasing(1, 2, 1, 0, 1), 1 - 2 / std::numbers::e, 1e-6);
}

}  // namespace
