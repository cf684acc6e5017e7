// The get-coins popup (rewarded ad for 200 coins, closing and giving input
// back), the buy popup's layout and outcomes, the no-videos warning and the
// hiding of rewarded-ad offers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/image.h"
#include "game/activities/popup_buy.h"
#include "game/activities/video_ads_handler.h"
#include "game/tests/activities/locks_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using game::PopupGetCoins;
using game::testing::CoinScene;
using S = PopupGetCoins::GameState;
using WimoWORKS::AdServices;
using WimoWORKS::testing::ScriptedAnswer;

// Drives the get-coins, warning and buy popups through whole scenes and checks their state,
// animations, input and coin balance. The get-coins tests share a "Shop" scene that adds the popup
// and an ad badge to the template; they open the popup through the coin counter, then advance
// frames and compare. In the watch-ad test, ad answers are scripted and reloaded before the scene
// starts, so each round meets its own answer. The buy popup is assembled by hand in its fixture
// instead, and its tests call it directly.
constexpr const char* kHandler =
    R"({"name": "ad_badge", "components": [{"type": "VideoAdsHandler"}]},)";

// The scene is registered by name here, and tests enter it with Open or StartIn. OpenPopup steps
// 0.6 s because both a tap outside and the return of input depend on how far an animation has run.
// Its check for a missing popup doesn't stop the test, so a null pointer would still be returned.
class PopupsTest : public game::testing::LocksTest {
 protected:
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    return {CoinScene("Shop", "Template", game::testing::PopupJson() + kHandler)};
  }
  // The popup opened by the counter and its opening animation past half.
  PopupGetCoins* OpenPopup() {
    Counter()->ShowGetCoinsPopup();
    PopupGetCoins* popup = Popup();
    EXPECT_TRUE(popup && popup->isActive);
    StepSeconds(0.6f);
    return popup;
  }
  // Stands for the game behind the popup: its inputAllowed flag shows whether play input is
  // blocked. The lookup has no null check, so the scene must contain "toy".
  game::PlayObj* Toy() const { return SceneObject::Find("toy")->GetComponent<game::PlayObj>(); }
};

// One scripted ad outcome with what it must lead to. A case can be unpaid without a warning: an ad
// that was shown but not completed just leaves the popup open, while one that could not be shown
// brings the warning up.
struct WatchCase {
  const char* name;
  ScriptedAnswer answer;
  bool paid;
  bool warning;
  std::vector<S> path;  // the popup's states after the tap, each once
};

// Gives the base answer that the cases then alter one field at a time, so each differs from a
// normal ad by a single cause.
ScriptedAnswer Answer(bool completed = true) {
  ScriptedAnswer a;
  a.load_seconds = 0.1;
  a.on_screen_seconds = 2;  // below the reward time: only the flag counts
  a.completed = completed;
  return a;
}

