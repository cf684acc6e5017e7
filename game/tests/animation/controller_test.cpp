/*
 * These tests drive a controller that holds one animation per event slot and check what reaches
 * the sprite's alpha, the frame data and a masked object. The controller cases build an object
 * through Make and start slots by event; where the pose matters they run frames and read slot
 * states and the combined result. The rest check a slot by itself, the table of kind names, slots
 * loaded from scene JSON, and the size a jump measures from its sprite. Expected positions follow
 * from a cycle that lasts the kind's divisor over its speed in seconds, stepped at 60 frames a
 * second.
 */
#include <gtest/gtest.h>

#include "engine/render/render_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_template.h"
#include "engine/testing/test_world.h"
#include "game/animation/animation_bounds.h"
#include "game/animation/animation_types.h"
#include "game/animation/masked_object.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/animation/scripted_animation_kinds.h"

namespace {

using game::ScriptedAnimation;
using game::ScriptedAnimationController;
using game::ScriptedAnimationKinds;
using game::ScriptedAnimationSlot;
using Event = game::PlayObjEvent;
using State = ScriptedAnimation::PlaybackState;

// The defaults give a one-shot at speed 5. The keyword must name a kind that can be created,
// because the settings are written through the pointer whatever the EXPECT finds.
std::shared_ptr<ScriptedAnimation> Anim(const char* keyword, float amount = 50, float speed = 5,
                                        float repeat = 1, bool invert = false,
                                        engine::Vector2 direction = {}) {
  std::shared_ptr<ScriptedAnimation> a = ScriptedAnimationKinds::CreateByKeyword(keyword);
  EXPECT_TRUE(a) << keyword;
  a->settings()->m_amount = amount;
  a->settings()->m_speed = speed;
  a->settings()->m_repeat = repeat;
  a->settings()->m_invert = invert;
  a->settings()->m_direction = direction;
  return a;
}

// A kind that writes one fixed mask rectangle.
class MaskPose : public ScriptedAnimation {
 public:
  // Controllers play copies of the animations they are given, so the copy has to be a MaskPose as
  // well, or the mask would never be written.
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<MaskPose>(); }
  // The mask test relies on the 2 as the mask's y position and on the 30 as its width.
  void PlayCurrentFrame(float) override { m_progress.SetMask({1, 2, 30, 40}); }
};

class ControllerTest : public engine::testing::EngineTest {
 protected:
  // An object with a sprite (alpha 0.8) whose controller wakes with `slots`.
  ScriptedAnimationController* Make(std::vector<ScriptedAnimationSlot> slots, float alpha = 0.8f) {
    auto* o = engine::SceneObject::Create("obj");
    // The object stays inactive until its slots are set, so the controller finds them in place
    // when it wakes. The END case depends on this, since waking is what poses that slot at its
    // start.
    o->SetActive(false);
    sprite = o->AddComponent<engine::SpriteRenderer>();
    auto tex = engine::Texture2D::Create(100, 100);
    sprite->sprite = engine::Sprite::Create(tex);
    sprite->color.a = alpha;
    auto* c = o->AddComponent<ScriptedAnimationController>();
    c->SetAnimationsSlots(std::move(slots));
    o->SetActive(true);
    return c;
  }
  // Frames as the play object runs them: the world steps, then Animate.
  void Frames(ScriptedAnimationController* c, int n) {
    for (int i = 0; i < n; ++i) {
      // One step is 1/60 s of world time, and Animate then combines the slots for that frame.
      // Changes made by a play, pause or stop call are therefore read from the pose only after
      // another frame.
      Step();
      c->Animate();
    }
  }
  // Points at the renderer from the latest Make call, so after two calls it belongs to the second
  // object.
  engine::SpriteRenderer* sprite = nullptr;
};

