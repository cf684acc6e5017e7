// The runner, spawner and catch scenes: spawning, round ends, the figures and
// the road objects' copies, motion and exits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/skeleton_animation.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/activities/template26_player.h"
#include "game/activities/template26_road_object.h"
#include "game/activities/template37_road_object.h"
#include "game/activities/template50_player.h"
#include "game/activities/template50_road_object.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/animation/scripted_animation_kinds.h"
#include "game/particles/particle_preset_controller.h"
#include "game/templates/arcade_types.h"
#include "game/templates/template26.h"
#include "game/templates/template37.h"
#include "game/templates/template50.h"
#include "game/tests/activities/coin_fixture.h"

namespace game::testing {
namespace {

using engine::Vector3;
using Event = PlayObjEvent;

// Builds the JSON of one root object with a white sprite, a PlayObj and a component of the given
// type. The text ends in a comma because SceneJson puts it directly before the camera object.
// Whatever is passed as `more` lands inside the components array, so it has to start with a comma.
std::string Obj(const std::string& name, const std::string& type, const std::string& fields,
                const std::string& more = "") {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj"}, {"type": ")" +
         type + R"(", "fields": {)" + fields + "}}" + more + "]},";
}

// Fixture for the arcade scenes. Play writes a scene called Arcade with the wanted template on its
// camera, reloads the build list and enters the scene, so a test can call it several times with
// different content.
class ArcadeTest : public CoinTest {
 protected:
  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    CoinTest::RegisterExtraTypes(r);
    RegisterArcadeTypes(r);
  }
  // Play assembles its own scene list for each call, so nothing extra is needed here.
  std::vector<SceneSpec> ExtraScenes() override { return {}; }

  // Starts `type` on a scene of its own with `objects` and the template's
  // `fields`, on a 1024 x 768 screen (100 pixels per unit).
  void Play(const std::string& type, const std::string& fields, const std::string& objects) {
    std::vector<SceneSpec> scenes = DefaultScenes();
    SceneSpec s = CoinScene("Arcade", "");
    s.extra_objects += objects;
    s.next = "Play1";
    s.transition = false;
    // The arcade scene has to be the last entry, because SetUpScenes takes scenes.back() as the
    // one to rewrite.
    scenes.push_back(s);
    // A test may call Play in a loop; clearing the instance keeps the template of the previous
    // round from being taken for the new one.
    Template::activeInstance.reset();
    SetUpScenes(scenes, type, fields);
    // Set before StartIn, so the first frame of the scene already sees this size instead of the
    // small screen of the base fixture. The camera's half height of 3.84 makes 7.68 units cover
    // 768 pixels, which gives the 100 pixels per unit.
    engine::Screen::SetResolution(1024, 768);
    StartIn("Arcade");
  }

  // Rewrites the arcade scene's camera with the template and its fields.
  void SetUpScenes(const std::vector<SceneSpec>& scenes, const std::string& type,
                   const std::string& fields) {
    std::string json = SceneJson(scenes.back(), false);
    // This text must match the camera component written by SceneJson character for character. If
    // it differs, find returns npos and replace throws std::out_of_range.
    const std::string camera = R"({"type": "Camera", "fields": {"orthographicSize": 3.84}})";
    // The camera component is put back and the template added right after it. Extra fields are
    // joined with a comma only when there are any, so an empty string still gives valid JSON.
    json.replace(json.find(camera), camera.size(),
                 camera + R"(, {"type": ")" + type + R"(", "fields": {"sceneID": "Arcade",
                   "nextScene": "Play1", "transition": false)" +
                     (fields.empty() ? "" : ", " + fields) + "}}");
    std::string list = R"({"scenes": [)";
    // The build list names every scene again, with a comma before each name except the first.
    for (size_t i = 0; i < scenes.size(); ++i) list += (i ? ", \"" : "\"") + scenes[i].name + "\"";
    engine::files::WriteFileAtomic(root_ + "/scenes/Arcade.json", json, nullptr);
    engine::files::WriteFileAtomic(root_ + "/build.json", list + "]}", nullptr);
    // The list is read again because it was first loaded without the arcade scene. A failed
    // assertion only leaves this helper; Play still carries on.
    ASSERT_TRUE(engine::SceneManager::LoadBuildList(root_));
  }

  template <typename T>
  T* Tmpl() const {
    // Gives null when no template is active or the active one is of another type, so callers can
    // also use it to ask which kind of scene is running.
    return dynamic_cast<T*>(Template::activeInstance.get());
  }
  static Vector3 ScreenOf(Vector3 world) {
    return engine::Camera::main()->WorldToScreenPoint(world);
  }
};

// ---------------------------------------------------------------- spawning

