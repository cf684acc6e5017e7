// The template's state machine, its buttons, the end-of-scene wait, the skip
// path and the check of scene files that carry a template.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/circle_collider2d.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_template.h"
#include "game/templates/smart_object_generator_template45.h"
#include "game/particles/particle_shake_screen.h"
#include "game/tests/support/flow_fixture.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using engine::SceneObject;
using game::GameManager;
using game::PlayObj;
using game::Template;
using Mode = game::SceneFadeOverlay::Mode;

class TemplateTest : public game::testing::FlowTest {
 protected:
  // Null while no template is active, so tests take it after their scene has loaded.
  Template* Active() const { return Template::activeInstance.get(); }
};

// Next does not leave at once: it starts the end sequence, the state stays at timeout while the
// end sound plays, and the following scene is asked for on completion.
TEST_F(TemplateTest, TheEndSequenceWaitsForSoundsThenAsksForTheNextScene) {
  StartIn("Play1");
  Template* t = Active();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  EXPECT_EQ(t->objects.size(), 2u);  // Ender and btn_home

  t->OnNextButtonCLick();
  EXPECT_EQ(t->state, Template::STAT_TIMEOUT);
  // The end sound (0.5 s) holds the scene.
  Step(20);
  EXPECT_EQ(t->state, Template::STAT_TIMEOUT);
  EXPECT_TRUE(Placements().empty());
  // The 20 frames above and this half second together outlast the 0.5 s sound.
  StepSeconds(0.5f);
  EXPECT_EQ(t->state, Template::STAT_COMPLETED);
  EXPECT_EQ(Placements(), std::vector<std::string>{"between_scenes"});
  EXPECT_TRUE(StepUntilScene("Play2"));
}

// Even with nothing to wait for, the sequence passes through the timeout state and completes in
// the next frame, not inside the call.
TEST_F(TemplateTest, ASceneWithoutSoundsOrAnimationsEndsOneFrameAfterTheSequence) {
  StartIn("Play2");
  Template* t = Active();
  t->PlayEndAnimationsAndSounds();
  EXPECT_EQ(t->state, Template::STAT_TIMEOUT);
  Step();
  EXPECT_EQ(t->state, Template::STAT_COMPLETED);
  EXPECT_EQ(Placements(), std::vector<std::string>{"forced"});  // no next scene: the last map
}

// Visiting MapA first makes it the last map. Next is clicked before home, so the test shows that
// home changes the destination of a sequence already running: the placement is "forced" and not
// "between_scenes".
TEST_F(TemplateTest, HomeEndsInTheLastMapEvenDuringTheNextButtonsSequence) {
  StartIn("MapA");
  ASSERT_TRUE(engine::SceneManager::LoadScene("Play1"));
  Step();
  Template* t = Active();
  ASSERT_TRUE(t->btnHome);
  auto* circle = t->btnHome->GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  t->OnNextButtonCLick();
  t->btnHome->onClick();
  EXPECT_TRUE(t->clickedHome);
  // The collider is switched off by the click, so the button takes no further taps during the
  // wait.
  EXPECT_FALSE(circle->enabled());
  EXPECT_EQ(t->state, Template::STAT_TIMEOUT);
  StepSeconds(0.6f);
  EXPECT_EQ(Placements(), std::vector<std::string>{"forced"});
  EXPECT_TRUE(StepUntilScene("MapA"));
}

// The link stores its target in goToScene and runs the usual end sequence, which then loads that
// scene in place of the configured next one.
TEST_F(TemplateTest, ASceneLinkEndsInTheLinkedScene) {
  StartIn("Play2");
  GameManager::TryLoadSceneViaTemplate("Theater");
  EXPECT_EQ(Active()->goToScene, "Theater");
  EXPECT_EQ(Active()->state, Template::STAT_TIMEOUT);
  EXPECT_TRUE(StepUntilScene("Theater"));
}

