// The story scene: how its timer, its narration and its next button end it.

#include <gtest/gtest.h>

#include "game/templates/template22.h"
#include "game/tests/support/flow_fixture.h"

namespace {

using engine::SceneObject;
using game::Template;
using game::Template22;

// Runs a whole game per case inside one test, so worlds are built and torn down by the test body
// and not by the fixture's usual hooks.
class StoryTest : public game::testing::FlowTest {
 protected:
  // Empty because Build sets up a world for each case with that case's scenes.
  void SetUp() override {}
  void TearDown() override { FlowTest::TearDown(); }
  // "Play1" becomes a story with a narrator (start sound and end sound, 0.5 s
  // each, with the end check when `narrated`) and optionally "btn_next".
  void Build(bool narrated, bool next_button, float timer) {
    auto scenes = game::testing::DefaultScenes();
    const std::string check = narrated ? "true" : "false";
    // Relies on the order of DefaultScenes: index 3 has to be "Play1", whose file is edited below.
    scenes[3].type = "Template22";
    scenes[3].intro_sound.clear();
    scenes[3].extra_objects =
        R"({"name": "Narrator", "components": [{"type": "PlayObj", "fields": {
           "startSound": {"audioClip": "resources/sounds/builderCorrect.wav", "soundEndCheck": )" +
        check +
        R"(}, "endSound": {"audioClip": "resources/sounds/builderWrong.wav", "soundEndCheck": )" +
        check + R"(}}}]},)";
    if (next_button)
      scenes[3].extra_objects += R"({"name": "btn_next", "components": [{"type": "PlayObj"}]},
          {"name": "btn_skip", "components": [{"type": "PlayObj"}]},)";
    SetUpGame(scenes);
    const std::string path = root_ + "/scenes/Play1.json";
    std::string json = engine::files::ReadFile(path).value_or("");
    const std::string key = R"("transition": true)";
    // The timer is patched into the written scene file beside a member known to be there. If that
    // member were absent, find would return npos and replace would throw.
    json.replace(json.find(key), key.size(),
                 std::string(R"("transition": true, "sceneTimer": )") + std::to_string(timer));
    engine::files::WriteFileAtomic(path, json, nullptr);
    // The list is loaded again after the edit, so that the scene runs with its timer.
    ASSERT_TRUE(engine::SceneManager::LoadBuildList(root_));
  }
  Template22* Story() { return dynamic_cast<Template22*>(Template::activeInstance.get()); }
};

TEST_F(StoryTest, TimerNarrationAndNextButtonDecideHowTheStoryEnds) {
  struct Case {
    const char* name;
    bool narrated, next_button;
    float timer;
    int first_state;
    int frame;    // frames of 0.25 s after the first one until the outcome
    int slack;    // a sound's end may land a frame or two later
    int outcome;  // STAT_TIMEOUT: the end sequence runs; STAT_WAITING_NEXT: the button shows
  };
  // The first step already counts 0.25 s. A timer of 1 s therefore needs three more frames, and a
  // narration of 0.5 s one more, plus slack. A timer of 0.25 s is up within the first step, hence
  // frame 0.
  const Case cases[] = {
      {"timer", false, false, 1.0f, Template22::STAT_WAIT_FOR_TIMER_END, 3, 0,
       Template::STAT_TIMEOUT},
      {"timer, the button stays hidden", false, true, 1.0f, Template22::STAT_WAIT_FOR_TIMER_END, 3,
       0, Template::STAT_TIMEOUT},
      {"narration ends it before the timer", true, false, 10, Template22::STAT_WAIT_FOR_SOUND_END,
       1, 2, Template::STAT_TIMEOUT},
      {"the timer shows the button during the narration", true, true, 0.25f,
       Template22::STAT_WAIT_FOR_SOUND_END, 0, 0, Template::STAT_WAITING_NEXT},
      {"the narration's end shows the button", true, true, 10, Template22::STAT_WAIT_FOR_SOUND_END,
       1, 2, Template::STAT_WAITING_NEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.narrated, c.next_button, c.timer);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Title"));
    ASSERT_TRUE(engine::SceneManager::LoadScene("Play1"));
    Step(1, 0.25f);
    Template22* t = Story();
    ASSERT_NE(t, nullptr);
    // At frame 0 the outcome has been reached already, so the first state is gone and can't be
    // checked.
    if (c.frame > 0) {
      EXPECT_EQ(t->state, c.first_state);
    }
    if (c.next_button) {
      ASSERT_TRUE(t->nextButton && t->skipButton);
      EXPECT_FALSE(t->skipButton->gameObject()->activeSelf());
    }
    for (int i = 0; i < c.frame; ++i) {
      // Checked before each step, so a story that ends early fails as well as one that ends late.
      EXPECT_NE(t->state, c.outcome) << "too early, frame " << i;
      Step(1, 0.25f);
    }
    // Stops at the outcome, so spare frames can't carry the story past it.
    for (int i = 0; i < c.slack && t->state != c.outcome; ++i) Step(1, 0.25f);
    EXPECT_EQ(t->state, c.outcome);
    if (c.next_button) {
      EXPECT_EQ(t->nextButton->gameObject()->activeSelf(),
                c.outcome == Template::STAT_WAITING_NEXT);
      if (c.outcome == Template::STAT_WAITING_NEXT) {
        // The click must change the state at once, with no frame in between.
        t->nextButton->onClick();
        EXPECT_EQ(t->state, Template::STAT_TIMEOUT);
      }
    }
    EXPECT_FALSE(t->skipButton && t->skipButton->gameObject()->activeSelf());
    EXPECT_TRUE(StepUntilScene("Play2"));
    // Statics outlive a world, so the game state and the reference to the active template are
    // dropped before the world goes, and the next case starts from nothing.
    game::GameManager::ResetStatics();
    Template::activeInstance.reset();
    EngineTest::TearDown();
  }
  EngineTest::SetUp();  // for the fixture's TearDown
}

}  // namespace