TEST_F(ArcadeTest, RunnerGapsLieWithinSeventyToHundredThirtyPercentAndBothKindsAppear) {
  // The gaps and the choice of template are random; a fixed seed makes each run see the same
  // sequence.
  engine::Random::InitState(7);
  Play("Template26", R"("gameTime": 60, "addInterval": 2, "roadObjectsData": ["A", "B"])",
       Obj("A", "Template26RoadObject", R"("angle": 180, "speed": 0)") +
           Obj("B", "Template26RoadObject", R"("angle": 0, "speed": 0)"));
  Template26* t = Tmpl<Template26>();
  ASSERT_TRUE(t);
  std::vector<float> at;
  std::vector<std::string> kinds;
  float time = 0;
  // Copies already present are skipped: their spawn moment was not observed, so they cannot start
  // a measured gap.
  size_t seen = t->roadObjects.size();
  // At 60 steps a second this is 40 seconds of play, which stays within the game time of 60.
  for (int i = 0; i < 60 * 40; ++i) {
    Step();
    time += engine::testing::TestWorld::kDt;
    while (seen < t->roadObjects.size()) {
      at.push_back(time);
      Template26RoadObject* o = t->roadObjects[seen].get();
      // An entry may refer to an object that is gone; it is then recorded with an empty name so
      // that kinds stays in step with at.
      kinds.push_back(o ? o->gameObject()->name() : "");
      ++seen;
    }
  }
  // Even at the longest gap of 2.6 seconds, 40 seconds hold about 15 copies.
  ASSERT_GE(at.size(), 15u);
  float sum = 0;
  for (size_t i = 1; i < at.size(); ++i) {
    const float gap = at[i] - at[i - 1];
    // An interval of 2 gives gaps from 2 * 0.7 = 1.4 to 2 * 1.3 = 2.6 seconds. Spawns are only
    // noticed once per frame, so the slack of 0.02 is a little more than one frame of 1/60 second.
    EXPECT_GE(gap, 1.4f - 0.02f) << i;
    EXPECT_LE(gap, 2.6f + 0.02f) << i;
    sum += gap;
  }
  // The remainder carries: the mean gap stays near the interval.
  EXPECT_NEAR(sum / static_cast<float>(at.size() - 1), 2.0f, 0.25f);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "A"), kinds.end());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "B"), kinds.end());
}

TEST_F(ArcadeTest, SpawnerFirstCopyComesInTheFirstFrameOfPlayThenEverySevenToThirteenTenths) {
  engine::Random::InitState(3);
  Play("Template37", R"("gameTime": 30, "spawnInterval": 1, "roadObjectsData": ["A", "B", "C"])",
       Obj("A", "Template37RoadObject", R"("angle": 45)") +
           Obj("B", "Template37RoadObject", R"("angle": 45)") +
           Obj("C", "Template37RoadObject", R"("angle": 45)") +
           R"({"name": "btn_next", "components": [{"type": "PlayObj"}]},)");
  Template37* t = Tmpl<Template37>();
  ASSERT_TRUE(t);
  // Play has already run the first frame, and that one frame must have made exactly one copy.
  EXPECT_EQ(t->roadObjects.size(), 1u);
  // The next button is part of the scene but must not be found while the round is running.
  EXPECT_FALSE(engine::SceneObject::Find("btn_next"));
  // The first copy is entered at time 0, so unlike in the runner test the gap after it is measured
  // too.
  std::vector<float> at{0};
  std::vector<std::string> kinds{t->roadObjects[0]->gameObject()->name()};
  float time = 0;
  for (int i = 0; i < 60 * 20; ++i) {
    Step();
    time += engine::testing::TestWorld::kDt;
    // The size of at doubles as the index of the next unseen copy. Copies at 45 degrees stand
    // still and do not leave the screen, so the entries stay valid and can be read without a null
    // check.
    while (at.size() < t->roadObjects.size()) {
      at.push_back(time);
      kinds.push_back(t->roadObjects[at.size() - 1]->gameObject()->name());
    }
  }
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.7f - 0.02f) << i;
    EXPECT_LE(at[i] - at[i - 1], 1.3f + 0.02f) << i;
  }
  for (const char* k : {"A", "B", "C"})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << k;
}

// ---------------------------------------------------------------- round end

TEST_F(ArcadeTest, RoundEndsOnTimeOnlyOnceNoCopyIsLeftExceptInTheCatchScene) {
  // One round per case. The last field says whether the round is expected to be over after its
  // game time; in the cases without templates there is no copy at all and it simply has to end.
  struct Case {
    const char* type;
    std::string fields;
    std::string objects;
    bool endsWithCopyLeft;
  };
  const std::string next = R"({"name": "btn_next", "components": [{"type": "PlayObj"}]},)";
  // The catch scene needs a figure marked as main player, since its round does not start without
  // one.
  const std::string figure = R"({"name": "Figure", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj"}, {"type": "Template50Player", "fields": {"mainPlayer": true}}]},)";
  const std::string runner = R"({"name": "Runner", "transform": {"position": [-3, -2, 0]},
      "components": [{"type": "PlayObj"}, {"type": "Template26Player"}]},)";
  // The interval of 10 is far longer than the game time of 1, so at most the first copy exists.
  // With speed 0 or an angle of 45 that copy never leaves, which keeps the runner and spawner
  // rounds waiting.
  const std::vector<Case> cases = {
      {"Template26", R"("gameTime": 1, "addInterval": 10, "roadObjectsData": ["A"])",
       runner + Obj("A", "Template26RoadObject", R"("angle": 180, "speed": 0)"), false},
      {"Template37", R"("gameTime": 1, "spawnInterval": 10, "roadObjectsData": ["A"])",
       next + Obj("A", "Template37RoadObject", R"("angle": 45)"), false},
      {"Template50", R"("gameTime": 1, "spawnInterval": 10, "roadObjectsData": ["A"])",
       figure + Obj("A", "Template50RoadObject", R"("angle": 180, "speed": 0)"), true},
      // Without templates every round ends on time.
      {"Template26", R"("gameTime": 1, "addInterval": 1)", runner, true},
      {"Template37", R"("gameTime": 1, "spawnInterval": 1)", next, true},
      {"Template50", R"("gameTime": 1, "spawnInterval": 1)", figure, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.fields);
    Play(c.type, c.fields, c.objects);
    // A Ref turns false once its object is destroyed, so it can still be tested after the scene
    // has changed. A raw pointer could not.
    const engine::Ref<Template> t = Template::activeInstance;
    ASSERT_TRUE(t);
    // Half a second more than the game time, so an ending round has had time to finish.
    StepSeconds(1.5f);
    // An ended round has left for the next scene.
    const bool ended = !t || t->state != Template::STAT_ENABLED;
    EXPECT_EQ(ended, c.endsWithCopyLeft);
  }
}

// ---------------------------------------------------------------- runner figure