// Waking alone leaves END paused on its first pose: an inverted fade of amount 100 starts at alpha
// 0, and 30 frames do not move it. A paused slot does not count as playing, even when loops are
// included.
TEST_F(ControllerTest, EndPoseShowsFromTheStartUntilEndIsPlayed) {
  // A fade-in on END: hidden from the start, visible once END has played.
  auto* c = Make({{Event::END, Anim("fade", 100, 5, 1, true)}}, 1.0f);
  Frames(c, 30);
  EXPECT_EQ(c->FindSlot(Event::END)->animation()->state(), State::PAUSED);
  EXPECT_FLOAT_EQ(sprite->color.a, 0);
  EXPECT_FALSE(c->HasPlayingAnimations(true));
  c->PlayAnimationSlot(Event::END);
  // The 30 frames last 0.5 s, past the 12 frames of the cycle, so what is read here is the pose
  // kept after the finish.
  Frames(c, 30);  // one cycle lasts 1 / 5 s
  EXPECT_EQ(c->FindSlot(Event::END)->animation()->state(), State::FINISHED);
  EXPECT_FLOAT_EQ(sprite->color.a, 1);
}

TEST_F(ControllerTest, EndStopsStartAndReplayRestarts) {
  auto* c = Make({{Event::START, Anim("slide_curved", 50, 1, 1, false, {10, 0})},
                  {Event::END, Anim("slide_curved", 50, 1, 1, false, {0, 4})}});
  c->PlayAnimationSlot(Event::START);
  Frames(c, 90);  // half of the 6 s cycle
  const auto& start = c->FindSlot(Event::START)->animation();
  // Amount 50 makes the path straight, so the position is the direction times the progress: 2.5
  // out of 10 is a quarter of the way.
  EXPECT_NEAR(c->frameData().position().x, 2.5f, 0.05f);
  EXPECT_TRUE(c->HasPlayingSlot(Event::START));
  // Replaying restarts from progress 0.
  c->PlayAnimationSlot(Event::START);
  EXPECT_EQ(start->progress().m_completed, 0);
  Frames(c, 30);
  // Thirty frames are 0.5 s, a twelfth of the 6 s cycle. Without the restart x would have gone on
  // from 2.5.
  EXPECT_NEAR(c->frameData().position().x, 10.0f / 12, 0.05f);
  c->PlayAnimationSlot(Event::END);
  // Playing END stops START at once, before another frame runs.
  EXPECT_EQ(start->state(), State::STOPPED);
  Frames(c, 60);
  // The stopped slide no longer adds its x, while END is a sixth of the way along after 1 s.
  EXPECT_EQ(c->frameData().position().x, 0);
  EXPECT_NEAR(c->frameData().position().y, 4.0f / 6, 0.05f);
  EXPECT_FALSE(c->HasPlayingSlot(Event::START));
}

// Slots for these four events play side by side, unlike END, which stops START. Alphas multiply
// with the authored 0.8, so 0.8 x 0.5 x 0.5 is 0.2, and positions add, so (10, 0) and (0, 5) give
// (10, 5). At speed 600 a slide lasts 6 / 600 = 0.01 s, less than one frame, so both slides are
// over when the pose is read.
TEST_F(ControllerTest, AlphaMultipliesPositionsAddPausedCountsStoppedDropsOut) {
  // Speed 0 holds the first pose: alpha 0.5 from each fade.
  auto* c = Make({{Event::START, Anim("fade", 50, 0, 0)},
                  {Event::CLICK, Anim("fade", 50, 0, 0)},
                  {Event::IDLE, Anim("slide_curved", 50, 600, 1, false, {10, 0})},
                  {Event::CORRECT, Anim("slide_curved", 50, 600, 1, false, {0, 5})}});
  for (Event e : {Event::START, Event::CLICK, Event::IDLE, Event::CORRECT}) c->PlayAnimationSlot(e);
  Frames(c, 3);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.8f * 0.25f);
  EXPECT_NEAR(c->frameData().position().x, 10, 1e-5);
  EXPECT_NEAR(c->frameData().position().y, 5, 1e-5);
  // Finished one-shots keep their end pose.
  EXPECT_EQ(c->FindSlot(Event::IDLE)->animation()->state(), State::FINISHED);
  // Pausing freezes a slot but keeps its share of the pose, so the alpha stays at 0.2.
  c->PauseAnimationSlot(Event::START);
  Frames(c, 1);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.8f * 0.25f);
  // Stopping takes the share away, even from a slot that has already finished: the alpha rises to
  // 0.8 x 0.5 and the x of IDLE disappears, while CORRECT still holds y at 5.
  c->StopAnimationSlot(Event::START);
  c->StopAnimationSlot(Event::IDLE);
  Frames(c, 1);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.8f * 0.5f);
  EXPECT_NEAR(c->frameData().position().x, 0, 1e-5);
  EXPECT_NEAR(c->frameData().position().y, 5, 1e-5);
  // With no alpha-writing slot left the authored alpha comes back.
  c->StopAnimationSlot(Event::CLICK);
  Frames(c, 1);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.8f);
}

