// The scrub scene's layers and tools: a held tool rubbing a layer advances
// its INTERACTIVE animation, completion pays once, a released tool returns
// at a fixed step per frame.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/render_hooks/render_hooks.h"
#include "game/activities/template34_layer.h"
#include "game/activities/template34_tool.h"
#include "game/animation/scripted_animation.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/objects/play_obj.h"
#include "game/tests/activities/coin_fixture.h"
#include "game/tests/support/sound_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using game::PlayObj;
using game::PlayObjEvent;
using game::Template34Layer;
using game::Template34Tool;

// A plain animation; its speed sets how long its one cycle lasts.
class Span : public game::ScriptedAnimation {
 public:
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Span>(); }
};

class ScrubTest : public game::testing::CoinTest {
 protected:
  void SetUp() override {
    CoinTest::SetUp();
    WimoWORKS::SavedData::SetInt("coins", 0);
    StartIn("Coins");
    engine::RenderHooks::Install();
  }
  void TearDown() override {
    engine::RenderHooks::Uninstall();
    engine::Input::SetMultiTouchEnabled(true);
    CoinTest::TearDown();
  }
  static std::shared_ptr<engine::Sprite> Sprite(int w, int h) {
    return engine::Sprite::Create(engine::Texture2D::Create(w, h));
  }
  // A 2 by 2 unit layer whose INTERACTIVE slot lasts `seconds` (none: no
  // animation controller).
  Template34Layer* Layer(const std::string& name, Vector3 at, float seconds) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition(at);
    o->AddComponent<engine::SpriteRenderer>()->sprite = Sprite(200, 200);
    o->AddComponent<PlayObj>();
    if (seconds > 0) {
      auto anim = std::make_shared<Span>();
      anim->SetSpeed(1 / seconds);
      o->AddComponent<game::ScriptedAnimationController>()->SetAnimation(PlayObjEvent::INTERACTIVE,
                                                                         anim);
    }
    auto* l = o->AddComponent<Template34Layer>();
    l->eraseSound = game::testing::Clip("erase", 5);
    l->correctSound = game::testing::Clip("correct", 1);
    l->coinsValue = 7;
    return l;
  }
  // A half-unit tool; it rests 1 unit nearer the camera than `at`.
  Template34Tool* Tool(const std::string& name, Vector3 at) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition(at);
    o->AddComponent<engine::SpriteRenderer>()->sprite = Sprite(50, 50);
    o->AddComponent<PlayObj>();
    return o->AddComponent<Template34Tool>();
  }
  static engine::Vector2 Screen(Vector3 world) {
    const Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  void Press(Vector3 at) {
    engine::Input::FeedMouseButton(0, true, Screen(at));
    Step();
  }
  void MoveTo(Vector3 at, int frames = 1) {
    engine::Input::FeedMouseMove(Screen(at));
    Step(frames);
  }
  void Release(Vector3 at) {
    engine::Input::FeedMouseButton(0, false, Screen(at));
    Step();
  }
  static int Percent(Template34Layer* l) {
    return l->playObj->AnimationSlotCompletedPercentage(PlayObjEvent::INTERACTIVE);
  }
  int Coins() const { return Counter()->currentCoins; }
};

