/*
 * Follows the earnings screen from its count-up through the offer to double the coins and out to
 * Play1. Open puts the branch total in a static counter and loads the screen, which counts up to
 * it, waits for input, and pays if a rewarded video is completed. The tests step frame by frame
 * until a state is reached, then click, and compare the shown text with the saved coins. The last
 * part feeds altered scene texts to the template scene check and expects one problem for each
 * removed name or component.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_template.h"
#include "game/tests/templates/reward_scenes_fixture.h"

namespace game::testing {
namespace {

using WimoWORKS::SavedData;

class EarningsTest : public RewardScenesTest {
 protected:
  // Ads running (unless `ads`), the branch total, then the screen.
  void Open(float total, bool ads = true) {
    // Without this call the screen skips itself, which one test relies on.
    if (ads) StartAds();
    SavedData::SetInt("coins", 0);
    // Another scene is started first, so that the total can be set while the game runs and before
    // the earnings screen loads and reads it.
    StartIn("Title");
    CoinCounter::totalEarnedCoinsInBranch = total;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Earn"));
    Step();
  }
  Template54* Screen() { return Active<Template54>(); }
  std::string Shown() {
    engine::SceneObject* o = engine::SceneObject::Find("earned_coins_amount");
    // The placeholder tells a missing or hidden text object from one that shows an empty text.
    return o ? o->GetComponent<engine::WorldText>()->text : std::string("<none>");
  }
  // Steps until the screen's state is `state`; the frames taken, -1 after `max`.
  int StepUntilState(int state, int max = 400) {
    for (int i = 0; i < max; ++i) {
      // The state is checked before stepping, so a state already reached gives 0. The screen may
      // be absent between scenes, hence the null test.
      if (Screen() && Screen()->state == state) return i;
      Step();
    }
    return -1;
  }
  // Find skips inactive objects, so a hidden button gives false just as a missing one does.
  bool DoubleButtonShown() {
    engine::SceneObject* o = engine::SceneObject::Find("btn_double_coins");
    return o != nullptr;
  }
};

// One total with the length of its count-up and the text left at the end.
struct CountCase {
  float total;
  int frames;  // counting frames to the waiting state; -1: never
  const char* shown;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.total;
}

class CountTest : public EarningsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTest, TheCountUpTakesAbout130FramesAndEndsOnTheTotal) {
  const CountCase& c = GetParam();
  {
    Open(c.total);
    ASSERT_GE(StepUntilState(Template54::STAT_COUNTING_COINS), 0);
    // Exact comparison of floats works because both sides are the same division. For 130 the steps
    // are 1 and 130 / 129.
    EXPECT_EQ(Screen()->coinIncrement, c.total / 130);
    EXPECT_EQ(Screen()->doubledCoinsIncrement, c.total / 129);
    if (c.total == 130) {
      Step(40);
      EXPECT_EQ(Shown(), "40") << "one coin per frame";
      // The 40 frames already stepped are added back: 40 + 90 = 130.
      EXPECT_EQ(StepUntilState(Template54::STAT_WAITING_INPUT) + 40, c.frames);
    } else {
      // A total of 0 does not reach the waiting state, so the search gives up after 400 frames and
      // returns -1, the value in that row.
      EXPECT_EQ(StepUntilState(Template54::STAT_WAITING_INPUT), c.frames);
    }
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(DoubleButtonShown(), c.frames >= 0);
    // With nothing earned there is no doubling offer and no waiting state, so the way out by the
    // home button is checked separately.
    if (c.frames < 0) {
      Click("btn_home");
      EXPECT_TRUE(StepUntilScene("Play1")) << "home still leaves";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Totals, CountTest,
                         ::testing::Values(CountCase{0, -1, "0"}, CountCase{57, 128, "57"},
                                           CountCase{130, 130, "130"},
                                           CountCase{1000, 129, "1000"}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                           return "Total" + std::to_string(static_cast<int>(info.param.total));
                         });

// The payment drops the fraction while the text keeps it: 57.9 pays 57 and is shown doubled as
// 115.8. The coins are saved when the doubling starts, not when its animation ends.
TEST_F(EarningsTest, ACompletedVideoPaysTheTotalOnceAndShowsItDoubled) {
  Open(57.9f);
  ASSERT_GE(StepUntilState(Template54::STAT_WAITING_INPUT), 0);
  Click("btn_double_coins");
  EXPECT_EQ(Screen()->state, Template::STAT_SHOWING_VIDEO_AD);
  ASSERT_TRUE(StepUntilAdEnds());
  Step();
  EXPECT_EQ(Screen()->state, Template54::STAT_DOUBLING_COINS);
  EXPECT_EQ(SavedData::GetInt("coins"), 57) << "paid on the confirmed video";
  // The completion flag is cleared once it has been used, so it cannot count for a second payment.
  EXPECT_FALSE(WimoWORKS::AdServices::ad_completed);
  EXPECT_FALSE(DoubleButtonShown());
  ASSERT_GE(StepUntilState(Template54::STAT_END_ANIMATION), 0);
  EXPECT_EQ(Shown(), "115.8");
  engine::Animator* bg = engine::SceneObject::Find("earnings_bg")->GetComponent<engine::Animator>();
  EXPECT_EQ(bg->GetCurrentAnimatorStateInfo(0).name, "earnings_bg_end");
  EXPECT_TRUE(StepUntilScene("Play1"));
  EXPECT_EQ(SavedData::GetInt("coins"), 57) << "no second payment";
}

// Because the payment comes before the doubling animation, cutting that animation short with
// btn_next must still leave 57 coins.
TEST_F(EarningsTest, LeavingRightAfterTheVideoKeepsTheDoubling) {
  Open(57);
  ASSERT_GE(StepUntilState(Template54::STAT_WAITING_INPUT), 0);
  Click("btn_double_coins");
  ASSERT_TRUE(StepUntilAdEnds());
  Step();
  ASSERT_EQ(Screen()->state, Template54::STAT_DOUBLING_COINS);
  Click("btn_next");
  EXPECT_TRUE(StepUntilScene("Play1"));
  EXPECT_EQ(SavedData::GetInt("coins"), 57);
}

TEST_F(EarningsTest, AVideoClosedEarlyPaysNothingAndWaitsAgain) {
  // Copies the default answer and changes one field, so the ad loads and shows as usual and
  // differs only in not being completed.
  WimoWORKS::testing::ScriptedAnswer a = adapter->default_answer;
  a.completed = false;
  adapter->Script("double_coins", a);
  Open(57);
  ASSERT_GE(StepUntilState(Template54::STAT_WAITING_INPUT), 0);
  Click("btn_double_coins");
  ASSERT_TRUE(StepUntilAdEnds());
  Step();
  EXPECT_EQ(Screen()->state, Template54::STAT_WAITING_INPUT);
  EXPECT_EQ(SavedData::GetInt("coins"), 0);
}

// A refused show sends the screen back to its enabled state, unlike an ad that was not filled,
// which leaves it waiting.
TEST_F(EarningsTest, ARefusedShowWarnsAndReplaysTheIntroBackToWaiting) {
  WimoWORKS::testing::ScriptedAnswer a = adapter->default_answer;
  a.refuse_show = true;
  adapter->Script("double_coins", a);
  Open(57);
  ASSERT_GE(StepUntilState(Template54::STAT_WAITING_INPUT), 0);
  Click("btn_double_coins");
  EXPECT_EQ(Screen()->state, Template::STAT_ENABLED);
  EXPECT_EQ(Warning()->shown, 1);
  // A limit of 5 frames proves that the count-up, about 130 frames long, is not run again.
  EXPECT_GE(StepUntilState(Template54::STAT_WAITING_INPUT, 5), 0);
  EXPECT_EQ(Shown(), "57");
  EXPECT_EQ(SavedData::GetInt("coins"), 0);
}

TEST_F(EarningsTest, NoDoublingOfferWhenRewardedAdsAreOff) {
  // Changed before Open, so the setting is in place when the screen loads.
  Settings().rewarded_ads_enabled = false;
  Open(57);
  ASSERT_GE(StepUntilState(Template54::STAT_WAITING_INPUT), 0);
  EXPECT_FALSE(DoubleButtonShown());
}

TEST_F(EarningsTest, NoDoublingOfferWhileNoConfigurationIsApplied) {
  // The ads start while settings still exist, and then the settings are dropped. Passing false to
  // Open keeps it from starting the ads a second time.
  StartAds();
  WimoWORKS::AppConfig::settings.reset();
  Open(57, false);
  ASSERT_GE(StepUntilState(Template54::STAT_WAITING_INPUT), 0);
  EXPECT_FALSE(DoubleButtonShown());
}

TEST_F(EarningsTest, TheDoublingWithoutAFilledAdWarnsAndKeepsWaiting) {
  WimoWORKS::testing::ScriptedAnswer a = adapter->default_answer;
  // With no ad loaded the click cannot begin a show, so the state does not change and the player
  // gets the warning.
  a.load = WimoWORKS::testing::ScriptedAnswer::Load::NoFill;
  adapter->Script("double_coins", a);
  Open(57);
  ASSERT_GE(StepUntilState(Template54::STAT_WAITING_INPUT), 0);
  Click("btn_double_coins");
  EXPECT_EQ(Screen()->state, Template54::STAT_WAITING_INPUT);
  EXPECT_EQ(Warning()->shown, 1);
}

// The skip covers the screen with an opaque overlay and leaves without paying the 57 coins.
TEST_F(EarningsTest, TheScreenIsSkippedWhileAdsAreDisabled) {
  Open(57, false);
  ASSERT_TRUE(Screen());
  EXPECT_EQ(Screen()->state, Template::STAT_WAITING_NEXT);
  EXPECT_FLOAT_EQ(Overlay()->alpha(), 1);
  EXPECT_TRUE(StepUntilScene("Play1"));
  EXPECT_EQ(SavedData::GetInt("coins"), 0);
}

class LeaveTest : public EarningsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LeaveTest, NextAndHomeLeaveAtOnceDuringTheCount) {
  const char* button = GetParam();
  {
    Open(130);
    ASSERT_GE(StepUntilState(Template54::STAT_COUNTING_COINS), 0);
    // Counted before the click and compared right after it with no step between, so the request
    // for the next scene must come from the click itself.
    const size_t asks = asks_.size();
    Click(button);
    EXPECT_EQ(asks_.size(), asks + 1);
    EXPECT_TRUE(StepUntilScene("Play1"));
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeaveTest, ::testing::Values("btn_next", "btn_home"));

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Problems of a scene file text with the test game's types registered.
class RewardSceneCheckTest : public RewardScenesTest {
 protected:
  // Wraps the objects in a scene text, parses it and returns what the template check finds. A text
  // that cannot be parsed fails the test and returns one entry, so it is not mistaken for a scene
  // without problems.
  std::vector<std::string> Check(const std::string& type, const std::string& objects) {
    SceneSpec s = Spec("Checked", type, "Play1");
    s.extra_objects = objects;
    std::vector<std::string> errors;
    auto scene = engine::SceneTemplate::Parse("Checked", SceneJson(s, false),
                                              engine::SceneTemplate::Kind::Scene,
                                              engine::ComponentRegistry::Instance(), &errors);
    EXPECT_TRUE(scene) << (errors.empty() ? "" : errors[0]);
    return scene ? CheckTemplateScene(*scene) : std::vector<std::string>{"unreadable"};
  }
  // Renames the object instead of removing it, so its components stay and just the name is
  // missing. The argument is a copy, and a name that is not found leaves it unchanged.
  static std::string Without(std::string objects, const std::string& name) {
    const size_t at = objects.find("\"name\": \"" + name + "\"");
    // Nine is the length of the text from the first quote of "name" to the opening quote of the
    // value.
    if (at != std::string::npos) objects.replace(at + 9, name.size(), "renamed_" + name);
    return objects;
  }
};

TEST_F(RewardSceneCheckTest, DailyBonusAndEarningsScenesNeedTheirNamedObjects) {
  const std::string bonus = BonusObjects({"10", "20", "30", "40", "50", "60", "70"});
  EXPECT_TRUE(Check("Template32", bonus).empty());
  for (const char* name : {"btn_collect", "btn_home"}) {
    const auto problems = Check("Template32", Without(bonus, name));
    ASSERT_EQ(problems.size(), 1u) << name;
    EXPECT_NE(problems[0].find(std::string("\"") + name + "\""), std::string::npos) << problems[0];
  }
  EXPECT_TRUE(Check("Template54", EarnObjects()).empty());
  for (const char* name : {"btn_next", "btn_home", "btn_double_coins", "earned_coins_amount",
                           "collectCoinsPicture", "starAward", "earnings_bg"}) {
    const auto problems = Check("Template54", Without(EarnObjects(), name));
    // Exactly one problem shows that a missing object is reported once and does not set off
    // reports about the others.
    ASSERT_EQ(problems.size(), 1u) << name;
    EXPECT_NE(problems[0].find(name), std::string::npos) << problems[0];
  }
  // The right name without its component is reported too.
  std::string no_animator = EarnObjects();
  const std::string animator =
      R"({"type": "Animator", "fields": {"controller": "resources/earnings_bg.controller"}})";
  // The object keeps its name and gets another component. If the animator text were not found,
  // replace would throw instead of testing an unchanged scene.
  no_animator.replace(no_animator.find(animator), animator.size(), R"({"type": "SpriteRenderer"})");
  EXPECT_EQ(Check("Template54", no_animator).size(), 1u);
  // The cinema template has no required objects of its own, so an empty list passes.
  EXPECT_TRUE(Check("Template39", "").empty());
}

}  // namespace
}  // namespace game::testing