// The state is set by hand, so the following frame must handle it. Moving on to the waiting state
// is what stops the five later frames from asking again.
TEST_F(TemplateTest, SkipAsksForTheNextSceneOnceWithoutTheEndSequence) {
  StartIn("Play1");
  Template* t = Active();
  t->state = Template::STAT_SKIP;
  Step();
  EXPECT_EQ(t->state, Template::STAT_WAITING_NEXT);
  EXPECT_EQ(Placements(), std::vector<std::string>{"between_scenes"});
  EXPECT_FALSE(game::AudioPlayer::IsAudioPlaying());  // no end sound
  Step(5);
  EXPECT_EQ(Placements().size(), 1u);
}

TEST_F(TemplateTest, TheVisitIsSaved) {
  StartIn("Play2");
  const std::string visit = WimoWORKS::SavedData::GetString("change_frame_scene_id_Play2");
  // A prefix test: rfind with position 0 matches at the start alone. The saved value is the scene
  // name, a comma and a number.
  ASSERT_EQ(visit.rfind("Play2,", 0), 0u) << visit;
  // Six skips "Play2," and leaves the number.
  EXPECT_GT(std::stoll(visit.substr(6)), 0);
}

// The second request in the same scene must not create a second generator. Play objects are picked
// by their shouldDrawIntoSmart flag, so the target itself, which is not flagged, stays out of the
// items.
TEST_F(TemplateTest, TheComposedImageIsMadeOncePerScene) {
  StartIn("Play2");
  SceneObject* smart = SceneObject::Create("smart_obj");
  smart->AddComponent<PlayObj>();
  SceneObject* drawn = SceneObject::Create("drawn");
  drawn->AddComponent<PlayObj>()->shouldDrawIntoSmart = true;
  SceneObject::Create("badge", drawn->transform());
  Step();
  Active()->GenerateSmartObj(smart);
  Active()->GenerateSmartObj(smart);
  Step();
  auto generators = SceneObject::FindObjectsOfType<game::SmartObjectGeneratorTemplate45>();
  ASSERT_EQ(generators.size(), 1u);
  EXPECT_EQ(generators[0]->smartObject.get(), smart->GetComponent<PlayObj>());
  ASSERT_EQ(generators[0]->items.size(), 1u);
  EXPECT_EQ(generators[0]->items[0].get(), drawn);
  EXPECT_EQ(drawn->transform()->childCount(), 0);  // the badge is not drawn
}

// ---------------------------------------------------------------- pause

class PauseTest : public engine::testing::EngineTest {
 protected:
  PlayObj* Button(const std::string& name, engine::Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    return o->AddComponent<PlayObj>();
  }
  // The active template and the shake's object source are static and would carry over into the
  // next test, so they are cleared before the engine is torn down.
  void TearDown() override {
    Template::activeInstance.reset();
    game::ParticleShakeScreen::SetObjectSource(nullptr);
    EngineTest::TearDown();
  }
};

// The template finds the pause screen and the buttons by name in its first frame, so they are all
// created before the first Step, and the wiring is checked after it.
TEST_F(PauseTest, PauseAndContinueToggleTheScreenStateAndButtons) {
  SceneObject* cam = SceneObject::Create("camera");
  Template* t = cam->AddComponent<Template>();
  SceneObject* screen = SceneObject::Create("game_paused");
  PlayObj* cont = Button("btn_continue", screen->transform());
  PlayObj* pause = Button("btn_pause");
  PlayObj* home = Button("btn_home");
  Step();
  ASSERT_EQ(t->pauseScreen.get(), screen);
  // The first frame hides the pause screen, although it was created active.
  EXPECT_FALSE(screen->activeSelf());
  ASSERT_TRUE(pause->onClick);
  ASSERT_TRUE(cont->onClick);

  pause->onClick();
  EXPECT_EQ(t->state, Template::STAT_PAUSED);
  // Pausing blocks input on the other buttons, the pause button included; continuing must restore
  // both.
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_FALSE(home->inputAllowed);
  EXPECT_FALSE(pause->inputAllowed);
  Step(30);  // time goes on, the state stays
  EXPECT_EQ(t->state, Template::STAT_PAUSED);

  cont->onClick();
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_TRUE(home->inputAllowed);
  EXPECT_TRUE(pause->inputAllowed);
}