// Repeat 0 marks a loop, which the queries leave out unless their flag is true. Repeat -1 is not
// treated that way and counts like an ordinary play.
TEST_F(ControllerTest, PlayingTestsCountOnlyRepeatZeroAsLooping) {
  auto* c =
      Make({{Event::IDLE, Anim("swing", 50, 5, 0)}, {Event::CLICK, Anim("swing", 50, 5, -1)}});
  c->PlayAnimationSlot(Event::IDLE);
  EXPECT_FALSE(c->HasPlayingAnimations());
  EXPECT_TRUE(c->HasPlayingAnimations(true));
  EXPECT_FALSE(c->HasPlayingSlot(Event::IDLE));
  EXPECT_TRUE(c->HasPlayingSlot(Event::IDLE, true));
  c->PlayAnimationSlot(Event::CLICK);
  EXPECT_TRUE(c->HasPlayingAnimations());
  // With CLICK excluded only the looping IDLE is left, so the answer follows the flag.
  EXPECT_FALSE(c->HasPlayingExcept(false, {Event::CLICK}));
  EXPECT_TRUE(c->HasPlayingExcept(true, {Event::CLICK}));
  EXPECT_FALSE(c->HasPlayingSlot(Event::WRONG, true));
  c->PauseAnimationSlot(Event::CLICK);
  EXPECT_FALSE(c->HasPlayingAnimations());
  c->ResumeAnimationSlot(Event::CLICK);
  EXPECT_TRUE(c->HasPlayingAnimations());
  // Keys without a slot do nothing.
  c->PlayAnimationSlot(Event::WRONG);
  c->StopAnimationSlot(Event::WRONG);
  EXPECT_EQ(c->GetAnimationSlotCompletedPercentage(Event::WRONG), 0);
}

// An existing key keeps its place in the list and gets the new animation, whose own slot is
// changed to match. The one-argument form takes the key from the animation, and a key that is not
// there yet is added at the end. Here the controller holds the very object it was handed, not a
// copy.
TEST_F(ControllerTest, SetAnimationReplacesInPlaceOrAppends) {
  auto* c = Make({{Event::START, Anim("fade")}, {Event::END, Anim("fade")}});
  auto wave = Anim("wave");
  c->SetAnimation(Event::START, wave);
  ASSERT_EQ(c->animationsSlots().size(), 2u);
  EXPECT_EQ(c->animationsSlots()[0].animation(), wave);
  EXPECT_EQ(wave->slot(), Event::START);
  auto blink = Anim("blink");
  blink->SetSlot(Event::CLICK);
  c->SetAnimation(blink);
  ASSERT_EQ(c->animationsSlots().size(), 3u);
  EXPECT_EQ(c->animationsSlots()[2].key(), Event::CLICK);
}

// Two controllers given one animation must not drive each other: playing it on the first leaves
// the second idle and the original stopped.
TEST_F(ControllerTest, ControllersCopyTheAnimationsTheyAreGiven) {
  auto shared = Anim("slide_curved", 50, 1, 1, false, {6, 0});
  auto* a = Make({{Event::START, shared}});
  auto* b = Make({{Event::START, shared}});
  ASSERT_NE(a->FindSlot(Event::START)->animation(), shared);
  ASSERT_NE(a->FindSlot(Event::START)->animation(), b->FindSlot(Event::START)->animation());
  a->PlayAnimationSlot(Event::START);
  Frames(a, 60);
  EXPECT_FALSE(b->HasPlayingAnimations(true));
  EXPECT_EQ(shared->state(), State::STOPPED);
}

