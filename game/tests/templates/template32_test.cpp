/*
 * Drives the daily bonus scene from a saved streak to its payout and checks what is written back.
 * The scene tests put the clock, the saved pair DaysInARow and NextDay, or the coins in place
 * before StartIn, because the card is already chosen, or the scene already skipped, when StartIn
 * returns. A test then finds the card that pays, collects by button or card, and steps on to
 * Play1, or follows a visit that does not collect. The plain test at the end covers the helpers
 * that turn text into whole numbers and amounts into text.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider2d.h"
#include "engine/scene/scene_manager.h"
#include "game/animation/scripted_animation.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/audio/audio_player.h"
#include "game/templates/amount_text.h"
#include "game/tests/templates/reward_scenes_fixture.h"

namespace game::testing {
namespace {

using WimoWORKS::SavedData;

class DailyBonusTest : public RewardScenesTest {
 protected:
  // Writes the pair that the scene reads together. `next` is an absolute day number, so callers
  // build it from kDay: kDay means a bonus is due today, kDay + 1 that today's was collected.
  void Save(int days, int next) {
    SavedData::SetInt("DaysInARow", days);
    SavedData::SetInt("NextDay", next);
  }
  // The card whose mark is hidden and which pays today, 0 when none.
  int TodaysCard() {
    // A scene whose active template is not Template32 also gives 0, the same answer as a skipped
    // visit.
    auto* t = Active<Template32>();
    if (!t || !t->rewardCard) return 0;
    const std::string name = t->rewardCard->name();
    // Card names are two letters and a number, so "rw2" gives 2. A name without digits there would
    // make stoi throw.
    return std::stoi(name.substr(2));
  }
  // Looks at the mark's own active flag. A card that cannot be found counts as not marked.
  bool MarkShown(int n) {
    engine::SceneObject* card = engine::SceneObject::Find("rw" + std::to_string(n));
    return card && card->transform()->Find("collected")->gameObject()->activeSelf();
  }
};

// One row: the saved pair and the clock before the visit, then the card and the saved pair
// expected after it. Days are offsets, so the table holds for whatever day kDay is.
struct StreakCase {
  const char* what;
  // False leaves both keys unset, and the row's `days` and `next` are then not used.
  bool saved;
  int days;
  int next;        // relative to kDay
  // May run past one day: kDayMs + kMinute lands on kDay + 1.
  int64_t now_ms;  // from the start of kDay
  int card;        // 0: skipped
  int saved_days;
  int saved_next;  // relative to kDay
};

// GoogleTest finds this by argument-dependent lookup and prints the row's text in failures instead
// of its raw bytes.
void PrintTo(const StreakCase& c, std::ostream* os) {
  *os << c.what;
}

constexpr int64_t kMinute = 60000;
constexpr int64_t kDayMs = 86400000;
// A saved next day equal to today continues the streak with days + 1, held at 7; an earlier one
// restarts at 1; a later one skips. With 3 days and next = kDay + 1, 86340000 ms is still kDay and
// skips, while 86460000 ms is kDay + 1, so card 4 pays and the next day becomes kDay + 2.
const StreakCase kStreakCases[] = {
    {"first visit", false, 0, 0, 12 * 60 * kMinute, 1, 1, 1},
    {"next day", true, 1, 0, 0, 2, 2, 1},
    {"seventh day in a row", true, 6, 0, 0, 7, 7, 1},
    {"eighth day repeats card 7", true, 7, 0, 0, 7, 7, 1},
    {"a missed day restarts", true, 4, -1, 0, 1, 1, 1},
    {"same day after collecting", true, 3, 1, 8 * 60 * kMinute, 0, 3, 1},
    {"23:59 UTC is still the same day", true, 3, 1, 24 * 60 * kMinute - kMinute, 0, 3, 1},
    {"00:01 UTC is the next day", true, 3, 1, kDayMs + kMinute, 4, 4, 2},
};

class StreakTest : public DailyBonusTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(StreakTest, PicksTodaysCardOrSkipsAndCollectingSavesThePair) {
  const StreakCase& c = GetParam();
  {
    // The clock and the saved pair must be set before StartIn, which already runs the comparison
    // of days.
    SetUtc(kDay * kDayMs + c.now_ms);
    if (c.saved) Save(c.days, kDay + c.next);
    StartIn("Bonus");
    if (c.card == 0) {
      // A skipped visit has no card to click; it has to reach Play1 by itself.
      EXPECT_EQ(Active<Template32>()->state, Template::STAT_WAITING_NEXT);
      EXPECT_TRUE(StepUntilScene("Play1"));
    } else {
      ASSERT_EQ(TodaysCard(), c.card);
      // Marks show past days only: with card 4 today, cards 1 to 3 are marked and 4 to 7 are not.
      for (int n = 1; n <= 7; ++n) EXPECT_EQ(MarkShown(n), n < c.card) << "card " << n;
      Click("btn_collect");
      EXPECT_TRUE(StepUntilScene("Play1"));
    }
    // The default of -1 makes a key that was not written fail the comparison. Skipped rows expect
    // the pair they started with.
    EXPECT_EQ(SavedData::GetInt("DaysInARow", -1), c.saved_days);
    EXPECT_EQ(SavedData::GetInt("NextDay", -1), kDay + c.saved_next);
  }
}

INSTANTIATE_TEST_SUITE_P(Days, StreakTest, ::testing::ValuesIn(kStreakCases),
                         [](const ::testing::TestParamInfo<StreakCase>& info) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so "next day" becomes "nextday". Rows must still differ once the
                           // other characters are gone.
                           std::string name;
                           // The cast matters because isalnum is undefined for negative char
                           // values.
                           for (const char* p = info.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// Choosing a card must not write anything. With 2 days saved, both visits offer card 3, and the
// pair is still 2 and kDay in between.
TEST_F(DailyBonusTest, AVisitWithoutCollectingSavesNothingAndShowsTheSameCardAgain) {
  Save(2, kDay);
  StartIn("Bonus");
  ASSERT_EQ(TodaysCard(), 3);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Play1"));
  Step();
  EXPECT_EQ(SavedData::GetInt("DaysInARow"), 2);
  EXPECT_EQ(SavedData::GetInt("NextDay"), kDay);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Bonus"));
  Step();
  EXPECT_EQ(TodaysCard(), 3);
}

// The saved next day is tomorrow, so the visit skips. The scene must be covered and hidden at
// once, yet its template has to go on running until Play1 is loaded.
TEST_F(DailyBonusTest, ASkippedVisitHidesTheSceneBehindTheOverlayAndLeavesOnce) {
  Save(1, kDay + 1);
  StartIn("Bonus");
  auto* t = Active<Template32>();
  ASSERT_TRUE(t);
  // The first frame has asked for the next scene.
  EXPECT_EQ(t->state, Template::STAT_WAITING_NEXT);
  EXPECT_EQ(asks_.size(), 1u);
  EXPECT_FLOAT_EQ(Overlay()->alpha(), 1);
  for (engine::SceneObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    EXPECT_EQ(root->activeSelf(), root->name() == "camera") << root->name();
  EXPECT_FALSE(t->btnCollect) << "the first frame did not run";
  ASSERT_TRUE(StepUntilScene("Play1"));
  EXPECT_EQ(asks_.size(), 1u) << "the next scene is asked for once";
  EXPECT_FALSE(AudioPlayer::IsAudioPlaying()) << "no end sounds";
  EXPECT_EQ(SavedData::GetInt("coins", 0), 0);
}

// One day saved makes this day two, which pays 20: the 5 coins become 25 and stay there through
// three clicks.
TEST_F(DailyBonusTest, TodaysCardPulsesNearerTheCameraAndPaysOnceWithTheCheer) {
  Save(1, kDay);
  SavedData::SetInt("coins", 5);
  engine::SceneObject* card_object = nullptr;
  StartIn("Bonus");
  auto* t = Active<Template32>();
  ASSERT_TRUE(t);
  PlayObj* card = t->rewardCard.get();
  ASSERT_TRUE(card);
  card_object = card->gameObject();
  EXPECT_EQ(card_object->name(), "rw2");
  // Both positions are compared because a play object writes its own pose to the transform, so a
  // change to the transform alone would not last.
  EXPECT_FLOAT_EQ(card->position().z, 0.48f);
  EXPECT_FLOAT_EQ(card_object->transform()->position().z, 0.48f);
  EXPECT_FLOAT_EQ(engine::SceneObject::Find("rw3")->transform()->position().z, 0.5f);
  EXPECT_TRUE(card->GetComponent<engine::BoxCollider2D>());
  EXPECT_TRUE(t->btnCollect->GetComponent<engine::BoxCollider2D>());
  // Find does not return inactive objects, which is how a hidden button is recognised here.
  EXPECT_FALSE(engine::SceneObject::Find("btn_home")) << "home is hidden";
  ASSERT_TRUE(card->clickSound.audioClip);
  EXPECT_EQ(card->clickSound.audioClip->name(), "Builder_Click");
  EXPECT_FLOAT_EQ(card->clickSound.audioVoulme, 1);

  auto* controller = card->GetComponent<ScriptedAnimationController>();
  ASSERT_TRUE(controller);
  EXPECT_TRUE(controller->HasPlayingSlot(PlayObj::Event::IDLE, true));
  ASSERT_TRUE(controller->FindSlot(PlayObj::Event::IDLE));
  const std::shared_ptr<ScriptedAnimation> idle =
      controller->FindSlot(PlayObj::Event::IDLE)->animation();
  ASSERT_TRUE(idle);
  const AnimationSettings& s = *idle->settings();
  EXPECT_EQ(s.keyword(), "_pulsate");
  EXPECT_EQ(s.preset(), "idle_ani");
  EXPECT_FLOAT_EQ(s.speed(), 0.2f);
  EXPECT_FLOAT_EQ(s.amount(), 3);
  EXPECT_FLOAT_EQ(s.repeat(), 0);
  EXPECT_FLOAT_EQ(s.timeout(), 0);
  EXPECT_FALSE(s.random_timeout());
  EXPECT_FALSE(s.start_timeout());
  EXPECT_FALSE(s.invert());
  EXPECT_TRUE(s.bounce());
  EXPECT_FLOAT_EQ(s.scale().x, 0.1f);
  EXPECT_FLOAT_EQ(s.scale().y, 0.1f);
  EXPECT_FLOAT_EQ(s.anchor().x, 0);
  EXPECT_FLOAT_EQ(s.direction().y, 0);

  // The card itself collects too; the second tap does nothing.
  EXPECT_FALSE(MarkShown(2));
  card->onClick();
  card->onClick();
  Click("btn_collect");
  EXPECT_EQ(SavedData::GetInt("coins"), 25);
  EXPECT_TRUE(MarkShown(2)) << "today's card shows as collected";
  EXPECT_FALSE(MarkShown(3));
  ASSERT_TRUE(t->audioSource);
  EXPECT_TRUE(t->audioSource->isPlaying());
  EXPECT_EQ(t->audioSource->clip->name(), "Builder_Cheering");
  // Compares addresses, so another source playing the same clip would not count.
  bool tracked = false;
  for (const auto& ref : AudioPlayer::audioSourceList())
    tracked = tracked || ref.get() == t->audioSource.get();
  EXPECT_TRUE(tracked) << "the cheer is played with its end check";

  // The scene waits for the cheer (0.8 s) before its timeout state.
  StepSeconds(0.6f);
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  StepSeconds(0.4f);
  EXPECT_NE(t->state, Template::STAT_ENABLED);
  EXPECT_TRUE(StepUntilScene("Play1"));
  EXPECT_EQ(SavedData::GetInt("coins"), 25);
}

class BadRewardTextTest : public DailyBonusTest {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp and the test body, so the text
  // is there before the scene starts.
  BadRewardTextTest() { bonus_texts_[0] = "ten"; }
};

// Nothing is saved, so card 1, the one with text index 0, is today's. The streak advances to 1 and
// kDay + 1 although no coins are paid.
TEST_F(BadRewardTextTest, ARewardTextThatIsNotAWholeNumberPaysNothingButRecordsTheCollection) {
  StartIn("Bonus");
  Click("btn_collect");
  EXPECT_TRUE(Logged("is not a whole number"));
  EXPECT_EQ(SavedData::GetInt("coins", 0), 0);
  EXPECT_EQ(SavedData::GetInt("DaysInARow"), 1);
  EXPECT_EQ(SavedData::GetInt("NextDay"), kDay + 1);
  EXPECT_TRUE(StepUntilScene("Play1"));
}

// Blanks around the number and a minus sign are accepted. A lone sign, a fraction, trailing
// letters and a value beyond 32 bits give no value instead of a partial or clipped one.
TEST(WholeNumberText, ParsesOnlyWholeNumbers) {
  EXPECT_EQ(ParseWholeNumber("70"), 70);
  EXPECT_EQ(ParseWholeNumber(" 15\n"), 15);
  EXPECT_EQ(ParseWholeNumber("-3"), -3);
  for (const char* bad : {"", " ", "ten", "1.5", "12a", "99999999999", "+"})
    EXPECT_FALSE(ParseWholeNumber(bad).has_value()) << bad;
  EXPECT_EQ(FormatAmount(130), "130");
  EXPECT_EQ(FormatAmount(0), "0");
  EXPECT_EQ(FormatAmount(0.5f), "0.5");
}

}  // namespace
}  // namespace game::testing
