// The coin counter: every change of the balance, its storage, the flying
// coin and its labels, payments, a second counter and the get-coins popup.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/scene/scene_manager.h"
#include "game/activities/popup_get_coins.h"
#include "game/common/scroll_view_item_base.h"
#include "game/objects/play_obj.h"
#include "game/tests/activities/coin_fixture.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"

namespace {

using engine::Vector3;
using game::CoinSystem;
using game::GameManager;
using game::testing::CoinScene;

// Tests on the "Coins" scene that begin from a chosen stored balance. Each case sets up through
// Start, acts on the counter, then compares three values that change at different moments: the
// balance in memory, the saved "coins" value and the label.
class CoinSystemTest : public game::testing::CoinTest {
 protected:
  // The saved value has to be written before the scene starts, because the new counter takes its
  // balance from it. The coins switch is set after loading, so the counter stays visible even in
  // cases with coins off. The earned total is static and would otherwise carry over from one table
  // row to the next.
  void Start(int stored, bool coins_enabled = true) {
    WimoWORKS::SavedData::SetInt("coins", stored);
    StartIn("Coins");
    ASSERT_NE(Counter(), nullptr);
    GameManager::instance->coinsEnabled = coins_enabled;
    game::CoinCounter::totalEarnedCoinsInBranch = 0;
  }
  // Compares the clip as well as the playing state, so another sound on the same source does not
  // count. A missing source or sound set reads as not played.
  bool SoundPlayed() const {
    auto* src = Counter()->audioSource.get();
    const auto& sounds = game::AudioPlayer::defaultSounds();
    return src && sounds && src->clip == sounds->builderCompleted && src->isPlaying();
  }
};

struct AddCase {
  int value;
  bool enabled;
  int stored_at_once;  // "coins" right after the call (stored 100 before)
  bool flies;          // the balance label changes and the coin pulses
  bool sound;
};

TEST_F(CoinSystemTest, AddCoinsStoresAtOnceAndShowsTheBalanceWhenTheCoinArrives) {
  // The rows with coins off are not symmetric: an earning of 25 leaves the stored 100 alone, while
  // a loss of 10 is stored as 90. Zero changes nothing in either mode.
  const AddCase cases[] = {
      {0, true, 100, false, false},  {25, true, 125, true, true},    {-10, true, 90, true, false},
      {0, false, 100, false, false}, {25, false, 100, false, false}, {-10, false, 90, false, false},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value << ", coins " << c.enabled);
    Start(100, c.enabled);
    EXPECT_EQ(Balance(), "100");
    // The start lies three units left of and two below the counter, away from the anchor, so the
    // coin has a way to go and the old label can be seen first.
    Counter()->AddCoins(c.value, Counter()->transform()->position() + Vector3{-3, -2, 0});
    // The balance in memory follows every change, even one that is not stored: with coins off, 25
    // gives 125 here against 100 in storage.
    EXPECT_EQ(Counter()->currentCoins, 100 + c.value);
    EXPECT_EQ(Stored(), c.stored_at_once);
    EXPECT_EQ(Balance(), "100");  // not before the coin arrives
    // A coin is created for any nonzero amount. With coins off it is created as well but stays
    // where it is.
    EXPECT_EQ(Coins().size(), c.value == 0 ? 0u : 1u);
    // Only earnings count towards the total: 25 adds 25, while -10 leaves it at 0.
    EXPECT_FLOAT_EQ(game::CoinCounter::totalEarnedCoinsInBranch, c.value > 0 ? c.value : 0);
    if (c.value != 0) {
      EXPECT_EQ(Counter()->addedCoinsText->text, std::to_string(c.value));
    }
    if (c.flies) {
      ASSERT_TRUE(StepUntilBalance(std::to_string(100 + c.value)));
      EXPECT_EQ(SoundPlayed(), c.sound);
      // The amount shows in green or red while it grows to twice its size.
      Step(5);
      // Read five frames into the pulse, while the amount label is visible and the balance label
      // is dimmed to half. The 0.65 sits in the green channel for an earning and in the red one
      // for a loss.
      const engine::Color col = Counter()->addedCoinsText->color;
      EXPECT_GT(col.a, 0);
      EXPECT_FLOAT_EQ(c.value > 0 ? col.g : col.r, 0.65f);
      EXPECT_FLOAT_EQ(Counter()->currentCoinsText->color.a, 0.5f);
      // Long enough for both pulses to end, after which the coin is gone and the two labels have
      // swapped their visibility back.
      StepSeconds(1.2f);
      EXPECT_TRUE(Coins().empty());
      EXPECT_FLOAT_EQ(Counter()->addedCoinsText->color.a, 0);
      EXPECT_FLOAT_EQ(Counter()->currentCoinsText->color.a, 1);
    } else {
      StepSeconds(2);
      EXPECT_EQ(Balance(), "100");
      EXPECT_FALSE(SoundPlayed());
      EXPECT_EQ(Coins().size(), c.value == 0 ? 0u : 1u);  // never flies
    }
    // Checked again after the flight, since the arrival must not store the amount a second time:
    // 125 stays 125.
    EXPECT_EQ(Stored(), c.stored_at_once);
  }
}