class RunnerFigureTest : public ArcadeTest {
 protected:
  // Starts a runner scene without road objects and returns its figure. The function returns a
  // value and so cannot use ASSERT; callers must check the pointer before using it.
  Template26Player* Figure(bool ground, bool rotation = true) {
    Play("Template26", R"("gameTime": 100)",
         std::string(R"({"name": "Runner", "transform": {"position": [-3, -2, 0]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj"}, {"type": "Template26Player", "fields": {"gravity": 10,
        "jumpSpeed": 10, "enableRotation": )") +
             (rotation ? "true" : "false") + R"(, "groundEnabled": )" +
             (ground ? "true" : "false") + "}}]},");
    auto* f = engine::SceneObject::FindObjectOfType<Template26Player>();
    EXPECT_TRUE(f);
    return f;
  }
  // Holds the key for one frame. The release is fed but not stepped, so the caller has to step
  // before the next tap, or the figure sees no new press.
  void Tap() {
    engine::Input::FeedKey(engine::KeyCode::Space, true);
    Step();
    engine::Input::FeedKey(engine::KeyCode::Space, false);
  }
};

TEST_F(RunnerFigureTest, JumpsTwiceWithAFloorEveryTapWithoutAndNotOnTheContinueTap) {
  struct Case {
    bool ground;
    bool afterContinue;
    int taps;
    int jumps;
  };
  // With a floor the third tap finds both jumps used up. Without one each of the four taps counts.
  // After a continue the first tap is swallowed, so one tap gives no jump and two give one.
  const std::vector<Case> cases = {
      {true, false, 3, 2}, {false, false, 4, 4}, {true, true, 1, 0}, {true, true, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "ground " << c.ground << " continue " << c.afterContinue << " taps " << c.taps);
    Template26Player* f = Figure(c.ground);
    ASSERT_TRUE(f);
    if (c.afterContinue) {
      // Switching movement off and on again puts the figure in the state it has after a pause and
      // a continue.
      f->DisableMovement(true);
      f->DisableMovement(false);
    }
    int jumps = 0;
    for (int i = 0; i < c.taps; ++i) {
      // The speed before the tap is needed because a refused tap leaves the figure with the speed
      // it already had; only a rise counts as a jump.
      const float before = f->speed.y;
      Tap();
      // A jump sets the speed to the jump speed, less one frame of fall at most.
      if (f->speed.y > before + 0.05f && f->speed.y > f->initialGravity * 0.8f) ++jumps;
      // These frames let the release be seen, yet are few enough that the figure is still in the
      // air at the next tap. Landing would reset the jump count and allow a third jump.
      Step(6);
    }
    EXPECT_EQ(jumps, c.jumps);
    // The swallowed continue tap does not count as the start of control either, so that case needs
    // a second tap.
    EXPECT_EQ(f->controlStarted, c.taps > (c.afterContinue ? 1 : 0));
  }
}

TEST_F(RunnerFigureTest, TiltsWithinFiveDegreesInTheAirAndStandsStraightOnLanding) {
  Template26Player* f = Figure(true);
  ASSERT_TRUE(f);
  const float floor = f->minY;
  Tap();
  float maxTilt = 0;
  bool left = false;
  for (int i = 0; i < 600; ++i) {
    Step();
    const float z = f->playObj->rotation2D();
    // The remainder brings the difference into the range from -180 to 180 degrees. A rotation of
    // 359 against an angle of 0 gives 1 degree of tilt, not 359.
    const float tilt = std::fabs(std::remainder(z - f->playerAngle, 360.0f));
    maxTilt = std::max(maxTilt, tilt);
    // Landing is only looked for once the figure has clearly left the floor; otherwise a zero jump
    // count at the very start would end the loop.
    if (f->pos.y > floor + 0.1f) left = true;
    if (left && f->jumpCount == 0) break;
  }
  EXPECT_TRUE(left);
  // Without this lower bound a figure that never tilts would pass the limit of five degrees as
  // well.
  EXPECT_GT(maxTilt, 0.5f);
  EXPECT_LE(maxTilt, 5.0f + 1e-3f);
  EXPECT_EQ(f->jumpCount, 0);
  // Landing must restore the floor height and the angle exactly, not leave a small rest from the
  // last frame in the air.
  EXPECT_FLOAT_EQ(f->pos.y, floor);
  EXPECT_FLOAT_EQ(f->playObj->rotation2D(), f->playerAngle);
}

TEST_F(ArcadeTest, RunnerPauseStopsCopiesStripsAndFigureAndTheContinueTapIsNoJump) {
  // The text closes the object it is placed in, so it serves both the pause button and the nested
  // continue button.
  const std::string button = R"("components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj"}, {"type": "CircleCollider2D"}]})";
  // The add interval equals the game time, so the one copy made at the start is the only one to
  // follow.
  Play("Template26", R"("gameTime": 100, "addInterval": 100, "roadObjectsData": ["A"])",
       Obj("A", "Template26RoadObject", R"("angle": 180, "speed": 30)") +
           R"({"name": "Runner", "transform": {"position": [-3, -2, 0]}, "components": [
             {"type": "PlayObj"}, {"type": "Template26Player", "fields": {"gravity": 10,
               "groundEnabled": true}}]},
           {"name": "btn_pause", "transform": {"position": [4, 3, 0]}, )" +
           button + R"(,
           {"name": "game_paused", "children": [{"name": "btn_continue", )" +
           button + "]},");
  Template26* t = Tmpl<Template26>();
  ASSERT_TRUE(t && !t->roadObjects.empty());
  Template26RoadObject* copy = t->roadObjects[0].get();
  // Press and release each get a frame of their own, so the code under test sees both edges of the
  // tap.
  auto tap = [this](Vector3 world) {
    const Vector3 s = ScreenOf(world);
    engine::Input::FeedMouseButton(0, true, {s.x, s.y});
    Step();
    engine::Input::FeedMouseButton(0, false, {s.x, s.y});
    Step();
  };
  t->OnPauseButtonClick();
  Step();
  ASSERT_EQ(t->state, Template::STAT_PAUSED);
  EXPECT_TRUE(copy->paused);
  // While paused the copy may not move at all, so its position is compared for exact equality
  // after 30 frames.
  const float x = copy->playObj->position().x;
  Step(30);
  EXPECT_EQ(copy->playObj->position().x, x);
  auto* figure = engine::SceneObject::FindObjectOfType<Template26Player>();
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->state, Template26Player::STAT_DISABLED);
  // The continue button's own tap: its release is seen by the figure too.
  t->OnContinueButtonClick();
  // The tap goes to the middle of the world, away from the buttons. It completes the continue, and
  // the figure, enabled again, must not jump on it.
  tap({0, 0, 0});
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  EXPECT_FALSE(copy->paused);
  EXPECT_EQ(figure->state, Template26Player::STAT_ENABLED);
  // The continue tap was taken as no jump.
  EXPECT_FALSE(figure->skipJump);
  EXPECT_EQ(figure->jumpCount, 0);
  Step(10);
  // The copy moves left at 180 degrees, so a smaller x shows that it is moving again.
  EXPECT_LT(copy->playObj->position().x, x);
}