TEST_F(ScrubTest, FirstFrameSetsUpLayerAndTool) {
  Template34Layer* layer = Layer("layer", {0, 0, 0}, 1);
  Template34Tool* tool = Tool("tool", {3, 0, 0});
  tool->transform()->SetLocalScale({2, 1, 1});
  tool->transform()->SetEulerAngles({0, 0, 45});
  Step();
  EXPECT_EQ(layer->gameObject()->layer, 8);
  ASSERT_EQ(layer->allTools.size(), 1u);
  EXPECT_EQ(layer->allTools[0].get(), tool);
  auto* body = layer->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(body->use_full_kinematic_contacts);
  EXPECT_NE(layer->layerCollider.get(), nullptr);
  EXPECT_EQ(tool->startingPos, Vector3(3, 0, -1));
  // Measured unturned: the sprite's 1 by 0.5 world size over the scale.
  EXPECT_NEAR(tool->boxCollider->size.x, 0.5f, 1e-4f);
  EXPECT_NEAR(tool->boxCollider->size.y, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(tool->transform()->eulerAngles().z, 45);
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
}

TEST_F(ScrubTest, AHeldToolRunsTheAnimationAndMovingAwayPausesIt) {
  Template34Layer* layer = Layer("layer", {0, 0, 0}, 2);
  Template34Tool* tool = Tool("tool", {3, 0, 0});
  Step();
  Press({3, 0, -1});
  ASSERT_TRUE(tool->active);
  MoveTo({0, 0, -1}, 5);
  const int first = Percent(layer);
  EXPECT_GT(first, 0);
  EXPECT_TRUE(layer->audioSource->isPlaying());
  EXPECT_EQ(layer->audioSource->clip, layer->eraseSound);
  // Standing still on the layer, the slot keeps playing.
  StepSeconds(0.5f);
  const int still = Percent(layer);
  EXPECT_GE(still, first + 20);
  EXPECT_TRUE(layer->audioSource->isPlaying());
  // Off the layer: paused, the sound stopped.
  MoveTo({3, 0, -1}, 3);
  const int away = Percent(layer);
  StepSeconds(0.5f);
  EXPECT_EQ(Percent(layer), away);
  EXPECT_FALSE(layer->audioSource->isPlaying());
  EXPECT_FALSE(layer->isLayerCompleted);
  // Back on it, it resumes where it stood.
  MoveTo({0, 0, -1}, 3);
  StepSeconds(0.2f);
  EXPECT_GT(Percent(layer), away);
  // Let go over the layer: paused again.
  Release({0, 0, -1});
  Step();
  const int released = Percent(layer);
  StepSeconds(0.5f);
  EXPECT_EQ(Percent(layer), released);
}

TEST_F(ScrubTest, ALayerAtFullProgressCompletesInTheFirstTouchingFrameAndPaysOnce) {
  Template34Layer* layer = Layer("layer", {0, 0, 0}, 0.2f);
  Template34Tool* tool = Tool("tool", {3, 0, 0});
  Step();
  // Run to its end while the layer looks away (it pauses the slot without a tool).
  layer->SetEnabled(false);
  layer->playObj->PlaySlotAnimation(PlayObjEvent::INTERACTIVE);
  StepSeconds(0.5f);
  layer->SetEnabled(true);
  ASSERT_EQ(Percent(layer), 100);
  Press({3, 0, -1});
  engine::Input::FeedMouseMove(Screen({0, 0, -1}));
  int frames = 0;
  while (!layer->layerCollider->IsTouching(tool->boxCollider.get()) && frames < 10) {
    EXPECT_FALSE(layer->isLayerCompleted);
    Step();
    ++frames;
  }
  ASSERT_LT(frames, 10) << "the tool never reached the layer";
  EXPECT_TRUE(layer->isLayerCompleted);
  EXPECT_EQ(Coins(), 7);
  EXPECT_EQ(layer->audioSource->clip, layer->correctSound);
  // Rubbing on pays nothing more and keeps the audio stopped.
  MoveTo({0.5f, 0.5f, -1}, 3);
  EXPECT_EQ(Coins(), 7);
  EXPECT_FALSE(layer->audioSource->isPlaying());
}

TEST_F(ScrubTest, ScrubbedToTheEndCompletes_WithoutAControllerNever) {
  struct Case {
    const char* what;
    float seconds;
    bool completes;
  };
  const Case cases[] = {{"animated", 0.3f, true}, {"no controller", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logs().Clear();
    Template34Layer* layer = Layer(std::string("layer ") + c.what, {0, 0, 0}, c.seconds);
    Tool(std::string("tool ") + c.what, {3, 0, 0});
    Step();
    Press({3, 0, -1});
    MoveTo({0, 0, -1});
    for (int i = 0; i < 60; ++i) MoveTo({i % 2 ? 0.2f : -0.2f, 0, -1});
    EXPECT_EQ(layer->isLayerCompleted, c.completes);
    // One error at the start for a layer that cannot be scrubbed, none for the rest.
    EXPECT_EQ(logs().ErrorCount(), c.completes ? 0 : 1);
    Release({0, 0, -1});
    engine::Destroy(layer->gameObject());
    for (auto* t : SceneObject::FindObjectsOfType<Template34Tool>())
      engine::Destroy(t->gameObject());
    Step();
    Counter()->currentCoins = 0;
  }
}

TEST_F(ScrubTest, AReleasedToolReturnsThreeTenthsOfAUnitPerFrame) {
  Template34Tool* tool = Tool("tool", {-3, 2, 0});
  Step();
  Press({-3, 2, -1});
  MoveTo({0, 2, -1}, 2);
  ASSERT_EQ(tool->playObj->position(), Vector3(0, 2, -1));
  Release({0, 2, -1});  // the first step home
  Step(8);
  EXPECT_NEAR(tool->playObj->position().x, -2.7f, 1e-4f) << "one step short";
  Step();
  EXPECT_EQ(tool->playObj->position(), tool->startingPos);
  Step();
  EXPECT_EQ(tool->transform()->position(), tool->startingPos);
  EXPECT_FALSE(tool->active);
}

}  // namespace