// Without an object named game_paused there is nothing to show, and the click handler is left
// empty.
TEST_F(PauseTest, WithoutAPauseScreenThePauseButtonIsNotWired) {
  SceneObject::Create("camera")->AddComponent<Template>();
  PlayObj* pause = Button("btn_pause");
  Step();
  EXPECT_FALSE(pause->onClick);
}

// ---------------------------------------------------------------- screen shake

// A template scene built in code: its play objects, a button, the
// background and a shake, with nothing handed to the shake by hand.
TEST_F(PauseTest, AShakeMovesTheTemplatesPlayObjectsAndBackgroundButNotItsButtons) {
  SceneObject::Create("camera")->AddComponent<Template>();
  SceneObject* bg = SceneObject::Create("bg");
  bg->transform()->SetPosition({0.5f, 0.25f, 5});
  PlayObj* block = Button("Block");
  block->transform()->SetPosition({1, 1, 0});
  PlayObj* flagged = Button("Play");
  // Buttons are left out in two ways: this one has a plain name and the flag, while btn_home gets
  // no flag here and is known by its name.
  flagged->isButton = true;
  PlayObj* home = Button("btn_home");
  home->transform()->SetPosition({-2, 3, 0});
  auto* shake = SceneObject::Create("Shake")->AddComponent<game::ParticleShakeScreen>();
  shake->amount = 20;
  shake->speed = 1;
  Step();
  ASSERT_TRUE(shake->m_hasObjects) << "gathered in the template's first frame";
  // Two objects: the block first, then the background, which is added although it has no PlayObj.
  ASSERT_EQ(shake->m_objects.size(), 2u);
  EXPECT_EQ(shake->m_objects[0].get(), block->gameObject());
  EXPECT_EQ(shake->m_objects[1].get(), bg);
  EXPECT_TRUE(shake->m_hasBackground);

  shake->Play();
  // Collected over ten frames, because a single jump may happen to be zero.
  bool block_moved = false, bg_moved = false;
  for (int i = 0; i < 10; ++i) {
    Step();
    // A play object writes its own pose each frame, so a step moves it by
    // the new jump less the last one: up to twice the strength.
    const float dy = block->transform()->position().y - 1;
    // An amount of 20 means a strength of 0.2, so going from -0.2 to 0.2 is a move of 0.4. The
    // small extra allows for float rounding.
    EXPECT_LE(std::fabs(dy), 0.4f + 1e-5f);
    block_moved = block_moved || dy != 0;
    bg_moved = bg_moved || bg->transform()->position().y != 0.25f;
    EXPECT_EQ(home->transform()->position().y, 3) << "buttons stay";
    EXPECT_EQ(flagged->transform()->position().y, 0);
  }
  EXPECT_TRUE(block_moved);
  EXPECT_TRUE(bg_moved);
  StepSeconds(0.3f);
  EXPECT_FALSE(shake->m_playing);
  // The block comes back to where it started, within rounding, while the background does not
  // return to (0.5, 0.25).
  EXPECT_NEAR(block->transform()->position().y, 1, 1e-5);
  EXPECT_EQ(bg->transform()->position().x, 0) << "the background ends at the origin";
  EXPECT_EQ(bg->transform()->position().y, 0);
}

// Playing a shake before any template exists must be harmless: no objects are gathered, so the
// block stays at 0.
TEST_F(PauseTest, AShakeWithoutATemplateKeepsWaitingAndMovesNothing) {
  PlayObj* block = Button("Block");
  auto* shake = SceneObject::Create("Shake")->AddComponent<game::ParticleShakeScreen>();
  shake->amount = 20;
  shake->speed = 1;
  Step(3);
  EXPECT_FALSE(shake->m_hasObjects);
  shake->Play();
  Step(5);
  EXPECT_EQ(block->transform()->position().y, 0);
  // A template arriving later is picked up.
  SceneObject::Create("camera")->AddComponent<Template>();
  // One frame is enough for the new template to hand over its objects.
  Step();
  EXPECT_TRUE(shake->m_hasObjects);
}