// ---------------------------------------------------------------- copies

class CopyTest : public ArcadeTest {};

TEST_F(CopyTest, ACopySharesSoundsSettingsSpriteParticleSlotsAndCopiesTheFirstChild) {
  Play("Template26", R"("gameTime": 100)",
       R"({"name": "Runner", "components": [{"type": "PlayObj"}, {"type": "Template26Player"}]},)");
  engine::SceneObject* o = engine::SceneObject::Create("Tmpl");
  o->transform()->SetPosition({1, 2, 0.5f});
  o->transform()->SetLocalScale({2, 3, 1});
  auto* sr = o->AddComponent<engine::SpriteRenderer>();
  // The sprite is borrowed from the coin object that the scene already contains, so no further
  // asset has to be written.
  sr->sprite =
      engine::SceneObject::Find("Coin System")->GetComponent<engine::SpriteRenderer>()->sprite;
  ASSERT_TRUE(sr->sprite);
  auto* c = o->AddComponent<ScriptedAnimationController>();
  // Two animations under different events show that the whole slot list is copied, not just one
  // entry.
  for (const char* kw : {"_pulsate", "fade"}) {
    std::shared_ptr<ScriptedAnimation> a = ScriptedAnimationKinds::CreateByKeyword(kw);
    ASSERT_TRUE(a) << kw;
    a->settings()->SetKeyword(kw);
    c->SetAnimation(std::string(kw) == "fade" ? Event::END : Event::IDLE, a);
  }
  auto* pc = o->AddComponent<ParticlePresetController>();
  // The slot has no effect controller. Only the identity of the record matters here, and it is
  // compared by pointer further down.
  auto slot = std::make_shared<ParticleSlot>();
  slot->SetEventKey(Event::CORRECT);
  pc->AddSlot(slot);
  engine::SceneObject* child = engine::SceneObject::Create("anchor", o->transform());
  child->transform()->SetLocalPosition({0.25f, -0.5f, 0});
  auto* p = o->AddComponent<PlayObj>();
  // The two sounds get different fields changed, so a copy that mixes them up or falls back to
  // defaults is noticed.
  p->endSound.audioVoulme = 0.3f;
  p->clickSound.soundEndCheck = true;
  auto* r = o->AddComponent<Template26RoadObject>();
  r->angle = 90;
  r->speed = 250;
  r->coinsValue = 4;
  r->hitSound.audioVoulme = 0.7f;

  Template26RoadObject* copy = r->DuplicateRoadObject();
  engine::SceneObject* co = copy->gameObject();
  // The flag separates a template from a running copy; a copy that kept it would count as a
  // template itself.
  EXPECT_FALSE(copy->isRoadObjectData);
  EXPECT_EQ(copy->angle, 90);
  EXPECT_EQ(copy->speed, 250);
  EXPECT_EQ(copy->coinsValue, 4);
  EXPECT_FLOAT_EQ(copy->hitSound.audioVoulme, 0.7f);
  EXPECT_EQ(co->transform()->position(), (Vector3{1, 2, 0.5f}));
  EXPECT_EQ(co->transform()->localScale(), (Vector3{2, 3, 1}));
  // This test adds no collider to the template, yet the copy must have one so that it can be hit.
  EXPECT_TRUE(co->GetComponent<engine::PolygonCollider2D>());
  auto* cp = co->GetComponent<PlayObj>();
  ASSERT_TRUE(cp);
  EXPECT_FLOAT_EQ(cp->endSound.audioVoulme, 0.3f);
  EXPECT_TRUE(cp->clickSound.soundEndCheck);
  auto* csr = co->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(csr);
  EXPECT_EQ(csr->sprite, sr->sprite);
  auto* cc = co->GetComponent<ScriptedAnimationController>();
  ASSERT_TRUE(cc);
  ASSERT_EQ(cc->animationsSlots().size(), c->animationsSlots().size());
  for (size_t i = 0; i < cc->animationsSlots().size(); ++i) {
    // The settings are one shared object, so a change to them reaches the template and its copies.
    // The animation objects differ, because each one keeps its own playing progress.
    EXPECT_EQ(cc->animationsSlots()[i].animation()->settings(),
              c->animationsSlots()[i].animation()->settings());
    EXPECT_NE(cc->animationsSlots()[i].animation(), c->animationsSlots()[i].animation());
  }
  auto* cpc = co->GetComponent<ParticlePresetController>();
  ASSERT_TRUE(cpc && cpc->GetSlotsList());
  EXPECT_EQ(cpc->GetSlot(Event::CORRECT), slot);
  ASSERT_EQ(co->transform()->childCount(), 1);
  EXPECT_EQ(co->transform()->GetChild(0)->gameObject()->name(), "anchor");
  EXPECT_EQ(co->transform()->GetChild(0)->localPosition(), (Vector3{0.25f, -0.5f, 0}));
}