TEST_F(PopupsTest, TheWatchAdButtonPaysACompletedAdOnceAndOtherwiseStaysOpen) {
  ScriptedAnswer no_fill = Answer(), refused = Answer(), endless = Answer();
  no_fill.load = ScriptedAnswer::Load::NoFill;
  refused.refuse_show = true;
  endless.never_closes = true;
  const WatchCase cases[] = {
      {"completed",
       Answer(true),
       true,
       false,
       {S::SHOW_AD, S::SHOWING_AD, S::ENABLE_TOUCHES, S::ENABLED}},
      {"not completed", Answer(false), false, false, {S::SHOW_AD, S::SHOWING_AD, S::ENABLED}},
      {"no fill", no_fill, false, true, {S::SHOW_AD, S::ENABLED}},
      {"refused", refused, false, true, {S::SHOW_AD, S::ENABLED}},
      // Last: the adapter stays in its show after the watchdog.
      {"never closes", endless, false, false, {S::SHOW_AD, S::SHOWING_AD, S::ENABLED}},
  };
  StartAds();
  for (const WatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The script has to be in place before ReloadAds, because an answer takes effect when the ad
    // is loaded; an ad loaded earlier would still play the previous case.
    adapter->Script("not_enough_coins", c.answer);
    // A new load with this answer.
    ReloadAds();
    // Both the stored and the displayed balance are checked later, so each round restarts from 10
    // whatever the last one paid: 10 + 200 = 210 for a completed ad, 10 otherwise.
    WimoWORKS::SavedData::SetInt("coins", 10);
    StartIn("Shop");
    PopupGetCoins* popup = OpenPopup();
    AdServices::ad_completed = false;
    popup->btnWatchAd->OnPointerClick();
    // The state is read before any frame runs, so SHOW_AD is recorded even if the popup leaves it
    // in the very next step.
    std::vector<S> path{popup->state};
    Vector3 coin_start;
    bool coin_seen = false;
    // The 4200 frames are only an upper bound. If a case never settles, the loop runs out and the
    // checks below report it instead of the test hanging.
    for (int i = 0; i < 60 * 70; ++i) {
      // Only the ad services' own watchdog may end a show that never closes.
      if (c.answer.never_closes) adapter->ad_failed_timeout = 1000;
      Step();
      // Only the first sighting is kept, since the coin moves on afterwards and its later
      // positions would say nothing about where it set out.
      if (!coin_seen && !Coins().empty()) {
        coin_seen = true;
        coin_start = Coins()[0]->transform()->position();
      }
      if (popup->state != path.back()) path.push_back(popup->state);
      // All three conditions are needed: the popup may be ready again while the ad services or the
      // full-screen ad are still finishing, and the next round must not start over them.
      if (AdServices::state() == AdServices::STATE_ENABLED && popup->state == S::ENABLED &&
          !engine::standins::FullScreenActivity::IsActive())
        break;
    }
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(Counter()->currentCoins, c.paid ? 210 : 10);
    EXPECT_EQ(Stored(), c.paid ? 210 : 10);
    // The completion flag must be down again even after the paid case; left up, it could count for
    // a second payment.
    EXPECT_FALSE(AdServices::ad_completed);
    EXPECT_EQ(AnimatorState("warning"),
              c.warning ? "no_videos_available_warning" : std::string("idle"));
    if (c.paid) {
      // The coin set out from the watch-ad button; the popup hides after the coins' "end".
      ASSERT_TRUE(coin_seen);
      const Vector3 button = popup->btnWatchAd->transform()->position();
      EXPECT_LT(std::hypot(coin_start.x - button.x, coin_start.y - button.y), 0.5f);
      // The popup is checked after one second and the balance again three seconds later, so a late
      // second payment would show up as 410.
      StepSeconds(1);
      EXPECT_FALSE(popup->isActive);
      EXPECT_EQ(AnimatorState("gui_get_coins"), "get_coins_hidden");
      StepSeconds(3);
      EXPECT_EQ(Counter()->currentCoins, 210) << "paid once";
    } else {
      EXPECT_TRUE(popup->isActive);
      EXPECT_EQ(AnimatorState("gui_get_coins"), "get_coins_show");
    }
    // Done with this round: the warning goes.
    if (c.warning) SceneObject::Find("warning")->GetComponent<game::WarningPopup>()->OnMouseDown();
    EXPECT_NE(AnimatorState("warning"), "no_videos_available_warning");
  }
}

// Follows one popup through its timeline. After opening, "start" still plays at 0.6 s and "loop"
// at 1.2 s. On closing, isActive drops at once, but input is still blocked at 0.4 s and returns by
// 0.6 s, so isActive alone doesn't tell that the game accepts touches.
TEST_F(PopupsTest, InputComesBackOnlyOnceTheClosingAnimationIsPastHalf) {
  Open("Shop", 0);
  PopupGetCoins* popup = OpenPopup();
  EXPECT_FALSE(Toy()->inputAllowed);
  EXPECT_EQ(popup->animationState->GetCurrent(0)->animation_name, "start") << "coins play";
  StepSeconds(0.6f);
  EXPECT_EQ(popup->animationState->GetCurrent(0)->animation_name, "loop");
  popup->btnClose->OnPointerClick();
  EXPECT_FALSE(popup->isActive);
  EXPECT_EQ(popup->state, S::ENABLE_TOUCHES);
  EXPECT_EQ(AnimatorState("gui_get_coins"), "get_coins_close");
  EXPECT_EQ(popup->animationState->GetCurrent(0)->animation_name, "end");
  StepSeconds(0.4f);
  EXPECT_FALSE(Toy()->inputAllowed);
  StepSeconds(0.2f);
  EXPECT_TRUE(Toy()->inputAllowed);
  EXPECT_EQ(popup->state, S::ENABLED);
  // Closed, the buttons do nothing.
  popup->btnWatchAd->OnPointerClick();
  EXPECT_EQ(popup->state, S::ENABLED);
}

