// The payers: coin-tree coins regrowing over wall-clock minutes, a tappable
// object paying once, and the counter's positioner.

#include "game/activities/coin_tree_coin.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/activities/binary_date.h"
#include "game/activities/clickable.h"
#include "game/activities/coin_system_positioner.h"
#include "game/objects/play_obj.h"
#include "game/tests/activities/coin_fixture.h"

namespace {

using engine::Vector3;
using game::BinaryDate;
using game::CoinTreeCoin;
using game::testing::CoinScene;

// The fill's x scale of 2 is the width of a full bar, and the wait of 10 is in minutes, so five
// minutes of growth show as a width of 1.
constexpr const char* kTree = R"(
  {"name": "bar", "transform": {"position": [0, -2, 0]}, "children": [
    {"name": "fill", "transform": {"scale": [2, 0.2, 1]},
     "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}}]}]},
  {"name": "tree coin", "transform": {"position": [-2, 0, 0]}, "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}}, {"type": "PlayObj"},
    {"type": "CoinTreeCoin", "fields": {"waitToComplete": 10, "coinsToAdd": 5,
                                        "progressbarSprite": "bar/fill"}}]},
  {"name": "gift", "transform": {"position": [2, 0, 0]}, "components": [
    {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
    {"type": "Clickable", "fields": {"coinsValue": 7}}]},
  {"name": "positioner", "components": [{"type": "CoinSystemPositioner"}]},)";

class PayersTest : public game::testing::CoinTest {
 protected:
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    return {CoinScene("Tree", "Template", kTree)};
  }
  // A null `last_time` leaves the key unset, which stands for a coin never collected. Both values
  // are saved before the scene starts because the coin and the counter read them there. The final
  // step lets the coin apply its growth before a test looks at it.
  void Start(const std::string* last_time) {
    WimoWORKS::SavedData::SetInt("coins", 0);
    if (last_time) WimoWORKS::SavedData::SetString("LastTimewhite", *last_time);
    StartIn("Tree");
    coin_ = engine::SceneObject::Find("tree coin")->GetComponent<CoinTreeCoin>();
    ASSERT_NE(coin_, nullptr);
    Step();
  }
  // The stored text of a collection `minutes_ago` minutes before now.
  static std::string MinutesAgo(double minutes_ago) {
    // A negative argument gives a time in the future, as left behind by a clock that was set back.
    return BinaryDate::LocalTimeText(engine::Time::UtcMilliseconds() -
                                     int64_t(minutes_ago * 60000));
  }
  float BarWidth() const { return coin_->progressbarSprite->transform()->localScale().x; }
  CoinTreeCoin* coin_ = nullptr;
};

TEST_F(PayersTest, ACoinNeverCollectedIsGrownAndPaysOnATap) {
  Start(nullptr);
  EXPECT_TRUE(coin_->completed);
  EXPECT_EQ(coin_->StorageKey(), "LastTimewhite");
  EXPECT_FALSE(coin_->progressBarObj->activeSelf());
  coin_->OnMouseDown();
  EXPECT_EQ(Counter()->currentCoins, 5);
  // The texts can be compared exactly because no frame runs and the test clock is not advanced
  // between the tap and this line.
  EXPECT_EQ(WimoWORKS::SavedData::GetString("LastTimewhite"),
            BinaryDate::LocalTimeText(engine::Time::UtcMilliseconds()));
  EXPECT_FALSE(coin_->completed);
  EXPECT_TRUE(coin_->progressBarObj->activeSelf());
  // The scale follows on the next frame, not within the tap.
  Step();
  EXPECT_NEAR(coin_->playObj->m_scale.x, 0, 1e-4f);
  // A second tap at once pays nothing.
  coin_->OnMouseDown();
  EXPECT_EQ(Counter()->currentCoins, 5);
  // Ten minutes later it is grown again.
  tw().clock().Advance(10 * 60 + 1);
  // 601 seconds have passed, one more than the ten-minute wait, and the coin notices on this
  // frame.
  Step();
  EXPECT_TRUE(coin_->completed);
}

TEST_F(PayersTest, ACoinGrowsWithTheMinutesSinceItsLastCollection) {
  struct Case {
    std::string stored;
    float progress;  // expected scale and bar fraction
    bool logs_warning;
  };
  // Progress is the minutes passed over the wait: 5 / 10 = 0.5. Thirty minutes in the future would
  // give -3, which is held at 0.
  const Case cases[] = {
      {MinutesAgo(5), 0.5f, false},
      {MinutesAgo(-30), 0, false},  // the clock went back: no growth
      {"not a date", 1, true},      // counts as grown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Drops the messages of the previous row, so a warning found below belongs to this one.
    tw().logs().Clear();
    Start(&c.stored);
    EXPECT_EQ(tw().logs().Contains("is not a date"), c.logs_warning);
    if (c.progress >= 1) {
      EXPECT_TRUE(coin_->completed);
      continue;
    }
    EXPECT_FALSE(coin_->completed);
    // A tolerance of 0.001 is 0.6 seconds of a ten-minute wait, which leaves room for a little
    // time passing since the table was built.
    EXPECT_NEAR(coin_->playObj->m_scale.x, c.progress, 1e-3f);
    EXPECT_NEAR(BarWidth(), 2 * c.progress, 1e-3f);
    // The bar shrinks in x only and keeps its height.
    EXPECT_FLOAT_EQ(coin_->progressbarSprite->transform()->localScale().y, 0.2f);
    // A tap before it is grown does nothing.
    coin_->OnMouseDown();
    EXPECT_EQ(Counter()->currentCoins, 0);
    // The stored time must survive an early tap, or tapping an unripe coin would restart its
    // growth.
    EXPECT_EQ(WimoWORKS::SavedData::GetString("LastTimewhite"), c.stored);
  }
}

TEST_F(PayersTest, AClickablePaysOnceEvenWhenTappedTwiceBeforeItGoes) {
  Start(nullptr);
  auto* gift = engine::SceneObject::Find("gift")->GetComponent<game::Clickable>();
  ASSERT_NE(gift->correctSound, nullptr);  // the default sound
  // Both taps fall in the same frame, when the object still exists. The first pays 7 and hides the
  // sprite, the second must find it already paid.
  gift->OnMouseUpAsButton();
  gift->OnMouseUpAsButton();
  EXPECT_EQ(Counter()->currentCoins, 7);
  EXPECT_FALSE(gift->GetComponent<engine::SpriteRenderer>()->enabled());
  Step();
  // The object outlives the payment by a few frames, so a tap in that time is tried as well before
  // it is gone.
  gift->OnMouseUpAsButton();
  EXPECT_EQ(Counter()->currentCoins, 7);
  StepSeconds(0.2f);
  EXPECT_EQ(engine::SceneObject::Find("gift"), nullptr);
}

TEST_F(PayersTest, ThePositionerCentresTheCounter) {
  Start(nullptr);
  // The scene file puts the counter at x 0.5, so 0 shows that the positioner moved it, while y
  // keeps its 3.
  EXPECT_FLOAT_EQ(Counter()->transform()->localPosition().x, 0);
  EXPECT_FLOAT_EQ(Counter()->transform()->localPosition().y, 3);
}

}  // namespace
