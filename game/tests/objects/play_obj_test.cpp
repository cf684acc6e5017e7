// Pointer events, event slots, sounds and the skeletal clips of actions.

#include "game/objects/play_obj.h"

#include <gtest/gtest.h>

#include "engine/animation/skeleton_animation.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "game/common/tool_lock_base.h"
#include "game/audio/audio_player.h"
#include "game/flow/game_manager.h"
#include "game/particles/particle_preset_controller.h"
#include "game/templates/template.h"
#include "game/tests/objects/play_obj_fixture.h"

namespace {

using engine::SceneObject;
using game::PlayObj;
using game::testing::Clip;
using Event = PlayObj::Event;

// Most tests call the pointer hooks directly on one object that has animation slots for click,
// touch start and touch end. The slots share one controller, because Animate() reuses the one
// already on the object, so Playing() can ask about any of them.
class PointerTest : public game::testing::PlayObjTest {
 protected:
  void SetUp() override {
    PlayObjTest::SetUp();
    obj = Make("cat");
    obj->onClick = [this] { ++clicks; };
    anim = Animate(obj, Event::CLICK);
    Animate(obj, Event::TOUCH_START);
    Animate(obj, Event::TOUCH_END);
    // Runs the object's first frame here, so start-up work is over before a test sends its events.
    Step();
  }
  bool Playing(Event key) const { return anim->HasPlayingSlot(key, true); }
  PlayObj* obj = nullptr;
  game::ScriptedAnimationController* anim = nullptr;
  int clicks = 0;
};

// The screen is 768 pixels high: a travel of up to 76 pixels is a tap.
TEST_F(PointerTest, ATapIsATravelOfAtMostATenthOfTheScreenHeight) {
  struct Case {
    std::vector<engine::Vector2> drags;
    bool tap;
  };
  const Case cases[] = {
      {{}, true},
      {{{40, 0}, {-20, 16}}, true},  // |40| + |-20| + |16| = 76
      {{{40, 0}, {-20, 17}}, false},
      {{{0, -77}}, false},
  };
  // The travel adds up |x| and |y| of each drag, not the straight distance, and the limit is 76.8.
  // The drags of (40, 0) and (-20, 17) give 77 and are no tap, although the pointer ends only
  // about 26 pixels from its start.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drags.size());
    clicks = 0;
    obj->OnPointerDown();
    if (!c.drags.empty()) obj->OnBeginDrag();
    for (auto d : c.drags) obj->OnDrag(d);
    obj->OnPointerUp();
    obj->OnPointerClick();
    EXPECT_EQ(clicks, c.tap ? 1 : 0);
    EXPECT_EQ(Playing(Event::CLICK), c.tap);
    // Without this a slot still playing from one case would make the next one look like a tap.
    anim->StopAnimationSlot(Event::CLICK);
  }
  // A new pointer down, or a begin drag, resets the travel.
  obj->OnDrag({500, 0});
  // The 500 pixels before it would rule out a click, so both clicks below count only because the
  // travel was reset. The last case above left the counter at 0.
  obj->OnPointerDown();
  obj->OnPointerClick();
  obj->OnDrag({500, 0});
  obj->OnBeginDrag();
  obj->OnPointerClick();
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, InputNotAllowedFiresNothingButDragStillCounts) {
  obj->clickSound.audioClip = Clip("click", 1);
  obj->sceneLink = "Map";
  auto* t = SceneObject::Create("camera")->AddComponent<game::Template>();
  // This flag is static and outlives the test, so it is cleared again at the end.
  game::GameManager::hasInstance = true;
  obj->EnableTouches(false);
  obj->OnPointerDown();
  obj->OnBeginDrag();
  obj->OnDrag({30, 50});
  obj->OnPointerClick();
  obj->OnPointerUp();
  // Disabled touches still add up the drag: 30 + 50 = 80.
  EXPECT_FLOAT_EQ(obj->touchDistance, 80);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(Playing(Event::TOUCH_START));
  EXPECT_FALSE(Playing(Event::CLICK));
  EXPECT_FALSE(Playing(Event::TOUCH_END));
  EXPECT_FALSE(obj->audioIsPlaying());
  EXPECT_EQ(t->goToScene, "");
  obj->EnableTouches(true);
  // The 80 pixels gathered above exceed the limit of 76.8 and would keep this click from counting
  // as a tap.
  obj->touchDistance = 0;
  obj->OnPointerClick();
  EXPECT_EQ(t->goToScene, "Map");  // the link starts the template's end sequence
  EXPECT_EQ(t->state, game::Template::STAT_TIMEOUT);
  EXPECT_EQ(clicks, 1);
  game::GameManager::hasInstance = false;
}