TEST_F(PopupsTest, ATapOutsideClosesThePopupOnlyInTheSecondHalfOfItsOpening) {
  Open("Shop", 0);
  Counter()->ShowGetCoinsPopup();
  PopupGetCoins* popup = Popup();
  // Press and release each get their own frame, so the popup can see them as separate events.
  auto tap = [&](engine::Vector2 at) {
    engine::Input::FeedMouseButton(0, true, at);
    Step();
    engine::Input::FeedMouseButton(0, false, at);
    Step();
  };
  // 128 x 96 pixels over 10.24 x 7.68 units: the popup covers x 44..84, y 29..67.
  StepSeconds(0.2f);
  tap({5, 5});
  EXPECT_TRUE(popup->isActive) << "first half";
  StepSeconds(0.4f);
  // At (64, 60) both coordinates lie within the popup's ranges, and the opening is now past half,
  // so only the position can keep it open.
  tap({64, 60});
  EXPECT_TRUE(popup->isActive) << "inside";
  // Here y = 48 is within 29..67 and only x = 120 is beyond 84: being outside on one axis is
  // enough.
  tap({120, 48});
  EXPECT_FALSE(popup->isActive);
  EXPECT_EQ(popup->state, S::ENABLE_TOUCHES);
}

struct HiddenCase {
  int ad_state;
  bool rewarded;
  bool popup_shown;
  bool offer_shown;
};

TEST_F(PopupsTest, WithoutRewardedAdsThePopupAndTheOffersHide) {
  // The two objects follow different rules. Ad state 0 removes both, but switching rewarded ads
  // off in the settings, with the state at 3, removes only the badge and leaves the popup
  // findable.
  const HiddenCase cases[] = {
      {3, true, true, true}, {0, true, false, false}, {3, false, true, false}};
  for (const HiddenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.ad_state << " rewarded " << c.rewarded);
    // Settings and ad state are set before the scene starts, so its objects meet them from their
    // first frame.
    Settings().rewarded_ads_enabled = c.rewarded;
    AdServices::SetState(c.ad_state);
    StartIn("Shop");
    Step();
    EXPECT_EQ(SceneObject::Find("gui_get_coins") != nullptr, c.popup_shown);
    EXPECT_EQ(SceneObject::Find("ad_badge") != nullptr, c.offer_shown);
    // Once hidden, an offer stays hidden for the scene.
    if (!c.offer_shown) {
      // Restores the values of the first row, under which the badge was visible, so its absence
      // after another step can't be blamed on the conditions.
      Settings().rewarded_ads_enabled = true;
      AdServices::SetState(3);
      Step();
      EXPECT_EQ(SceneObject::Find("ad_badge"), nullptr);
    }
  }
}

TEST_F(PopupsTest, TheWarningDrawsInTheUiLayerAndClosesOnATouch) {
  Open("Shop", 0);
  auto* warning = SceneObject::Find("warning")->GetComponent<game::WarningPopup>();
  EXPECT_EQ(warning->text->sortingLayerName(), "UI");
  EXPECT_EQ(warning->text->sortingOrder, 10);
  // Ids are turned into layer values before comparing, because the value, not the id, gives the
  // drawing order.
  EXPECT_GT(engine::SortingLayer::GetLayerValueFromID(warning->text->sortingLayerID),
            engine::SortingLayer::GetLayerValueFromID(0));
  warning->ShowWarning(true);
  EXPECT_EQ(AnimatorState("warning"), "no_videos_available_warning");
  warning->OnMouseDown();
  EXPECT_EQ(AnimatorState("warning"), "no_videos_available_close");
}

// ------------------------------------------------------------------ buy popup

class PopupBuyTest : public game::testing::CoinTest {
 protected:
  // Builds the smallest popup the tests need. Coins are stored before the scene starts so that the
  // counter begins with 100. The fields are filled before the final Step, so the popup's first
  // frame finds them set. guiCoin is not assigned here although the tests read it: the popup has
  // to obtain it itself, so keep the "gui_coin" child.
  void SetUp() override {
    CoinTest::SetUp();
    WimoWORKS::SavedData::SetInt("coins", 100);
    StartIn("Coins");
    SceneObject* root = SceneObject::Create("buy_popup");
    SceneObject* buy = SceneObject::Create("buy", root->transform());
    SceneObject* cancel = SceneObject::Create("cancel", root->transform());
    SceneObject* coin = SceneObject::Create("gui_coin", root->transform());
    coin->AddComponent<engine::SpriteRenderer>();
    SceneObject* frame = SceneObject::Create("bounds", root->transform());
    SceneObject* price = SceneObject::Create("price", root->transform());
    popup = root->AddComponent<game::PopupBuy>();
    popup->btnBuy = buy->AddComponent<game::Button>();
    popup->btnCancel = cancel->AddComponent<game::Button>();
    popup->priceText = price->AddComponent<engine::WorldText>();
    auto* rect = frame->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({2, 1.5f});
    frame->transform()->SetLocalPosition({0.3f, 0.4f, -0.2f});
    popup->bounds = rect;
    Step();
  }
  // Makes the item's picture in either of two forms, a UI image or a sprite renderer, since
  // SetImage has to take the sprite from both.
  SceneObject* Item(int w, int h, bool ui) {
    auto sprite = engine::Sprite::Create(engine::Texture2D::Create(w, h));
    SceneObject* item = SceneObject::Create("item");
    if (ui)
      item->AddComponent<engine::Image>()->sprite = sprite;
    else
      item->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
    return item;
  }
  game::PopupBuy* popup = nullptr;
};