// ---------------------------------------------------------------- skip path

// A scene template that skips its scene at creation, as the daily bonus
// does once today's bonus was collected.
class SkippingTemplate : public Template {
 public:
  // Turns the overlay opaque so that the hidden scene is not seen, then leaves the skip state for
  // the template's update to act on. The game manager may be absent, so it is tested first.
  void CheckSkip() override {
    if (GameManager* gm = GameManager::instance.get()) gm->ForceOverlayAlpha(1);
    SetObjectsActive(false);
    state = STAT_SKIP;
  }
  // Has to match the name given to RegisterTemplate below and used in the scene specs.
  const char* TypeName() const override { return "SkippingTemplate"; }
};

class SkipTest : public game::testing::FlowTest {
 protected:
  // Replaces the default setup to add two skipping scenes. Both lead to Play2 and differ in the
  // name of the camera root.
  void SetUp() override {
    auto scenes = game::testing::DefaultScenes();
    scenes.push_back(game::testing::Spec("SkipNamed", "SkippingTemplate", "Play2"));
    game::testing::SceneSpec unnamed =
        game::testing::Spec("SkipUnnamed", "SkippingTemplate", "Play2");
    // The template sits on the camera, so this root no longer has the name "camera" that the
    // hiding step looks for.
    unnamed.camera_name = "Main Camera";
    scenes.push_back(unnamed);
    SetUpGame(scenes);
  }
  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    // The scenes above refer to this type by name, so it must be in the registry when they are
    // read.
    game::RegisterTemplate<SkippingTemplate>(r, "SkippingTemplate");
  }
};

// Checks both camera names from the same starting point. The skip leaves the overlay opaque, so
// the next scene has to fade it out again.
TEST_F(SkipTest, ASkippedSceneGoesOnToARevealedNextScene) {
  for (const char* scene : {"SkipNamed", "SkipUnnamed"}) {
    SCOPED_TRACE(scene);
    StartIn("Play1");
    StepSeconds(1);
    GameManager::LoadScene(scene);
    ASSERT_TRUE(StepUntilScene(scene));
    ASSERT_TRUE(StepUntilScene("Play2"));
    // Gives the fade time to finish before alpha is compared with exactly 0.
    StepSeconds(1.5f);
    EXPECT_EQ(Overlay()->alpha(), 0.0f);  // not left black
    ASSERT_NE(engine::Camera::main(), nullptr);
  }
}

// The root carrying the template stays active even under another name, and the log tells about the
// unusual name.
TEST_F(SkipTest, HidingTheRootsKeepsTheCameraAndTheTemplatesRoot) {
  StartIn("Play1");
  ASSERT_TRUE(engine::SceneManager::LoadScene("SkipUnnamed"));
  SceneObject* cam = SceneObject::Find("Main Camera");
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->activeSelf());
  EXPECT_TRUE(logs().Contains("carries the template and is not named \"camera\""));
}

TEST_F(SkipTest, SceneFilesWithATemplateNeedACameraRoot) {
  std::vector<std::string> errors;
  // Each pair is a scene and the number of problems expected; the numbers are unsigned to compare
  // with size().
  for (auto [name, problems] :
       {std::pair{"SkipNamed", 0u}, {"SkipUnnamed", 1u}, {"WimoWORKS_Intro", 0u}}) {
    const auto* entry =
        &engine::SceneManager::buildList()
             .scenes()[static_cast<size_t>(engine::SceneManager::buildList().IndexOf(name))];
    auto scene = engine::SceneManager::ReadScene(*entry, &errors);
    ASSERT_TRUE(scene) << name;
    // Reading and checking are separate: a wrongly named root still reads without errors and is
    // reported by this check alone.
    auto found = game::CheckTemplateScene(*scene);
    EXPECT_EQ(found.size(), problems) << name;
    for (const auto& p : found)
      EXPECT_NE(p.find("root object named \"camera\""), std::string::npos);
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