TEST_F(CopyTest, ASkeletalTemplateGivesALoopingSkeletonOnItsClipAndNoChildWithoutParticles) {
  Play("Template26", R"("gameTime": 100)",
       R"({"name": "Runner", "components": [{"type": "PlayObj"}, {"type": "Template26Player"}]},)");
  auto data = std::make_shared<engine::SkeletonData>();
  // The second clip is the one selected below, so a copy that merely starts the first clip would
  // fail.
  data->animations = {{"idle", 1}, {"run", 0.5f}};
  engine::SceneObject* o = engine::SceneObject::Create("Tmpl");
  // The template has no particle controller, so this child must not be carried over. In the test
  // above, which has one, the child is copied.
  engine::SceneObject::Create("stray", o->transform());
  auto* s = o->AddComponent<engine::SkeletonAnimation>();
  s->skeleton_data = data;
  s->Initialize(true);
  s->SetAnimationName("run");
  o->AddComponent<PlayObj>();
  for (auto* copy :
       {o->AddComponent<Template50RoadObject>()->DuplicateRoadObject()->gameObject()}) {
    auto* cs = copy->GetComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(cs);
    EXPECT_EQ(cs->skeleton_data, data);
    // Looping is not set on the template here; the copy has to switch it on by itself.
    EXPECT_TRUE(cs->loop);
    EXPECT_EQ(cs->AnimationName(), "run");
    EXPECT_FALSE(copy->GetComponent<engine::SpriteRenderer>());
    EXPECT_EQ(copy->transform()->childCount(), 0);
  }
}

TEST_F(CopyTest, TouchedCopiesPayTheirTemplatesCoinsExactlyOnce) {
  // One scene holds all three kinds of template. Only the runner template is active, so it makes
  // the first copy and the other two are duplicated by hand below.
  Play("Template26", R"("gameTime": 100, "addInterval": 100, "roadObjectsData": ["A"])",
       Obj("A", "Template26RoadObject", R"("angle": 180, "speed": 0, "coinsValue": 5)") +
           Obj("C", "Template50RoadObject", R"("angle": 180, "speed": 0, "coinsValue": 7)") +
           Obj("S", "Template37RoadObject", R"("angle": 45, "coinsValue": 9)") +
           R"({"name": "Runner", "components": [{"type": "PlayObj"},
             {"type": "Template26Player"}, {"type": "Template50Player"}]},)");
  Template26* t = Tmpl<Template26>();
  ASSERT_TRUE(t && !t->roadObjects.empty());
  auto* runner = engine::SceneObject::FindObjectOfType<Template26Player>();
  auto* catcher = engine::SceneObject::FindObjectOfType<Template50Player>();
  ASSERT_TRUE(runner && catcher);
  // The templates are hidden.
  auto* c50 = engine::SceneObject::FindObjectOfType<Template50RoadObject>(true);
  // The argument makes the search include inactive objects, without which the hidden templates
  // would not be found.
  auto* c37 = engine::SceneObject::FindObjectOfType<Template37RoadObject>(true);
  ASSERT_TRUE(c50 && c37);
  Template50RoadObject* catchCopy = c50->DuplicateRoadObject();
  Template37RoadObject* tapCopy = c37->DuplicateRoadObject();
  // The new copies get a frame to start before they are touched.
  Step();
  // Calls the collision handler directly with just the collider filled in, so the result does not
  // depend on the physics step or on where the objects stand.
  auto hit = [](engine::Component* by, engine::Component* obj) {
    engine::Collision2D c;
    c.collider = obj->GetComponent<engine::Collider2D>();
    by->OnCollisionEnter2D(c);
  };
  Template26RoadObject* copy = t->roadObjects[0].get();
  // Each copy is touched twice. The second touch must find it already leaving and pay nothing.
  for (int i = 0; i < 2; ++i) {
    hit(runner, copy);
    hit(catcher, catchCopy);
    tapCopy->OnMouseUpAsButton();
  }
  EXPECT_EQ(copy->state, Template26RoadObject::STAT_DISAPPEARING);
  EXPECT_EQ(catchCopy->state, Template50RoadObject::GameState::FADE_OUT);
  EXPECT_TRUE(tapCopy->destroyed);
  // The coins add up to 5 + 7 + 9 = 21. Paying for the second touches too would give 42.
  EXPECT_TRUE(StepUntilBalance("21"));
  // The balance does not change at once, so another second is run to catch a late second payment.
  StepSeconds(1);
  EXPECT_EQ(Balance(), "21");
}

// ---------------------------------------------------------------- motion and exit