TEST_F(PopupBuyTest, SetImageFramesThePictureAndShowsThePrice) {
  struct Case {
    int w, h;
    bool ui;
    float scale;
  };
  // Wide: bounds width 2 over 200 pixels; tall: height 1.5 over 300 pixels.
  for (const Case& c : {Case{200, 100, false, 0.01f}, Case{100, 300, true, 0.005f}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // Puts the popup in its message layout first, so SetImage must bring back the buy button, the
    // coin and the price's size, anchor and colour.
    popup->NotEnoughCoins();
    popup->SetImage(Item(c.w, c.h, c.ui), 35, nullptr);
    const engine::Transform* picture = popup->image->transform();
    EXPECT_NEAR(picture->localScale().x, c.scale, 1e-6);
    EXPECT_NEAR(picture->localScale().y, c.scale, 1e-6);
    EXPECT_EQ(picture->localScale().z, 0);
    EXPECT_EQ(picture->localPosition(), Vector3(0.3f, 0.4f, -0.2f));
    EXPECT_EQ(popup->spriteRenderer->sprite->rect().width, c.w);
    EXPECT_EQ(popup->priceText->text, "35");
    EXPECT_FLOAT_EQ(popup->priceText->characterSize, 0.05f);
    EXPECT_EQ(popup->priceText->anchor, engine::TextAnchor::MiddleLeft);
    EXPECT_EQ(popup->priceText->transform()->localPosition(), Vector3(-0.13f, -0.46f, -0.1f));
    EXPECT_EQ(popup->priceText->color, engine::Color(0, 0, 0, 1));
    EXPECT_EQ(popup->btnCancel->transform()->localPosition(), Vector3(-1.017f, -1.442f, -0.1f));
    EXPECT_TRUE(popup->btnBuy->gameObject()->activeSelf());
    EXPECT_TRUE(popup->guiCoin->gameObject()->activeSelf());
    EXPECT_EQ(popup->animator.get(), nullptr) << "none authored: nothing to play";
  }
}

TEST_F(PopupBuyTest, NotEnoughCoinsShowsTheMessageWithoutTheBuyButton) {
  // The reverse order: a priced item is shown first, so the message has to undo that layout. The
  // price of 500 exceeds the 100 coins, but the test calls NotEnoughCoins itself.
  popup->SetImage(Item(10, 10, false), 500, nullptr);
  popup->NotEnoughCoins();
  EXPECT_EQ(popup->priceText->text, "Not enough coins");
  EXPECT_FLOAT_EQ(popup->priceText->characterSize, 0.04f);
  EXPECT_EQ(popup->priceText->anchor, engine::TextAnchor::MiddleCenter);
  EXPECT_EQ(popup->priceText->transform()->localPosition(), Vector3(0, -0.57f, -0.1f));
  EXPECT_EQ(popup->priceText->color, engine::Color(152 / 255.0f, 82 / 255.0f, 46 / 255.0f, 1));
  EXPECT_EQ(popup->btnCancel->transform()->localPosition(), Vector3(0, -1.36f, -0.1f));
  EXPECT_FALSE(popup->btnBuy->gameObject()->activeSelf());
  EXPECT_FALSE(popup->guiCoin->gameObject()->activeSelf());
}

TEST_F(PopupBuyTest, BuyingSpendsThePriceAndCancellingSpendsNothing) {
  for (bool buy : {true, false}) {
    SCOPED_TRACE(buy ? "buy" : "cancel");
    // Read anew in each pass because both share one counter: buying takes 100 to 70, and
    // cancelling must then leave 70.
    const int before = Counter()->currentCoins;
    popup->SetImage(Item(10, 10, false), 30, nullptr);
    popup->isActive = true;
    (buy ? popup->btnBuy : popup->btnCancel)->OnPointerClick();
    EXPECT_FALSE(popup->isActive);
    // The cancel pass comes second, so it also proves that the flag left true by the purchase is
    // cleared.
    EXPECT_EQ(popup->itemPurchased, buy);
    EXPECT_EQ(Counter()->currentCoins, before - (buy ? 30 : 0));
    EXPECT_EQ(Stored(), before - (buy ? 30 : 0));
    const auto& sounds = game::AudioPlayer::defaultSounds();
    EXPECT_EQ(popup->audioSource->clip, buy ? sounds->builderBuy : sounds->builderClick);
  }
}

}  // namespace