TEST_F(CoinSystemTest, LeavingTheSceneWhileTheCoinFliesKeepsTheChange) {
  for (int value : {25, -10}) {
    SCOPED_TRACE(value);
    Start(100);
    Counter()->AddCoins(value, {-3, -3, 0});
    ASSERT_FALSE(Coins().empty());
    // The scene changes before the coin arrives, so the first label never showed the new amount.
    // The label of the next scene can only read 125 or 90 if the change was kept when AddCoins was
    // called.
    ASSERT_TRUE(engine::SceneManager::LoadScene("Coins2"));
    Step();
    EXPECT_EQ(Balance(), std::to_string(100 + value));
    EXPECT_EQ(Counter()->currentCoins, 100 + value);
  }
}

TEST_F(CoinSystemTest, TheCoinFliesWithItsXPushedOnAndPulsesTwiceAtTheAnchor) {
  Start(0);
  const Vector3 anchor = Counter()->coinPos->position();
  Counter()->AddCoins(5, anchor + Vector3{-2, 0, 0});
  ASSERT_EQ(Coins().size(), 1u);
  engine::SceneObject* coin = Coins()[0];
  // The first step ran inside the call: the move plus three quarters of it.
  const float step = 10 * engine::Time::deltaTime();
  // With a frame of 0.02 seconds, for example, a step is 0.2 units and the coin stands at 2 - 0.35
  // = 1.65 units left of the anchor when the call returns.
  EXPECT_NEAR(coin->transform()->position().x, anchor.x - 2 + 1.75f * step, 1e-4f);
  // The anchor's z is added to the z passed in, which here is the anchor's own, hence the doubled
  // value.
  EXPECT_FLOAT_EQ(coin->transform()->position().z, anchor.z + anchor.z);
  ASSERT_TRUE(StepUntilBalance("5"));
  // An exact comparison: the coin is put on the anchor on arrival and does not stop a fraction of
  // a step beside it.
  EXPECT_EQ(coin->transform()->position(), anchor);
  // Its scale rises to 0.625 and falls back to 0.5 twice, then it goes.
  std::vector<float> scales;
  // The scale is read before the step because the coin may be gone after it. The limit of 200
  // samples ends the loop if the coin is never removed.
  while (!Coins().empty() && scales.size() < 200) {
    scales.push_back(coin->transform()->localScale().x);
    Step();
  }
  // The last scale seen is one step above 0.5, shrinking: the frame that
  // brought it back to 0.5 the second time removed the coin.
  int returns = 0;
  float peak = 0;
  for (size_t i = 1; i < scales.size(); ++i) {
    peak = std::max(peak, scales[i]);
    // Counts a crossing from above 0.5 to 0.5 or below between two neighbouring samples, so it
    // does not depend on a sample hitting 0.5 exactly.
    if (scales[i] <= 0.5f && scales[i - 1] > 0.5f) ++returns;
  }
  ASSERT_GE(scales.size(), 2u);
  EXPECT_EQ(returns, 1);
  EXPECT_LT(scales.back(), scales[scales.size() - 2]);
  // The scale changes by the frame time, so one more step from the last sample must reach 0.5. The
  // small tolerance absorbs float rounding.
  EXPECT_LE(scales.back() - engine::Time::deltaTime(), 0.5f + 1e-5f);
  EXPECT_GE(peak, 0.625f);
  // The turn happens on the first frame at or past 0.625, so the peak may overshoot by an amount
  // that depends on the frame length.
  EXPECT_LT(peak, 0.625f + 2 * engine::Time::deltaTime());
}