TEST_F(PointerTest, RealPointerHooksFireTheEvents) {
  PlayObj* btn = Make("btn_hit");  // the fixture's object moves while its slots play
  // Gives the touch something to hit. The object sits at the origin, straight ahead of the camera.
  btn->gameObject()->AddComponent<engine::BoxCollider2D>();
  int taps = 0;
  btn->onClick = [&] { ++taps; };
  Step();
  // A Step() follows each fed phase, so began, moved and ended are handled in separate frames.
  engine::Input::FeedTouch(0, engine::TouchPhase::Began, {512, 384});
  Step();
  EXPECT_TRUE(btn->isTouching);  // TOUCH_START
  engine::Input::FeedTouch(0, engine::TouchPhase::Moved, {532, 394});
  Step();
  // The move from (512, 384) to (532, 394) adds 20 + 10 = 30, well within a tap.
  EXPECT_FLOAT_EQ(btn->touchDistance, 30);
  engine::Input::FeedTouch(0, engine::TouchPhase::Ended, {532, 394});
  Step();
  EXPECT_FALSE(btn->isTouching);  // TOUCH_END
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(btn->audioIsPlaying());  // the default click
}

TEST_F(PointerTest, EventsPlayTheirParticleSlots) {
  auto* presets = obj->gameObject()->AddComponent<game::ParticlePresetController>();
  auto* fx = SceneObject::Create("fx")->AddComponent<game::ParticlesController>();
  // The kind matters: a one-shot kind bursts without setting isPlaying, so the checks below could
  // not tell that it was started.
  fx->type = game::CustomParticleTypes::Smoke;  // a stream
  fx->tParent = obj->transform();
  auto slot = std::make_shared<game::ParticleSlot>();
  slot->SetEventKey(Event::CLICK);
  slot->SetParticlesController(fx);
  presets->AddSlot(slot);
  // No slot has this key, so the event must leave the effect alone.
  obj->TriggerEvent(Event::WRONG);
  EXPECT_FALSE(fx->isPlaying);
  obj->TriggerEvent(Event::CLICK);
  EXPECT_TRUE(fx->isPlaying);
  EXPECT_TRUE(Playing(Event::CLICK));
  obj->StopParticle(Event::CLICK);
  EXPECT_FALSE(fx->isPlaying);
}

TEST_F(PointerTest, AClickPlaysTheClickSoundForcedElseTheTouchStartSound) {
  auto click = Clip("click", 1);
  auto touch = Clip("touch", 1);
  obj->touchStartSound.audioClip = touch;
  // Leaves a five-second clip playing, so the click below has something to interrupt.
  obj->PlaySound({Clip("long", 5), 1, false}, false);
  obj->OnPointerClick();  // forced over the playing one
  ASSERT_TRUE(obj->audioSource);
  EXPECT_EQ(obj->audioSource->clip, touch);
  // With a clip of its own the click sound takes precedence over the touch-start sound and brings
  // its volume along.
  obj->clickSound = {click, 0.5f, true};
  obj->OnPointerClick();
  EXPECT_EQ(obj->audioSource->clip, click);
  EXPECT_FLOAT_EQ(obj->audioSource->volume, 0.5f);
  EXPECT_TRUE(game::AudioPlayer::IsAudioPlaying());  // the end-check flag tracks it
  // Not forced: a playing source is left alone.
  obj->PlaySound({touch, 1, false}, false);
  EXPECT_EQ(obj->audioSource->clip, click);
  // One source serves all these sounds; changing the sound swaps its clip instead of adding
  // another source.
  EXPECT_EQ(obj->gameObject()->GetComponents<engine::AudioSource>().size(), 1u);
}

// The two names differ only in "btn_", which is enough to make one a button. The plain object
// keeps an empty clip.
TEST_F(PointerTest, AButtonWithoutAClickClipGetsTheDefaultClick) {
  PlayObj* btn = Make("btn_next");
  PlayObj* plain = Make("next");
  Step();
  EXPECT_TRUE(btn->isButton);
  EXPECT_FALSE(plain->isButton);
  ASSERT_NE(game::AudioPlayer::defaultSounds(), nullptr);
  EXPECT_EQ(btn->clickSound.audioClip, game::AudioPlayer::defaultSounds()->builderClick);
  EXPECT_EQ(plain->clickSound.audioClip, nullptr);
  btn->OnPointerClick();
  EXPECT_TRUE(btn->audioIsPlaying());
}

