// Scene changes through the game manager: the fade, the ad placement asked
// for on each kind of change, held activation, the reveal and the map queue.

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/scene/async_operation.h"
#include "game/common/coin_counter.h"
#include "game/tests/support/flow_fixture.h"

namespace {

using game::GameManager;
using game::SceneFadeOverlay;
using game::Template;
using Mode = game::SceneFadeOverlay::Mode;

// Each test begins in a scene or with a queue set by hand, asks for a change, and then compares
// the active scene, the overlay and the ad placements asked for. With show_ads_ on, the ad stays
// open until the test calls pending_ad_ itself.
class SceneFlowTest : public game::testing::FlowTest {};

// Next calls LoadNextScene, LastMap calls LoadLastMapScene, and Named calls LoadScene with MapB as
// the target.
enum class Leave { Next, LastMap, Named };

struct PlacementCase {
  const char* from;
  Leave how;
  const char* placement;  // "" for none
  // True if the request puts the overlay in Mode::IN at once; otherwise the overlay must stay in
  // Mode::NONE.
  bool fades;
};

TEST_F(SceneFlowTest, EachKindOfSceneChangeAsksForItsPlacement) {
  const PlacementCase cases[] = {
      {"Title", Leave::Next, "start", true},
      {"WimoWORKS_Intro", Leave::Named, "start", false},  // no template: no transition
      {"Play1", Leave::Next, "between_scenes", true},
      {"Play1", Leave::Named, "between_scenes", true},
      {"NoFade", Leave::Next, "", false},
      {"MapA", Leave::Next, "", true},
      {"Theater", Leave::Next, "", true},
      {"Play2", Leave::Next, "forced", true},  // no next scene: back to the last map
      {"Play1", Leave::LastMap, "forced", true},
      {"NoFade", Leave::LastMap, "forced", true},  // always fades on the way back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " leave " + std::to_string(static_cast<int>(c.how)));
    StartIn(c.from);
    ASSERT_EQ(Active(), c.from);
    SceneFadeOverlay* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    // The scene's own reveal is stopped and cleared first, so the mode checked below can only come
    // from the request.
    overlay->SetFade(Mode::NONE);
    overlay->SetAlpha(0);
    // Drops whatever was asked for while the scene started, so that only this request's placement
    // is compared.
    asks_.clear();
    if (c.how == Leave::Next)
      GameManager::LoadNextScene();
    else if (c.how == Leave::LastMap)
      GameManager::LoadLastMapScene();
    else
      GameManager::LoadScene("MapB");
    // An empty placement means that no ad was asked for at all, not that one with an empty name
    // was.
    EXPECT_EQ(Placements(), std::string(c.placement).empty()
                                ? std::vector<std::string>{}
                                : std::vector<std::string>{c.placement});
    EXPECT_EQ(overlay->m_currentMode, c.fades ? Mode::IN : Mode::NONE);
    EXPECT_TRUE(GameManager::s_isLoadingScene);
    // Let the change finish before the next case.
    if (auto op = GameManager::s_currentSceneOperation) op->SetAllowSceneActivation(true);
    // The flag is static and would carry over into the next row.
    GameManager::s_isLoadingScene = false;
    Step(3);
  }
}

TEST_F(SceneFlowTest, BackOnTheTitleAsksForcedAndQuitsWhenTheAdCloses) {
  show_ads_ = true;
  StartIn("Title");
  Overlay()->SetFade(Mode::NONE);
  engine::Input::FeedKey(engine::KeyCode::Escape, true);
  Step();
  EXPECT_EQ(Placements(), std::vector<std::string>{"forced"});
  EXPECT_EQ(Overlay()->m_currentMode, Mode::IN);
  EXPECT_FALSE(engine::Application::isQuitting());
  ASSERT_TRUE(pending_ad_);
  // The callback gets false here, and the application quits all the same.
  pending_ad_(false);
  EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(SceneFlowTest, AskingForTheSceneAlreadyShowingDoesNothing) {
  StartIn("Play1");
  Overlay()->SetFade(Mode::NONE);
  Overlay()->SetAlpha(0);
  GameManager::LoadScene("Play1");
  EXPECT_TRUE(Placements().empty());
  EXPECT_EQ(Overlay()->m_currentMode, Mode::NONE);
  EXPECT_FALSE(GameManager::s_isLoadingScene);
  EXPECT_TRUE(logs().Contains("scene 'Play1' is already showing"));
  // Two seconds, well beyond a 0.85 s fade, so a delayed load or fade would show up.
  Step(120);
  EXPECT_EQ(Active(), "Play1");
  EXPECT_EQ(Overlay()->alpha(), 0.0f);
}

TEST_F(SceneFlowTest, AnAdHoldsTheLoadUntilItCloses) {
  show_ads_ = true;
  StartIn("Play1");
  GameManager::LoadNextScene();
  EXPECT_EQ(Placements(), std::vector<std::string>{"between_scenes"});
  Step(100);
  // The load has not even begun: after 100 frames the fade's time is long over, and only the open
  // ad holds it back. Closing the ad starts the load.
  EXPECT_FALSE(GameManager::s_currentSceneOperation);
  EXPECT_EQ(Active(), "Play1");
  pending_ad_(true);
  EXPECT_TRUE(GameManager::s_isLoadingScene);
  EXPECT_TRUE(StepUntilScene("Play2"));
}

TEST_F(SceneFlowTest, ActivationWaitsForTheFadeToBeIdle) {
  StartIn("Play1");
  StepSeconds(1);  // the first reveal is over
  ASSERT_TRUE(Overlay()->isIdle());
  GameManager::LoadNextScene();
  // Counts the frames in which the load was ready but the fade to black still ran, which is the
  // time activation was held back.
  int held_frames = 0;
  for (int frames = 0; Active() == "Play1"; ++frames) {
    // Ends the test instead of looping forever if the scene never changes.
    ASSERT_LT(frames, 200);
    // No ad is shown, so the operation exists as soon as LoadNextScene returns. A progress of 0.9
    // counts as loaded and waiting for activation.
    if (GameManager::s_currentSceneOperation->progress() >= 0.9f &&
        Overlay()->m_currentMode == Mode::IN)
      ++held_frames;
    Step();
  }
  // A full fade is about 51 frames, so more than 30 held frames leave the load some 20 to get
  // ready.
  EXPECT_GT(held_frames, 30);  // the load was ready long before the fade ended
  EXPECT_EQ(Active(), "Play2");
  // The reveal started at full cover and runs on in the new scene.
  EXPECT_EQ(Overlay()->m_currentMode, Mode::OUT);
  // The reveal loses about 0.02 a frame, so this leaves room for some five frames since the
  // change.
  EXPECT_GT(Overlay()->alpha(), 0.9f);
}

TEST_F(SceneFlowTest, WithoutTransitionsActivationFollowsTheLoad) {
  StartIn("Play1");
  StepSeconds(1);
  GameManager::instance->transitionEnabled = false;
  GameManager::LoadNextScene();
  EXPECT_TRUE(Overlay()->isIdle());
  // Five frames are far fewer than the 51 or so of a fade, so activation cannot have waited for
  // one.
  EXPECT_TRUE(StepUntilScene("Play2", 5));
}

TEST_F(SceneFlowTest, ASecondRequestDuringALoadIsIgnored) {
  StartIn("Play1");
  GameManager::LoadScene("MapB");
  auto first = GameManager::s_currentSceneOperation;
  GameManager::LoadScene("Theater");
  // The same operation means that the second request started no load of its own.
  EXPECT_EQ(GameManager::s_currentSceneOperation, first);
  EXPECT_TRUE(StepUntilScene("MapB"));
  // A few more frames, in case the ignored request were carried out late.
  Step(5);
  EXPECT_EQ(Active(), "MapB");
}

TEST_F(SceneFlowTest, TheFirstSceneIsRevealedWithoutAFadeInEndStepLaterScenesWithIt) {
  StartIn("Title");
  EXPECT_EQ(Overlay()->m_currentMode, Mode::OUT);
  // Long enough for the 0.85 s reveal to end.
  StepSeconds(1.5f);
  EXPECT_TRUE(Overlay()->isIdle());
  EXPECT_FALSE(GameManager::instance->soundtrack);  // no music: no fade-in-end step ran
  EXPECT_FALSE(Template::activeInstance->fadedIn);

  GameManager::LoadScene("Play1");  // the title asks "start", none is shown
  ASSERT_TRUE(StepUntilScene("Play1"));
  Template* t = Template::activeInstance.get();
  ASSERT_NE(t, nullptr);
  // The new scene is active but its reveal still runs, and the fade-in-end step waits for the end
  // of it.
  EXPECT_FALSE(t->fadedIn);
  StepSeconds(1.5f);
  EXPECT_TRUE(t->fadedIn);  // the intro sound played at the end of the reveal
  engine::AudioSource* music = GameManager::instance->soundtrack.get();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());

  // The next scene has the same soundtrack: the music goes on, not restarted.
  const float played = music->time();
  GameManager::LoadNextScene();
  ASSERT_TRUE(StepUntilScene("Play2"));
  StepSeconds(1.5f);
  EXPECT_EQ(GameManager::instance->soundtrack.get(), music);
  // A single source on the manager shows that no second one was added for the new scene.
  EXPECT_EQ(GameManager::instance->gameObject()->GetComponents<engine::AudioSource>().size(), 1u);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NE(music->time(), played);
}

TEST_F(SceneFlowTest, ACopyOfTheManagerInALaterSceneRemovesItself) {
  StartIn("Title");
  GameManager* first = GameManager::instance.get();
  // Goes past the game manager, whose own LoadScene ignores a request for the scene already
  // showing. The reloaded scene brings a second manager with it.
  ASSERT_TRUE(engine::SceneManager::LoadScene("Title"));
  // Gives the copy a frame in which to disappear before the managers are counted.
  Step();
  EXPECT_EQ(GameManager::instance.get(), first);
  EXPECT_EQ(engine::SceneObject::FindObjectsOfType<GameManager>().size(), 1u);
}

// ---------------------------------------------------------------- map queue

TEST_F(SceneFlowTest, TheMapQueueFollowsTheWayBetweenMaps) {
  StartIn("MapA");
  ASSERT_TRUE(GameManager::s_mapSceneQueue);
  // The scene indices of MapA and MapB, which are the values the queue holds.
  const int a = 2, b = 5;
  EXPECT_EQ(*GameManager::s_mapSceneQueue, std::vector<int>{a});
  EXPECT_EQ(GameManager::lastMapScene(), 1);  // from the first map: the title
  EXPECT_TRUE(GameManager::IsFirstMap(a));

  ASSERT_TRUE(engine::SceneManager::LoadScene("Play1"));
  // Outside a map, the last map is the end of the queue. On a map that is itself the end, it is
  // the entry before: with {2, 5} on MapB it is 2.
  EXPECT_EQ(GameManager::lastMapScene(), a);
  ASSERT_TRUE(engine::SceneManager::LoadScene("MapB"));
  EXPECT_EQ(*GameManager::s_mapSceneQueue, (std::vector<int>{a, b}));
  EXPECT_EQ(GameManager::lastMapScene(), a);
  EXPECT_FALSE(GameManager::IsFirstMap(b));

  // Back from map B: the way leads to A, and arriving there truncates.
  Overlay()->SetFade(Mode::NONE);
  GameManager::LoadLastMapScene();
  EXPECT_EQ(Placements(), std::vector<std::string>{"forced"});
  ASSERT_TRUE(StepUntilScene("MapA"));
  // MapA was already in the queue, so {2, 5} is cut back to end with it instead of growing to {2,
  // 5, 2}.
  EXPECT_EQ(*GameManager::s_mapSceneQueue, std::vector<int>{a});
}

TEST_F(SceneFlowTest, ReenteringAMapFromItsBranchResetsTheBranchCoins) {
  StartIn("MapA");
  ASSERT_TRUE(engine::SceneManager::LoadScene("Play1"));
  // Stands for coins earned in Play1, the branch that leads off MapA.
  game::CoinCounter::totalEarnedCoinsInBranch = 40;
  ASSERT_TRUE(engine::SceneManager::LoadScene("MapA"));
  // MapA is already the end of the queue and is not added a second time.
  EXPECT_EQ(*GameManager::s_mapSceneQueue, std::vector<int>{2});
  EXPECT_EQ(game::CoinCounter::totalEarnedCoinsInBranch, 0);
}

TEST_F(SceneFlowTest, RemovingFromTheQueue) {
  // No scene is started here; the queue is set directly to try the removal alone.
  GameManager::s_mapSceneQueue = std::vector<int>{2, 5, 6};
  // The first argument is a position in the queue, not a scene index. With false the entry at that
  // position stays and only those after it go.
  GameManager::RemoveMapQueueFrom(1, false);
  EXPECT_EQ(*GameManager::s_mapSceneQueue, (std::vector<int>{2, 5}));
  // Position 5 lies beyond the two entries. That 5 is also a value in the queue makes no
  // difference.
  GameManager::RemoveMapQueueFrom(5, true);  // outside: nothing
  EXPECT_EQ(*GameManager::s_mapSceneQueue, (std::vector<int>{2, 5}));
  // With true the entry at the position goes as well, so from position 0 nothing is left.
  GameManager::RemoveMapQueueFrom(0, true);
  EXPECT_TRUE(GameManager::s_mapSceneQueue->empty());
  // An empty queue leads back to scene 1, the title, just as the first map does.
  EXPECT_EQ(GameManager::lastMapScene(), 1);
}

}  // namespace