TEST_F(ArcadeTest, CopiesStartBeyondTheirEdgeAndAreRemovedAfterCrossing) {
  struct Case {
    const char* kind;
    int angle;
    // The unit depends on kind and direction: 3 units a second take a speed of 30 when a runner
    // object moves sideways but 300 when it moves up or down. Catch objects use 30 for both.
    int speed;
    Vector3 startScreen;  // the axis of motion only; NAN for the lane axis
    // The times are distance over speed. Moving left, the copy starts 5.12 + 1.1 units right of
    // the centre and goes on to 11.5 left of it: 17.72 / 3 is about 5.9 seconds, with 0.1 allowed
    // either way.
    float minSeconds;     // removed no earlier than this
    float maxSeconds;
  };
  // The white sprite is 100 px at scale 1. Screen 1024 x 768.
  const std::vector<Case> cases = {
      // Left at 3 u/s from 1024 + 110 px; removed past x = -(10 + 1.5) world units.
      {"Template26RoadObject",
       180,
       30,
       {1134, NAN, 0},
       (5.12f + 1.1f + 11.5f) / 3 - 0.1f,
       (5.12f + 1.1f + 11.5f) / 3 + 0.1f},
      // Right from a screen width out: -1024 - 110 px.
      {"Template26RoadObject",
       0,
       30,
       {-1134, NAN, 0},
       (10.24f + 1.1f + 5.12f + 11.5f) / 3 - 0.1f,
       (10.24f + 1.1f + 5.12f + 11.5f) / 3 + 0.1f},
      // Up at 3 u/s from -120 px, removed above 768 + 130 px.
      {"Template26RoadObject",
       90,
       300,
       {NAN, -120, 0},
       (1.2f + 7.68f + 1.3f) / 3 - 0.1f,
       (1.2f + 7.68f + 1.3f) / 3 + 0.1f},
      // Down from 768 + 120 px, removed below -130 px.
      {"Template26RoadObject",
       270,
       300,
       {NAN, 888, 0},
       (1.2f + 7.68f + 1.3f) / 3 - 0.1f,
       (1.2f + 7.68f + 1.3f) / 3 + 0.1f},
      {"Template50RoadObject",
       90,
       30,
       {NAN, -120, 0},
       (1.2f + 7.68f + 1.3f) / 3 - 0.1f,
       (1.2f + 7.68f + 1.3f) / 3 + 0.1f},
      {"Template50RoadObject",
       270,
       30,
       {NAN, 888, 0},
       (1.2f + 7.68f + 1.3f) / 3 - 0.1f,
       (1.2f + 7.68f + 1.3f) / 3 + 0.1f},
      {"Template50RoadObject",
       180,
       30,
       {1134, NAN, 0},
       (5.12f + 1.1f + 11.5f) / 3 - 0.1f,
       (5.12f + 1.1f + 11.5f) / 3 + 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " angle " << c.angle << " speed " << c.speed);
    const bool runner = std::string(c.kind) == "Template26RoadObject";
    // One copy: the runner's round waits for it, the catch round must outlast it.
    const std::string list =
        std::string(R"("roadObjectsData": ["A"], "gameTime": )") + (runner ? "0.05" : "100");
    Play(runner ? "Template26" : "Template50",
         runner ? R"("addInterval": 100, )" + list : R"("spawnInterval": 100, )" + list,
         Obj("A", c.kind,
             std::string(R"("angle": )")
                 .append(std::to_string(c.angle))
                 .append(R"(, "speed": )")
                 .append(std::to_string(c.speed))) +
             R"({"name": "Fig", "components": [{"type": "PlayObj"},
               {"type": "Template26Player"}, {"type": "Template50Player", "fields": {"mainPlayer": true}}]},)");
    if (!runner) Step();  // the figure starts the catch round
    engine::Component* copy = nullptr;
    // The first copy may take a few frames to appear, so up to three are tried in whichever
    // template is active.
    for (int i = 0; i < 3 && !copy; ++i) {
      if (auto* t = Tmpl<Template26>(); t && !t->roadObjects.empty())
        copy = t->roadObjects[0].get();
      if (auto* t = Tmpl<Template50>(); t && !t->roadObjects.empty())
        copy = t->roadObjects[0].get();
      if (!copy) Step();
    }
    ASSERT_TRUE(copy);
    // The copy is destroyed when it leaves, so the raw pointer cannot be used to notice that. The
    // Ref turns false instead.
    const engine::Ref<engine::Component> ref(copy);
    Step();
    auto* p = copy->GetComponent<PlayObj>();
    const Vector3 s = ScreenOf(p->position());
    // NAN marks the axis across the motion, whose value depends on the lane and is not checked. At
    // 3 units a second a copy moves 5 pixels per frame, so the tolerance of 12 covers about two
    // frames.
    if (!std::isnan(c.startScreen.x)) {
      EXPECT_NEAR(s.x, c.startScreen.x, 12) << "x";
    }
    if (!std::isnan(c.startScreen.y)) {
      EXPECT_NEAR(s.y, c.startScreen.y, 12) << "y";
    }
    // Starts at one frame to count the step made before the position was read.
    float seconds = engine::testing::TestWorld::kDt;
    // The cap keeps a copy that never leaves from hanging the test; the upper limit below then
    // fails.
    while (ref && seconds < 30) {
      Step();
      seconds += engine::testing::TestWorld::kDt;
    }
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
  }
}

// ---------------------------------------------------------------- spawner objects

