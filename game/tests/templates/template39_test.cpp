/*
 * Plays rewarded videos in the cinema scene against a scripted ad adapter and checks coins, music,
 * warnings and the template's state. A test scripts its answer first, then Open starts the ads,
 * the scene and its music, and a click on btn_play requests the video. Stepping until the ad ends
 * lets the result come back, after which the screen must be ready for another click.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/audio/audio_source.h"
#include "engine/physics/circle_collider2d.h"
#include "game/tests/templates/reward_scenes_fixture.h"

namespace game::testing {
namespace {

using WimoWORKS::SavedData;
using WimoWORKS::testing::ScriptedAnswer;

class MovieTheaterTest : public RewardScenesTest {
 protected:
  // Coins start at zero, so the balance read later is exactly what was paid. The fade end is
  // signalled by hand, which saves stepping through the fade.
  void Open() {
    StartAds();
    SavedData::SetInt("coins", 0);
    StartIn("Cinema");
    // The music starts once the scene has faded in.
    Template::PassOnSceneFadeEnd();
    Step();
  }
  // Null when there is no game manager, so callers assert on it before use.
  engine::AudioSource* Music() const {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->soundtrack.get() : nullptr;
  }
};

struct TheaterCase {
  const char* what;
  ScriptedAnswer answer;
  int paid;
  int warnings;
};

void PrintTo(const TheaterCase& c, std::ostream* os) {
  *os << c.what;
}

// Loads in 0.1 s and stays on screen for 1 s; the rows differ just in how the show ends.
ScriptedAnswer Answer(bool refuse, bool completed, bool never_closes = false) {
  ScriptedAnswer a;
  a.load_seconds = 0.1;
  a.on_screen_seconds = 1;
  a.refuse_show = refuse;
  a.completed = completed;
  a.never_closes = never_closes;
  return a;
}

const TheaterCase kTheaterCases[] = {
    {"completed", Answer(false, true), 200, 0},
    {"closed early", Answer(false, false), 0, 0},
    // The network never closes it: the show watchdog ends it as completed.
    {"ended by the show watchdog", Answer(false, false, true), 200, 0},
    {"refused", Answer(true, false), 0, 1},
};

class TheaterCaseTest : public MovieTheaterTest,
                        public ::testing::WithParamInterface<TheaterCase> {};

TEST_P(TheaterCaseTest, AVideoPaysOnlyWhenWatchedToTheEnd) {
  const TheaterCase& c = GetParam();
  {
    // Scripted before Open, because Open starts the ads that use the answer.
    adapter->Script("movie_theater", c.answer);
    Open();
    auto* t = Active<Template39>();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->btnPlay->GetComponent<engine::CircleCollider2D>());
    ASSERT_TRUE(Music());
    ASSERT_TRUE(Music()->isPlaying());
    Click("btn_play");
    // A refused show does not enter the showing state, so there is no end of an ad to wait for.
    if (c.warnings == 0) {
      EXPECT_EQ(t->state, Template39::STAT_SHOWING_AD);
      EXPECT_FALSE(Music()->isPlaying()) << "the music pauses for the video";
      Click("btn_play");  // ignored while it shows
      ASSERT_TRUE(StepUntilAdEnds());
    }
    // Both paths meet here: refused or shown, the screen is enabled again and the music plays.
    StepSeconds(1.5f);
    EXPECT_EQ(t->state, Template::STAT_ENABLED);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(SavedData::GetInt("coins"), c.paid);
    EXPECT_EQ(Warning()->shown, c.warnings);
    EXPECT_EQ(Logged("Can't Display Rewarded Video Ad"), c.warnings > 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Shows, TheaterCaseTest, ::testing::ValuesIn(kTheaterCases),
                         [](const ::testing::TestParamInfo<TheaterCase>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// Two videos in one visit pay 200 each, 400 in total. The cheer is looked up on the coin counter's
// audio source, not on the template's.
TEST_F(MovieTheaterTest, EveryCompletedVideoPaysAgainWithTheCheerOnTheCounter) {
  Open();
  Click("btn_play");
  ASSERT_TRUE(StepUntilAdEnds());
  Step();
  EXPECT_EQ(SavedData::GetInt("coins"), 200);
  CoinSystem* counter = Counter();
  ASSERT_TRUE(counter->audioSource);
  EXPECT_TRUE(counter->audioSource->isPlaying());
  EXPECT_EQ(counter->audioSource->clip, AudioPlayer::defaultSounds()->builderCheering);

  // The first ad is used up, so another is loaded before the second click.
  ReloadAds();
  Click("btn_play");
  ASSERT_EQ(Active<Template39>()->state, Template39::STAT_SHOWING_AD);
  ASSERT_TRUE(StepUntilAdEnds());
  Step();
  EXPECT_EQ(SavedData::GetInt("coins"), 400);
  EXPECT_EQ(Active<Template39>()->state, Template::STAT_ENABLED);
}

}  // namespace
}  // namespace game::testing
