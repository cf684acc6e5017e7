/*
 * Runs the particle wrapper and the screen shake in a stepped test world. The wrapper tests set
 * fields, call ApplyData or Play, and read the result from the transform and particle system of
 * the same object. The shake tests hand scene objects over through a static source callback, wait
 * until the component has picked them up, then play it and follow the positions frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/testing/test_world.h"
#include "game/particles/particle_shake_screen.h"
#include "game/particles/particle_wrapper.h"

namespace {

using game::ParticleShakeScreen;
using game::ParticleWrapper;

class WrapperTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // The source is static, and the shake test installs a lambda that captures its locals by
    // reference. Left in place, it would refer to variables that no longer exist.
    ParticleShakeScreen::SetObjectSource(nullptr);
    EngineTest::TearDown();
  }
};

TEST_F(WrapperTest, ApplyDataPlacesAndTurnsAndKeepsAuthoredValuesWithoutRandomColor) {
  for (bool random : {false, true}) {
    auto* obj = engine::SceneObject::Create("fx");
    auto* ps = obj->AddComponent<engine::ParticleSystem>();
    ps->main.maxParticles = 7;
    ps->main.startSpeed.constant = 2;
    ps->main.startSize.mode = engine::ParticleSystem::CurveMode::TwoConstants;
    ps->main.startSize.constantMin = 1;
    ps->main.startSize.constantMax = 3;
    auto* w = obj->AddComponent<ParticleWrapper>();
    w->amount = 50;
    w->speed = 200;
    w->size = 50;
    w->randomColor = random;
    w->anchor = {10, 0, 0};
    w->direction = {0, 1};
    w->bound = {20, 40};
    w->ApplyData();
    // Anchor and bound are scaled by a tenth: 10 gives x = 1 and 40 gives a shape height of 4. The
    // direction (0, 1) points up, hence 90 degrees.
    EXPECT_FLOAT_EQ(obj->transform()->localPosition().x, 1);
    EXPECT_NEAR(obj->transform()->localEulerAngles().z, 90, 1e-3);
    EXPECT_FLOAT_EQ(ps->shape.scale.y, 4);
    // With randomColor set, speed and size act as percentages: 200 turns 2 into 4 and 50 turns 3
    // into 1.5. The amount of 50 replaces the authored 7 outright.
    EXPECT_EQ(ps->main.maxParticles, random ? 50 : 7);
    EXPECT_FLOAT_EQ(ps->main.startSpeed.constant, random ? 4 : 2);
    EXPECT_FLOAT_EQ(ps->main.startSize.constantMax, random ? 1.5f : 3);
    EXPECT_EQ(ps->main.startColor.mode == engine::ParticleSystem::GradientMode::Gradient, random);
  }
}

TEST_F(WrapperTest, PlayAndStopDriveTheParticleSystem) {
  auto* obj = engine::SceneObject::Create("fx");
  auto* ps = obj->AddComponent<engine::ParticleSystem>();
  auto* w = obj->AddComponent<ParticleWrapper>();
  w->Play();
  StepSeconds(0.5f);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  w->Stop();
  EXPECT_FALSE(ps->isPlaying());
  // Without a particle system nothing happens.
  auto* bare = engine::SceneObject::Create("bare")->AddComponent<ParticleWrapper>();
  bare->Play();
  bare->ApplyData();
}

struct ShakeCase {
  bool with_background;
};

class ShakeTest : public WrapperTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeTest, ShakesForAFifthOfASecondThenRestoresEveryObject) {
  std::vector<engine::SceneObject*> objs;
  for (int i = 0; i < 3; ++i) {
    objs.push_back(engine::SceneObject::Create("obj" + std::to_string(i)));
    objs.back()->transform()->SetPosition({float(i), 1, 0});
  }
  engine::SceneObject* bg = nullptr;
  if (GetParam().with_background) {
    bg = engine::SceneObject::Create("bg");
    bg->transform()->SetPosition({0.5f, 0.5f, 0});
  }
  bool ready = false;
  ParticleShakeScreen::SetObjectSource([&](std::vector<engine::SceneObject*>& out) {
    // False means the objects are not ready; the component must then ask again on a later frame.
    if (!ready) return false;
    out = objs;
    return true;
  });
  auto* shake = engine::SceneObject::Create("shake")->AddComponent<ParticleShakeScreen>();
  shake->amount = 20;
  shake->speed = 1;
  Step(2);
  EXPECT_FALSE(shake->m_hasObjects);
  ready = true;
  Step();
  ASSERT_TRUE(shake->m_hasObjects);
  // bg is not in the list the source hands out, so the component has to find it by itself.
  EXPECT_EQ(shake->m_hasBackground, GetParam().with_background);
  shake->Play();
  bool moved = false;
  // Ten frames end before the fifth of a second is over. A single frame may leave y at 1, so
  // movement in any of them is enough.
  for (int i = 0; i < 10; ++i) {
    Step();
    for (int k = 0; k < 3; ++k) {
      const float y = objs[k]->transform()->position().y;
      EXPECT_LE(std::fabs(y - 1), 0.2f + 1e-5f);
      moved = moved || y != 1;
    }
  }
  EXPECT_TRUE(moved);
  StepSeconds(0.3f);
  EXPECT_FALSE(shake->m_playing);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(objs[k]->transform()->position().x, float(k), 1e-5);
    EXPECT_NEAR(objs[k]->transform()->position().y, 1, 1e-5);
  }
  if (bg) {
    // The background does not return to its starting point of (0.5, 0.5) but ends at the origin.
    EXPECT_FLOAT_EQ(bg->transform()->position().x, 0);
    EXPECT_FLOAT_EQ(bg->transform()->position().y, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Background, ShakeTest,
                         ::testing::Values(ShakeCase{true}, ShakeCase{false}),
                         [](const auto& info) {
                           return std::string(info.param.with_background ? "WithBg" : "NoBg");
                         });

}  // namespace