// Both animation slots run together from the first frame, but the object has one audio source, so
// its two sounds have to follow one another.
TEST_F(PointerTest, StartAndIdleSoundsAndEventsAtTheFirstFrame) {
  PlayObj* p = Make("dog");
  auto* c = Animate(p, Event::START);
  Animate(p, Event::IDLE);
  p->startSound.audioClip = Clip("start", 1);
  p->idleSound.audioClip = Clip("idle", 1);
  Step();
  EXPECT_TRUE(c->HasPlayingSlot(Event::START, true));
  EXPECT_TRUE(c->HasPlayingSlot(Event::IDLE, true));
  EXPECT_EQ(p->audioSource->clip, p->startSound.audioClip);  // idle waits for it
}

// The end is held back by a playing slot or a playing sound, whichever lasts longer. An inactive
// object counts as ended at once, even in mid-slot.
TEST_F(PointerTest, SoundsAndAnimationsEnded) {
  EXPECT_TRUE(obj->SoundAndAnimationsEnded());
  obj->TriggerEvent(Event::CLICK);
  EXPECT_FALSE(obj->SoundAndAnimationsEnded());
  EXPECT_LT(obj->AnimationSlotCompletedPercentage(Event::CLICK), 100);
  obj->gameObject()->SetActive(false);
  EXPECT_TRUE(obj->SoundAndAnimationsEnded());  // inactive, slots still playing
  obj->gameObject()->SetActive(true);
  StepSeconds(0.5f);  // the 0.2 s slot finished
  EXPECT_TRUE(obj->SoundAndAnimationsEnded());
  // A finished slot reports 100, and so does an object without any controller, as the bare one
  // below shows. Callers waiting for 100 therefore do not hang.
  EXPECT_EQ(obj->AnimationSlotCompletedPercentage(Event::CLICK), 100);
  // START, IDLE and INTERACTIVE slots do not hold the end.
  Animate(obj, Event::INTERACTIVE);
  obj->TriggerEvent(Event::INTERACTIVE);
  EXPECT_TRUE(obj->SoundAndAnimationsEnded());
  // No counted slot is playing now, so the sound alone holds the end.
  obj->PlaySound({Clip("s", 1), 1, false}, false);
  EXPECT_FALSE(obj->SoundAndAnimationsEnded());

  PlayObj* bare = Make("bare");
  EXPECT_EQ(bare->AnimationSlotCompletedPercentage(Event::CLICK), 100);
  EXPECT_FALSE(bare->hasAnimator());
  EXPECT_TRUE(bare->SoundAndAnimationsEnded());
}

TEST_F(PointerTest, ActionsChooseASkeletalClip) {
  auto data = std::make_shared<engine::SkeletonData>();
  data->animations = {{"idle", 1}, {"wave", 1}, {"jump", 1}};
  SceneObject* o = SceneObject::Create("fox");
  auto* sk = o->AddComponent<engine::SkeletonAnimation>();
  sk->skeleton_data = data;
  sk->animation_name = "idle";
  sk->Initialize(true);
  auto* p = o->AddComponent<PlayObj>();
  // Pairs an action name with the clip to play for it. An action without an entry leaves the
  // current clip running.
  p->skeletonAnimationsOnActionList = {{"click_ani", "wave"}, {"correct_ani", "jump"}};
  Step();
  EXPECT_EQ(sk->AnimationName(), "idle");  // no "appear_ani" or "idle_ani" entry
  p->TriggerEvent(Event::CLICK);
  EXPECT_EQ(sk->AnimationName(), "wave");
  // A mix of 0 makes the new clip replace the old one without blending.
  EXPECT_FLOAT_EQ(data->default_mix, 0);
  p->TriggerEvent(Event::TOUCH_START);  // names no action
  p->TriggerEvent(Event::CORRECT);
  EXPECT_EQ(sk->AnimationName(), "jump");
  p->PauseSkeletonAnimation(true);
  // Pausing works through the time scale, so the chosen clip stays set and resumes when the scale
  // returns to 1.
  EXPECT_FLOAT_EQ(sk->state()->time_scale, 0);
  p->PauseSkeletonAnimation(false);
  EXPECT_FLOAT_EQ(sk->state()->time_scale, 1);
}

// Replaces the positioning with a counter, so a test can see how often the lock is updated.
class CountingLock : public game::ToolLockBase {
 public:
  void UpdatePosition() override { ++updates; }
  int updates = 0;
};

TEST_F(PointerTest, TheLockFollowsEachFrame) {
  SceneObject* o = SceneObject::Create("crayon");
  auto* lock = o->AddComponent<CountingLock>();
  auto* p = o->AddComponent<PlayObj>();
  // The lock is found while the PlayObj is being added, before any frame runs, so here it has to
  // be on the object first.
  EXPECT_EQ(p->toolLock.get(), lock);
  Step(3);
  EXPECT_EQ(lock->updates, 3);
}

}  // namespace