TEST_F(ControllerTest, MaskPoseGoesToTheMaskedObject) {
  auto* c = Make({{Event::START, std::make_shared<MaskPose>()}});
  auto* masked = c->gameObject()->AddComponent<game::MaskedObject>();
  // This step has to come before Animate, because the mask renderer must exist when the pose is
  // handed over.
  Step();  // the masked object makes its mask
  c->PlayAnimationSlot(Event::START);
  c->Animate();
  ASSERT_TRUE(masked->m_maskRenderer);
  // Width 30 of a 110-pixel mask texture on a 1-unit sprite.
  EXPECT_NEAR(masked->m_maskRenderer->transform()->localScale().x, 30.0f / 110, 1e-5);
  EXPECT_NEAR(masked->m_maskRenderer->transform()->localPosition().y, 2, 1e-5);
}

TEST(ScriptedAnimationSlotTest, IsPlayingFalsePausesAndTrueResumes) {
  ScriptedAnimationSlot slot(Event::CLICK, ScriptedAnimationKinds::CreateByKeyword("wave"));
  // With no controller around, the test has to call Init and StartPlayback itself before there is
  // a playback to pause.
  slot.animation()->Init();
  slot.animation()->StartPlayback(true);
  slot.SetIsPlaying(false);
  EXPECT_TRUE(slot.isPaused());
  EXPECT_FALSE(slot.isPlaying());
  slot.SetIsPlaying(true);
  EXPECT_TRUE(slot.isPlaying());
  // A slot without an animation ignores the request instead of failing.
  ScriptedAnimationSlot empty;
  empty.SetIsPlaying(true);
  EXPECT_FALSE(empty.isPlaying());
}

TEST(ScriptedAnimationKindsTest, NamesAreExactAndTheTableIsClosed) {
  const auto names = ScriptedAnimationKinds::Names();
  ASSERT_EQ(names.size(), 25u);
  EXPECT_EQ(names[0], "WimoWorks.ScriptedAnimations.Animation_blink");
  EXPECT_EQ(names[13], "WimoWorks.ScriptedAnimations.Animation_slideCycle");
  EXPECT_EQ(names[24], "WimoWorks.ScriptedAnimations.Animation__pulsate");
  // The keyword itself begins with an underscore, hence the two in the full name. The first bad
  // name below has only one and must not match.
  auto pulsate = ScriptedAnimationKinds::Create("WimoWorks.ScriptedAnimations.Animation__pulsate");
  ASSERT_TRUE(pulsate);
  EXPECT_EQ(pulsate->speedModifier(), 0.133333f);
  EXPECT_EQ(pulsate->state(), State::STOPPED);
  for (const char* bad : {"WimoWorks.ScriptedAnimations.Animation_pulsate",
                          "wimoworks.scriptedanimations.Animation_fade", "Animation_fade", "fade",
                          "WimoWorks.ScriptedAnimations.Animation_fade "})
    EXPECT_FALSE(ScriptedAnimationKinds::Create(bad)) << bad;
  // Every pose-only kind is there; the scene kinds wait for their maker.
  int creatable = 0;
  // The count is taken before the factory for "fill" is set below, since that makes one more kind
  // creatable.
  for (const std::string& n : names) creatable += ScriptedAnimationKinds::CanCreate(n);
  EXPECT_EQ(creatable, 16);
  const std::string fill = ScriptedAnimationKinds::KindName("fill");
  EXPECT_FALSE(ScriptedAnimationKinds::Create(fill));
  // A factory is accepted only for a keyword already in the table, so the misspelt one is turned
  // down and no new name can be added this way.
  EXPECT_FALSE(ScriptedAnimationKinds::SetFactory(
      "fil", [] { return std::unique_ptr<ScriptedAnimation>(new ScriptedAnimation()); }));
  EXPECT_TRUE(ScriptedAnimationKinds::SetFactory(
      "fill", [] { return std::unique_ptr<ScriptedAnimation>(new MaskPose()); }));
  EXPECT_TRUE(dynamic_cast<MaskPose*>(ScriptedAnimationKinds::Create(fill).get()));
}