TEST_F(CoinSystemTest, TryPayingCoinsPaysOnlyWhatTheBalanceCovers) {
  Start(100);
  // One coin more than the balance is refused as a whole: memory, storage and label all keep 100.
  EXPECT_FALSE(Counter()->TryPayingCoins(101));
  EXPECT_EQ(Counter()->currentCoins, 100);
  EXPECT_EQ(Stored(), 100);
  EXPECT_EQ(Balance(), "100");
  EXPECT_TRUE(Counter()->IsEnaughCoins(100));
  EXPECT_FALSE(Counter()->IsEnaughCoins(101));
  // The exact balance is enough. Unlike AddCoins, a payment updates the label within the call and
  // sends no coin, so no frame is stepped before the checks.
  EXPECT_TRUE(Counter()->TryPayingCoins(100));
  EXPECT_EQ(Counter()->currentCoins, 0);
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(Balance(), "0");
  EXPECT_TRUE(Coins().empty());
}

class TwoCountersTest : public game::testing::CoinTest {
 protected:
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    return {CoinScene("Coins", "Template", game::testing::CounterJson("Coin System 2"))};
  }
};

TEST_F(TwoCountersTest, TheSecondCounterDeactivatesItselfAndTheFirstKeepsWorking) {
  WimoWORKS::SavedData::SetInt("coins", 7);
  StartIn("Coins");
  // The search includes inactive objects, without which the deactivated second counter would not
  // be found.
  const auto counters = engine::SceneObject::FindObjectsOfType<CoinSystem>(true);
  ASSERT_EQ(counters.size(), 2u);
  // Picks the second counter by name, so the test does not depend on the order of the search
  // result.
  engine::SceneObject* second = counters[0]->gameObject()->name() == "Coin System 2"
                                    ? counters[0]->gameObject()
                                    : counters[1]->gameObject();
  EXPECT_FALSE(second->activeSelf());
  ASSERT_NE(Counter(), nullptr);
  EXPECT_EQ(Counter()->gameObject()->name(), "Coin System");
  Counter()->AddCoins(3, {});
  EXPECT_TRUE(StepUntilBalance("10"));
  EXPECT_EQ(Stored(), 10);
}

class HiddenCoinsTest : public game::testing::CoinTest {
 protected:
  // A scene with its own game manager copy, which hides the counter when
  // coins are off.
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    return {CoinScene("Coins", "Template",
                      R"({"name": "GameManager", "components": [{"type": "GameManager"}]},)")};
  }
};

TEST_F(HiddenCoinsTest, ACounterHiddenAtCreationPaysFromTheStoredBalance) {
  WimoWORKS::SavedData::SetInt("coins", 50);
  // The title is loaded first to have a game manager whose switch can be turned off before the
  // "Coins" scene creates its counter. Start does it the other way round and leaves the counter
  // visible.
  ASSERT_TRUE(engine::SceneManager::LoadScene("Title"));
  GameManager::instance->coinsEnabled = false;
  ASSERT_TRUE(engine::SceneManager::LoadScene("Coins"));
  Step();
  ASSERT_NE(Counter(), nullptr);
  EXPECT_FALSE(Counter()->gameObject()->activeSelf());
  // Followed through: 50 - 20 = 30 and 30 - 5 = 25 are both stored, then 25 + 40 = 65 exists in
  // memory only.
  EXPECT_TRUE(Counter()->TryPayingCoins(20));
  EXPECT_EQ(Stored(), 30);
  Counter()->AddCoins(-5, {});
  EXPECT_EQ(Stored(), 25);
  Counter()->AddCoins(40, {});  // an earning without visible coins stays in memory
  EXPECT_EQ(Stored(), 25);
  EXPECT_EQ(Counter()->currentCoins, 65);
}

// ------------------------------------------------------------ get-coins popup

constexpr const char* kPopup = R"({"name": "gui_get_coins", "components": [
      {"type": "Animator"}, {"type": "PopupGetCoins", "fields": {"btnWatchAd": "gui_get_coins/watch"}}],
    "children": [{"name": "watch", "active": false, "components": [{"type": "Button"}]}]},
  {"name": "toy", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                                 {"type": "PlayObj"}]},)";