TEST_F(ArcadeTest, SpawnerObjectsCountAsOutsideOnlyBeyondTheEdgeTheyMoveTowardsUnlessTapped) {
  Play("Template37", R"("gameTime": 100, "spawnInterval": 100)",
       R"({"name": "btn_next", "components": [{"type": "PlayObj"}]},)");
  engine::SceneObject* o = engine::SceneObject::Create("o");
  auto* p = o->AddComponent<PlayObj>();
  auto* r = o->AddComponent<Template37RoadObject>();
  // Without this the object would count as a template instead of a running copy.
  r->isRoadObjectData = false;
  r->screenThreshold = {50, 50};
  Step();
  struct Case {
    int angle;
    bool clicked;
    Vector3 screen;
    bool outside;
  };
  // With a threshold of 50 the limits are -50 and 1074 across, and -50 and 818 in height. Untapped
  // objects are tested against one edge: left for 180, right for 0, top for 270 and bottom for 90.
  // Up and down are thus the reverse of the runner and catch objects. At 45 degrees no edge
  // counts, and after a tap every edge does.
  const std::vector<Case> cases = {
      {180, false, {-51, 300, 0}, true},   {180, false, {-49, 300, 0}, false},
      {180, false, {1100, 300, 0}, false}, {0, false, {1075, 300, 0}, true},
      {0, false, {-100, 300, 0}, false},   {270, false, {500, 819, 0}, true},
      {270, false, {500, -80, 0}, false},  {90, false, {500, -51, 0}, true},
      {90, false, {500, 900, 0}, false},   {45, false, {-500, -500, 0}, false},
      {45, true, {-51, 300, 0}, true},     {180, true, {1075, 300, 0}, true},
      {0, true, {500, 819, 0}, true},      {90, true, {500, 300, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " clicked " << c.clicked << " at "
                                      << c.screen.x << "," << c.screen.y);
    r->angle = c.angle;
    r->clicked = c.clicked;
    // The case is given in pixels and converted through the camera, so the limits can be read
    // directly against the screen size.
    p->SetPosition(engine::Camera::main()->ScreenToWorldPoint(c.screen));
    EXPECT_EQ(r->IsOutsideScreen(), c.outside);
  }
}

TEST_F(ArcadeTest, SpawnerCopiesMoveByAngleAndATappedOneWithAnAnimationLeavesBeforeRemoval) {
  Play("Template37", R"("gameTime": 100, "spawnInterval": 100)",
       R"({"name": "btn_next", "components": [{"type": "PlayObj"}]},)");
  Template37* t = Tmpl<Template37>();
  ASSERT_TRUE(t);
  // Makes a template object. When animated, it gets an END animation that plays once and slowly
  // enough to be still running a second after the tap.
  auto make = [](int angle, float speed, bool animated) {
    engine::SceneObject* o = engine::SceneObject::Create("T");
    o->AddComponent<engine::SpriteRenderer>();
    if (animated) {
      auto* c = o->AddComponent<ScriptedAnimationController>();
      auto a = ScriptedAnimationKinds::CreateByKeyword("fade");
      a->settings()->m_speed = 0.5f;
      a->settings()->m_repeat = 1;
      c->SetAnimation(Event::END, std::shared_ptr<ScriptedAnimation>(std::move(a)));
    }
    o->AddComponent<PlayObj>();
    auto* r = o->AddComponent<Template37RoadObject>();
    r->angle = angle;
    r->speed = speed;
    return r;
  };
  Template37RoadObject* still = make(45, 20, false);
  Template37RoadObject* right = make(0, 20, false);
  Template37RoadObject* animated = make(180, 20, true);
  Step();
  Template37RoadObject* a = still->DuplicateRoadObject();
  Template37RoadObject* b = right->DuplicateRoadObject();
  Template37RoadObject* c = animated->DuplicateRoadObject();
  // The scene has no templates of its own, so the list is filled by hand; the round then handles
  // these copies as if it had spawned them.
  t->roadObjects = {a, b, c};
  Step();
  const Vector3 a0 = a->playObj->position(), b0 = b->playObj->position(),
                c0 = c->playObj->position();
  StepSeconds(1);
  EXPECT_EQ(a->playObj->position(), a0);
  // A speed of 20 is 2 units a second. After one second the copy at 0 degrees is 2 units further
  // right and the one at 180 degrees 2 units further left.
  EXPECT_NEAR(b->playObj->position().x - b0.x, 2.0f, 0.05f);
  EXPECT_NEAR(c->playObj->position().x - c0.x, -2.0f, 0.05f);
  // Pause does not stop them.
  t->OnPauseButtonClick();
  StepSeconds(0.5f);
  // Half a second more at 2 units a second brings the total from 2 to 3, although the template is
  // paused.
  EXPECT_NEAR(b->playObj->position().x - b0.x, 3.0f, 0.05f);
  t->OnContinueButtonClick();

  // Taken before the taps, because both objects are destroyed later and the raw pointers must not
  // be read after that.
  const engine::Ref<Template37RoadObject> ra(a), rc(c);
  a->OnMouseUpAsButton();
  c->OnMouseUpAsButton();
  Step(2);
  EXPECT_FALSE(ra);  // without an animation: gone at the next update
  ASSERT_TRUE(rc);
  const float x = c->playObj->position().x;
  StepSeconds(1);
  ASSERT_TRUE(rc);
  // A full second would cover 2 units; 1.5 leaves room while still ruling out a copy that stopped
  // at the tap.
  EXPECT_LT(c->playObj->position().x, x - 1.5f);  // still moving while its END plays
  // Waits up to ten seconds and stops as soon as the copy is gone.
  for (int i = 0; i < 60 * 10 && rc; ++i) Step();
  EXPECT_FALSE(rc);
}

// ---------------------------------------------------------------- catch

// A looping pose half a unit to the right.
class OffsetPose : public ScriptedAnimation {
 public:
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<OffsetPose>(); }
  // The time is ignored and the same offset is set on each frame, so the pose is constant and easy
  // to calculate with.
  void PlayCurrentFrame(float) override { m_progress.SetPosition({0.5f, 0, 0}); }
};

class CatchTest : public ArcadeTest {
 protected:
  // Starts a catch scene with one figure. The defaults make it the main player under
  // touch-and-hold control, in a round long enough not to end during a test.
  void SetUpCatch(const std::string& figureFields = R"("movementSpeed": 5,
        "touchAndHoldControl": true, "mainPlayer": true)",
                  const std::string& templateFields = R"("gameTime": 100, "spawnInterval": 100)") {
    Play("Template50", templateFields,
         R"({"name": "Figure", "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj"}, {"type": "Template50Player", "fields": {)" +
             figureFields + "}}]},");
    figure = engine::SceneObject::FindObjectOfType<Template50Player>();
    // A failure here only leaves this helper, so the test body still runs on with a null figure.
    ASSERT_TRUE(figure);
  }
  Vector3 Screen(Vector3 world) const { return ScreenOf(world); }
  Template50Player* figure = nullptr;
};