class AnimationTypesTest : public engine::testing::EngineTest {
 protected:
  std::vector<engine::SceneObject*> Build(const char* scene) {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    engine::RegisterRenderTypes(registry);
    game::RegisterGameAnimationTypes(registry);
    std::vector<std::string> errors;
    auto t = engine::SceneTemplate::Parse("a.json", scene, engine::SceneTemplate::Kind::Scene,
                                          registry, &errors);
    EXPECT_TRUE(t) << (errors.empty() ? "" : errors[0]);
    // A failed parse gives an empty list, so the caller's check on the number of roots ends the
    // test.
    return t ? t->Build(nullptr) : std::vector<engine::SceneObject*>{};
  }
};

// The END slot sets its fields to values that can be told apart, so a mixed-up field would show.
// The unknown keyword keeps its slot but leaves it without an animation and logs the name, and the
// slot with a numeric key and no animation still counts towards the three.
TEST_F(AnimationTypesTest, ScenesAuthorSlotsWithTheirSettings) {
  auto roots = Build(R"({"objects": [{"name": "Obj", "components": [
    {"type": "SpriteRenderer"},
    {"type": "ScriptedAnimationController", "fields": {"m_animationsSlots": [
      {"m_key": "END", "m_animation": {"m_settings": {"slot": "END", "m_keyword": "fade",
        "m_amount": 100, "m_invert": true, "m_speed": 2, "m_repeat": 3, "m_timeout": 0.5,
        "m_random_timeout": true, "m_start_timeout": true, "m_bounce": true,
        "m_scale": [1, 2], "m_anchor": [3, 4], "m_direction": [5, 6], "m_preset": "p"},
        "lock_active": true}},
      {"m_key": "CLICK", "m_animation": {"m_settings": {"m_keyword": "no_such_kind"}}},
      {"m_key": 7}]}}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* c = roots[0]->GetComponent<ScriptedAnimationController>();
  ASSERT_TRUE(c);
  ASSERT_EQ(c->animationsSlots().size(), 3u);
  const auto& end = c->FindSlot(Event::END)->animation();
  ASSERT_TRUE(end);
  const game::AnimationSettings& s = *end->settings();
  EXPECT_EQ(s.slot, Event::END);
  EXPECT_EQ(s.m_amount, 100);
  EXPECT_EQ(s.m_repeat, 3);
  EXPECT_EQ(s.m_timeout, 0.5f);
  EXPECT_TRUE(s.m_random_timeout && s.m_start_timeout && s.m_bounce && s.m_invert);
  EXPECT_EQ(s.m_scale, (engine::Vector2{1, 2}));
  EXPECT_EQ(s.m_anchor, (engine::Vector2{3, 4}));
  EXPECT_EQ(s.m_direction, (engine::Vector2{5, 6}));
  EXPECT_EQ(s.m_preset, "p");
  EXPECT_EQ(end->state(), State::PAUSED);  // posed at its start
  EXPECT_FALSE(c->FindSlot(Event::CLICK)->animation());
  EXPECT_TRUE(logs().Contains("Animation_no_such_kind"));
}

TEST_F(AnimationTypesTest, JumpMeasuresTheSpriteWithoutAProvider) {
  // The provider is shared by the whole process, so it is cleared first in case something set one
  // earlier.
  game::AnimationBounds::ResetProvider();
  auto* o = engine::SceneObject::Create("jumper");
  auto* sr = o->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite::Create(engine::Texture2D::Create(200, 100));
  o->transform()->SetLocalScale({2, 2, 1});
  const engine::Bounds b = game::AnimationBounds::WorldBounds(o->transform(), sr);
  EXPECT_EQ(b, sr->bounds());
  // Without a renderer argument the sprite is still found through the transform.
  EXPECT_EQ(game::AnimationBounds::WorldBounds(o->transform(), nullptr), sr->bounds());
  auto jump = Anim("jump", 100, 5, 1, false, {10, 0});
  jump->Init(o->transform(), sr);
  jump->StartPlayback(true);
  // Progress is set after StartPlayback, which would put it back to 0. The world bounds are 4 wide
  // at scale 2, which gives the 2 units used below.
  jump->progress().m_completed = 0.2f;
  jump->PlayCurrentFrame(0);
  // The sprite is 2 units wide in its own units: -(2 x 0.2 x 0.5).
  EXPECT_NEAR(jump->progress().position().x, -0.2f, 1e-5);
}

}  // namespace