class PopupTest : public game::testing::CoinTest {
 protected:
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    return {CoinScene("Coins", "Template", kPopup), CoinScene("Theater2", "Template39", kPopup),
            CoinScene("Bonus", "Template32", kPopup), CoinScene("NoPopup", "Template")};
  }
  // The settings and the ad state are static and outlive a test, so they are reset before the base
  // class tears down the game.
  void TearDown() override {
    WimoWORKS::AppConfig::settings.reset();
    WimoWORKS::AdServices::Reset();
    CoinTest::TearDown();
  }
};

struct PopupCase {
  bool rewarded;
  const char* scene;
  int ad_state;
  bool opens;
};

TEST_F(PopupTest, TheCounterOpensThePopupOnlyWhereRewardedAdsCanBeOffered) {
  // The first row meets every condition. Each later row changes just one of them: the setting, the
  // ad state, the scene type or the presence of a popup.
  const PopupCase cases[] = {
      {true, "Coins", 3, true},     {false, "Coins", 3, false}, {true, "Coins", 0, false},
      {true, "Theater2", 3, false}, {true, "Bonus", 3, false},  {true, "NoPopup", 3, false},
  };
  for (const PopupCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.scene << " rewarded " << c.rewarded << " state " << c.ad_state);
    WimoWORKS::AppConfigSettings settings;
    settings.rewarded_ads_enabled = c.rewarded;
    WimoWORKS::AppConfig::settings = settings;
    WimoWORKS::AdServices::SetState(c.ad_state);
    StartIn(c.scene);
    ASSERT_NE(Counter(), nullptr);
    engine::SceneObject* toy = engine::SceneObject::Find("toy");
    // "NoPopup" has no toy either, so there the item goes on the counter's own object.
    game::ScrollViewItemBase* item =
        (toy ? toy : Counter()->gameObject())->AddComponent<game::ScrollViewItemBase>();
    Counter()->ShowGetCoinsPopup();
    engine::SceneObject* popup_obj = engine::SceneObject::Find("gui_get_coins");
    auto* popup = popup_obj ? popup_obj->GetComponent<game::PopupGetCoins>() : nullptr;
    if (popup) {
      EXPECT_EQ(popup->isActive, c.opens);
      // The scene file has the watch button inactive, so finding it active shows that opening the
      // popup turned it on.
      EXPECT_EQ(popup->btnWatchAd->gameObject()->activeSelf(), c.opens);
    } else {
      EXPECT_FALSE(c.opens);
    }
    if (toy) {
      EXPECT_EQ(toy->GetComponent<game::PlayObj>()->inputAllowed, !c.opens);
    }
    // An opened popup blocks input on play objects and scroll items alike. A refused call must
    // leave both usable, or the scene would be stuck with no popup to close.
    EXPECT_EQ(item->inputAllowed, !c.opens);
  }
}

TEST_F(PopupTest, ATapOnTheCounterOpensThePopupOnlyWhileItsSpriteShows) {
  WimoWORKS::AppConfigSettings settings;
  settings.rewarded_ads_enabled = true;
  WimoWORKS::AppConfig::settings = settings;
  WimoWORKS::AdServices::SetState(3);
  StartIn("Coins");
  auto* popup = engine::SceneObject::Find("gui_get_coins")->GetComponent<game::PopupGetCoins>();
  // Only the renderer is switched off and the object stays active, so the two taps differ in
  // nothing but the sprite's visibility.
  Counter()->spriteRenderer->SetEnabled(false);
  Counter()->OnMouseDown();
  EXPECT_FALSE(popup->isActive);
  Counter()->spriteRenderer->SetEnabled(true);
  Counter()->OnMouseDown();
  EXPECT_TRUE(popup->isActive);
}

TEST_F(CoinSystemTest, CenteringKeepsYAndZ) {
  Start(0);
  Counter()->transform()->SetLocalPosition({2, 3, -1});
  Counter()->CenterCoinSysyem();
  // Only the local x goes to 0: (2, 3, -1) becomes (0, 3, -1).
  EXPECT_EQ(Counter()->transform()->localPosition(), (Vector3{0, 3, -1}));
  const Vector3 p = CoinSystem::CoinSystemPosition();
  EXPECT_FLOAT_EQ(p.y, 3.5f);
  EXPECT_FLOAT_EQ(p.z, -9.01f);
}

}  // namespace