TEST_F(CatchTest, TheFigureFollowsTheHeldFingerAtThirtyUnitsASecondAndLandsOnIt) {
  SetUpCatch();
  Step();
  ASSERT_EQ(Tmpl<Template50>()->state, Template::STAT_ENABLED);
  const Vector3 start = figure->playObj->position();
  const Vector3 target = start + Vector3{3, 0, 0};
  const Vector3 s = Screen(target);
  engine::Input::FeedMouseButton(0, true, {s.x, s.y});
  Step(3);
  // Three frames at 30 u/s.
  EXPECT_NEAR(figure->playObj->position().x - start.x, 1.5f, 0.02f);
  // The remaining 1.5 units need three more frames; the others show that the figure stays on the
  // target and does not overshoot.
  Step(10);
  EXPECT_NEAR(figure->playObj->position().x, target.x, 1e-4f);
  EXPECT_NEAR(figure->playObj->position().y, target.y, 1e-4f);
  // Far beyond the right edge: held at the edge minus half its width.
  const float right = engine::Camera::main()->ViewportToWorldPoint({1, 0, 0}).x;
  // The finger stays down and only moves, to a point far outside the 1024 pixel screen.
  engine::Input::FeedMouseMove({2000, s.y});
  Step(30);
  // The sprite is 100 pixels or one unit wide, so half its width is 0.5. With the screen edge at
  // 5.12 the figure stops at 4.62.
  EXPECT_NEAR(figure->playObj->position().x, right - 0.5f, 1e-4f);
  engine::Input::FeedMouseButton(0, false, {2000, s.y});
}

TEST_F(CatchTest, AnAnimationOffsetHoldsTheFigureThatMuchFurtherIn) {
  SetUpCatch();
  Step();
  auto* c = figure->gameObject()->AddComponent<ScriptedAnimationController>();
  // The controller is added after the scene has started, so it is also handed to the figure
  // directly.
  figure->animationsController = c;
  auto offset = std::make_shared<OffsetPose>();
  // A repeat count of 0 makes the pose loop, so the offset lasts through all the frames below.
  offset->settings()->m_repeat = 0;
  c->SetAnimation(Event::IDLE, offset);
  figure->playObj->PlaySlotAnimation(Event::IDLE);
  const float right = engine::Camera::main()->ViewportToWorldPoint({1, 0, 0}).x;
  engine::Input::FeedMouseButton(0, true, {2000, 384});
  Step(60);
  engine::Input::FeedMouseButton(0, false, {2000, 384});
  // Half the width and the animation offset both count: 5.12 - 0.5 - 0.5 = 4.12.
  EXPECT_NEAR(figure->playObj->position().x, right - 0.5f - 0.5f, 1e-4f);
}

TEST_F(CatchTest, LanesLieAtATenthAndAboveOfTheScreen) {
  SetUpCatch();
  // Not attached to any scene object; the lane calculation needs only the direction flag and the
  // screen size.
  Template50RoadObject r;
  r.horizontal = true;
  // The lanes are 204.8 pixels apart and the first lies half a spacing in: 0.5, 1.5 and 2.5 times
  // 204.8 give 102.4, 307.2 and 512.
  EXPECT_NEAR(r.GetLinePos(0), 102.4f, 1e-3f);
  EXPECT_NEAR(r.GetLinePos(1), 307.2f, 1e-3f);
  EXPECT_NEAR(r.GetLinePos(2), 512.0f, 1e-3f);
  r.horizontal = false;
  // Here three lanes share 1024 - 25.6 pixels, 332.8 each, so the middle of the second one is at
  // 499.2.
  EXPECT_NEAR(r.GetLinePos(1), (1024 - 25.6f) / 3 * 1.5f, 1e-3f);
}

TEST_F(CatchTest, ASecondFigureNeverMovesNorStartsTheRound) {
  // The same control as in the other tests but without the main player flag, so that flag alone
  // makes the difference.
  SetUpCatch(R"("movementSpeed": 5, "touchAndHoldControl": true)");
  const Vector3 start = figure->playObj->position();
  engine::Input::FeedMouseButton(0, true, {900, 700});
  Step(60);
  engine::Input::FeedMouseButton(0, false, {900, 700});
  EXPECT_EQ(figure->playObj->position(), start);
  EXPECT_EQ(figure->state, Template50Player::GameState::START_ANIMATION);
  // With no main player to start it, the round stays in its start animation even after a second of
  // holding.
  EXPECT_EQ(Tmpl<Template50>()->state, Template50::STAT_PLAYING_START_ANIMATION);
}

TEST_F(CatchTest, LosingTheLastLifeReloadsTheScene) {
  // The lives field lists the icons, and its length limits how many lives can be held. Naming the
  // same object twice is enough for a limit of two.
  SetUpCatch(R"("mainPlayer": true)", R"("gameTime": 100, "spawnInterval": 100,
      "lives": ["Figure", "Figure"])");
  Template50* t = Tmpl<Template50>();
  t->AddLives();
  t->AddLives();
  t->AddLives();  // only two icons
  EXPECT_EQ(t->livesLeft, 2);
  t->DecrementLives();
  EXPECT_EQ(t->livesLeft, 1);
  Step();
  // One life is left, so the same template must still be running after a frame.
  EXPECT_EQ(Tmpl<Template50>(), t);
  // The pointer t cannot tell whether the scene was reloaded; the Ref turns false when the old
  // template is destroyed.
  const engine::Ref<Template50> old(t);
  t->DecrementLives();
  Step(2);
  EXPECT_EQ(Active(), "Arcade");
  EXPECT_FALSE(old);
  ASSERT_TRUE(Tmpl<Template50>());
  // A fresh template starts without lives; they come only from calls to AddLives, and nothing
  // carries over from the old round.
  EXPECT_EQ(Tmpl<Template50>()->livesLeft, 0);
}

}  // namespace
}  // namespace game::testing
