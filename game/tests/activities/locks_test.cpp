// Tool locks (coin and ad badges, paying, the get-coins popup, rewarded ads),
// the lock of scene objects (ad counts, coins, visuals by kind, the button's
// click message) and the hand-held tool (following, gliding back, storing
// its unlock per scene).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_template.h"
#include "game/activities/lock_object.h"
#include "game/activities/tool.h"
#include "game/activities/tool_lock.h"
#include "game/objects/object_types.h"
#include "game/particles/particle_preset_controller.h"
#include "game/particles/particles_controller.h"
#include "game/tests/activities/locks_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using game::LockObject;
using game::Tool;
using game::ToolLock;
using game::testing::CoinScene;
using L = ToolLock::GameState;
using WimoWORKS::AdServices;
using WimoWORKS::SavedData;
using WimoWORKS::testing::ScriptedAnswer;

// The key under which scene "Tools" stores its opened tools, in the form `Tool::PurchasedToolsKey`
// builds.
constexpr const char* kKey = "Scene_id_Tools_Purchased_Tools";

// A locked tool with its placeholder child.
std::string ToolJson(const std::string& name, Vector3 at, int coins, bool ad, int id) {
  // Just x and y of `at` are used; z is written as 0. A price of 0 means no coin lock. The text
  // ends in a comma so that tools can be chained.
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(at.x) +
         ", " + std::to_string(at.y) + R"(, 0]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
      {"type": "PlayObj", "fields": {"lockedWithCoins": )" +
         std::to_string(coins) + R"(, "lockedWithAd": )" + (ad ? "true" : "false") +
         R"(, "imgID": )" + std::to_string(id) +
         R"(}}, {"type": "Tool"}], "children": [{"name": "placeholder"}]},)";
}

// Builds an object with one child per lock type, named as `LockTypeName` spells them, since the
// visuals are matched by child name. `fields` is pasted between braces as JSON members, so it must
// not begin or end with a comma.
std::string Branch(const std::string& name, const std::string& fields) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "LockObject", "fields": {)" +
         fields + R"(}}], "children": [
      {"name": "NONE"},
      {"name": "AD", "children": [
        {"name": "cart", "components": [{"type": "Animator", "fields": {"controller": "resources/badge.controller"}}]},
        {"name": "ad-simple"}]},
      {"name": "COINS", "children": [
        {"name": "price_bg", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}}]},
        {"name": "price_text"}]},
      {"name": "LEVEL"}]},)";
}

// Shares its name with the fixture it extends and adds the lock scenes and the lookups for tools,
// branches and badges.
class LocksTest : public game::testing::LocksTest {
 protected:
  // Three scenes: tools with a coin price, an ad flag, both or neither; branches with a button
  // wired to one of them; and an object whose ToolLock is set up in the scene itself. Tools stand
  // apart so that a tap reaches one of them, and their ids 3, 7, 8 and 9 differ so that stored
  // lists show which was opened.
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    const std::string tools =
        game::testing::PopupJson() + ToolJson("coin_tool", {-3, -2}, 30, false, 3) +
        ToolJson("ad_tool", {3, -2}, 0, true, 7) + ToolJson("both_tool", {0, -2.5f}, 20, true, 8) +
        R"({"name": "free_tool", "transform": {"position": [-3, 1, 0]},
        "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                       {"type": "PlayObj", "fields": {"imgID": 9}}, {"type": "Tool"}]},)";
    const std::string branches =
        Branch("ad_branch", R"("m_lockType": "AD", "ad_lock_id": "ads_a", "price_ads": 3)") +
        Branch("consumable", R"("m_lockType": "AD", "ad_lock_id": "ads_c", "price_ads": 3,
                               "consumable": true)") +
        Branch("coin_branch",
               R"("m_lockType": "COINS", "price_coins": 30, "lock_after_playing": true)") +
        R"({"name": "btn_unlock", "components": [{"type": "GameButton", "fields": {
            "clickTarget": "ad_branch", "clickMethod": "TryUnlock"}}]},)";
    // "Authored" has no Tool component: its lock names an existing badge child instead of making
    // one from a placeholder.
    return {CoinScene("Tools", "Template", tools),
            CoinScene("Branches", "Template", game::testing::PopupJson() + branches),
            CoinScene("Authored", "Template", R"({"name": "authored", "components": [
                {"type": "PlayObj", "fields": {"lockedWithAd": true}},
                {"type": "ToolLock", "fields": {"adLock": "authored/badge"}}],
              "children": [{"name": "badge", "transform": {"position": [0.5, 0.25, 0]}}]},)")};
  }
  // A locked tool ends up below a holder that carries the tool's name, so the search has to
  // include children. A tool without a lock is found on the object itself.
  Tool* ToolOf(const char* name) const {
    SceneObject* o = SceneObject::Find(name);
    return o ? o->GetComponentInChildren<Tool>() : nullptr;
  }
  // Also null for a branch that has hidden itself, because the lookup skips inactive objects. One
  // test below relies on that.
  LockObject* LockOf(const char* name) const {
    SceneObject* o = SceneObject::Find(name);
    return o ? o->GetComponent<LockObject>() : nullptr;
  }
  // Screen pixels of a world point (128 x 96 pixels over 10.24 x 7.68 units).
  static engine::Vector2 Screen(Vector3 p) {
    // Both axes come to 12.5 pixels per unit with the world origin at the screen centre. (-3, -2)
    // gives x = -37.5 + 64 = 26.5 and y = -25 + 48 = 23. The z of the point plays no part.
    return {(p.x / 10.24f + 0.5f) * 128, (p.y / 7.68f + 0.5f) * 96};
  }
  // Press and release get a frame each, so the game sees them as two separate events.
  void Tap(Vector3 at) {
    engine::Input::FeedMouseButton(0, true, Screen(at));
    Step();
    engine::Input::FeedMouseButton(0, false, Screen(at));
    Step();
  }
  // The badge hangs beside the tool under their common holder, hence the step up to the parent.
  // Pass only a tool that has a parent. The result is empty when the badge is missing or has no
  // Animator.
  std::string BadgeState(Tool* tool, const char* badge) const {
    engine::Transform* b = tool->transform()->parent()->Find(badge);
    auto* a = b ? b->GetComponent<engine::Animator>() : nullptr;
    return a ? a->GetCurrentAnimatorStateInfo(0).name : std::string();
  }
  // Returns a reference, so the fallback is static: a local empty pointer would be gone once the
  // function returned.
  const std::shared_ptr<engine::AudioClip>& LockSound(Tool* tool) const {
    static const std::shared_ptr<engine::AudioClip> none;
    auto* s = tool->GetComponent<engine::AudioSource>();
    return s ? s->clip : none;
  }
};

// Checks how a tool builds its lock: it gets a holder with its own name, the badge is placed under
// that holder, and the placeholder child disappears.
TEST_F(LocksTest, ToolsMakeTheirBadgeFromThePlaceholder) {
  Open("Tools", 0);
  Tool* coin = ToolOf("coin_tool");
  ASSERT_TRUE(coin && coin->toolLock);
  engine::Transform* holder = coin->transform()->parent();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->gameObject()->name(), "coin_tool");
  EXPECT_EQ(coin->transform()->childCount(), 0) << "the placeholder is gone";
  // The scene puts the tool at z 0 and the holder is expected at -1.
  EXPECT_EQ(holder->position(), Vector3(-3, -2, -1)) << "one unit towards the camera";
  engine::Transform* badge = holder->Find("coinsLock");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->localScale(), Vector3(0.385f, 0.385f, 0.7f));
  auto* price = badge->Find("priceText")->GetComponent<engine::WorldText>();
  EXPECT_EQ(price->text, "30");
  // One above the badge sprite's order of 2, so the price is drawn over it.
  EXPECT_EQ(price->sortingOrder, 3);
  EXPECT_EQ(holder->Find("ad_lock"), nullptr);

  // The ad badge has its own name and scale, and the coin prefab's price text is not involved.
  Tool* ad = ToolOf("ad_tool");
  engine::Transform* ad_badge = ad->transform()->parent()->Find("ad_lock");
  ASSERT_NE(ad_badge, nullptr);
  EXPECT_EQ(ad_badge->localScale(), Vector3(0.55f, 0.55f, 1));
  // Both kinds set: only the coin badge.
  Tool* both = ToolOf("both_tool");
  EXPECT_NE(both->transform()->parent()->Find("coinsLock"), nullptr);
  EXPECT_EQ(both->transform()->parent()->Find("ad_lock"), nullptr);
  // A tool without a child has no lock; its collider is a trigger of its sprite's size.
  Tool* free = ToolOf("free_tool");
  EXPECT_FALSE(free->toolLock);
  auto* box = free->GetComponent<engine::BoxCollider2D>();
  EXPECT_TRUE(box->is_trigger);
  EXPECT_EQ(box->size, engine::Vector2(1, 1));
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
}

// The first three fields set up the case. The others are what one call of `IsLocked` should return
// and leave behind.
struct IsLockedCase {
  const char* tool;
  int balance;
  bool popup;  // the scene's get-coins popup is there
  bool locked;
  L state;
  bool purchase;
  const char* badge_state;  // of "coinsLock"
  bool buy_sound;           // else the wrong sound (when the coin path ran)
  int stored;
};

// `IsLocked` acts as well as answers. With enough coins it pays at once, yet still returns true
// for that call and reports the payment through `purchaseMade`.
TEST_F(LocksTest, IsLockedPaysOpensThePopupOrAsksForAnAd) {
  // The price is 30: a balance of 50 leaves 20, and exactly 30 is enough and leaves 0. With 10
  // nothing is taken, and the popup opens if the scene has one. `both_tool` shows the ad flag
  // winning over the price: 50 coins would cover its 20, yet none are spent.
  const IsLockedCase cases[] = {
      {"coin_tool", 50, true, true, L::ENABLED, true, "buyWithCoins_buy", true, 20},
      {"coin_tool", 30, true, true, L::ENABLED, true, "buyWithCoins_buy", true, 0},
      {"coin_tool", 10, true, true, L::POPUP_GET_MONEY, false, "buyWithCoins_not_enaugh_coins",
       false, 10},
      {"coin_tool", 10, false, true, L::ENABLED, false, "buyWithCoins_not_enaugh_coins", false, 10},
      {"ad_tool", 10, true, true, L::SHOW_AD, false, "", false, 10},
      {"both_tool", 50, true, true, L::SHOW_AD, false, "idle", false, 50},
      {"free_tool", 10, true, false, L::ENABLED, false, "", false, 10},
  };
  StartAds();
  for (const IsLockedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tool << " balance " << c.balance << " popup " << c.popup);
    // The balance must be in place before the scene starts, because the counter is later expected
    // to agree with it.
    SavedData::SetInt("coins", c.balance);
    StartIn("Tools");
    Step();
    // Destroyed immediately rather than at the end of a frame, so the `IsLocked` call below no
    // longer finds it.
    if (!c.popup) engine::DestroyImmediate(SceneObject::Find("gui_get_coins"));
    Tool* tool = ToolOf(c.tool);
    ToolLock* lock = tool->toolLock.get();
    // `free_tool` has no lock object at all, so its remaining columns are not checked.
    if (!lock) {
      EXPECT_FALSE(c.locked);
      continue;
    }
    EXPECT_EQ(lock->IsLocked(), c.locked);
    EXPECT_EQ(lock->state, c.state);
    EXPECT_EQ(lock->purchaseMade, c.purchase);
    EXPECT_EQ(BadgeState(tool, "coinsLock"), c.badge_state);
    const auto& sounds = game::AudioPlayer::defaultSounds();
    // `rfind` from position 0 is a starts-with test. It picks the cases that took the coin path,
    // the ones in which a buy or wrong sound is expected.
    if (std::string(c.badge_state).rfind("buyWithCoins", 0) == 0) {
      EXPECT_EQ(LockSound(tool), c.buy_sound ? sounds->builderBuy : sounds->builderWrong);
    }
    EXPECT_EQ(Stored(), c.stored);
    // The saved balance and the counter on screen are separate values and have to move together.
    EXPECT_EQ(Counter()->currentCoins, c.stored);
    if (c.state == L::POPUP_GET_MONEY) {
      EXPECT_TRUE(Popup()->isActive);
      // The scene text has this button inactive, so finding it active proves that opening the
      // popup switched it on.
      EXPECT_TRUE(Popup()->btnWatchAd->gameObject()->activeSelf());
      EXPECT_EQ(AnimatorState("gui_get_coins"), "get_coins_show");
      EXPECT_TRUE(SceneObject::Find("toy")->GetComponent<game::PlayObj>()->inputAllowed)
          << "a lock does not block the scene";
      // Closing the popup is what frees the lock: within one frame it goes from `POPUP_GET_MONEY`
      // back to `ENABLED` and could be tried again.
      Popup()->ClosePopup();
      Step();
      EXPECT_EQ(lock->state, L::ENABLED);
    }
  }
}

// `load` and `completed` script the ad's answer; `opens` and `warning` are the expected outcome.
struct AdCase {
  const char* name;
  const char* tool;
  ScriptedAnswer::Load load;
  bool completed;
  bool opens;
  bool warning;
};

// Follows one request through its states. Releasing on the tool disables it and puts the lock in
// `SHOW_AD`; the next frame shows the ad; once it ends, both return to `ENABLED`. The id is stored
// only if the ad was completed.
TEST_F(LocksTest, AnAdLockOpensOnlyAfterACompletedAd) {
  // The last row says completed, but with no fill there is nothing to watch, so the tool stays
  // locked and the warning plays.
  const AdCase cases[] = {
      {"completed", "ad_tool", ScriptedAnswer::Load::Fill, true, true, false},
      {"coin badge and ad flag", "both_tool", ScriptedAnswer::Load::Fill, true, true, false},
      {"not completed", "ad_tool", ScriptedAnswer::Load::Fill, false, false, false},
      {"no fill", "ad_tool", ScriptedAnswer::Load::NoFill, true, false, true},
  };
  StartAds();
  for (const AdCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedAnswer answer;
    answer.load = c.load;
    answer.load_seconds = 0.1;
    answer.on_screen_seconds = 2;
    answer.completed = c.completed;
    adapter->Script("tool_unlock", answer);
    // Reloading comes after scripting, so that this case's ad is loaded with this case's answer.
    ReloadAds();
    SavedData::SetInt("coins", 50);
    // Without this, the id stored by an earlier case would remain: the second row would find `7,8`
    // instead of `8`, and the later ones an id instead of `-`.
    SavedData::DeleteKey(kKey);
    StartIn("Tools");
    Step();
    Tool* tool = ToolOf(c.tool);
    ToolLock* lock = tool->toolLock.get();
    tool->OnMouseUp();  // the release on the locked tool
    EXPECT_EQ(tool->state, Tool::GameState::DISABLED);
    EXPECT_EQ(lock->state, L::SHOW_AD);
    Step();
    // With no fill the lock gives up within this frame and is already usable again, so
    // `SHOWING_AD` is never seen here.
    EXPECT_EQ(lock->state, c.warning ? L::ENABLED : L::SHOWING_AD);
    ASSERT_TRUE(StepUntilAdEnds());
    // Leaves frames for the result to pass from the ads to the lock and on to the tool, which
    // stores it.
    Step(2);
    EXPECT_EQ(lock->state, L::ENABLED);
    EXPECT_EQ(tool->state, Tool::GameState::ENABLED);
    EXPECT_FALSE(lock->purchaseMade) << "taken by the tool";
    // The flag is static and outlives the scene, so it has to be cleared once used or a later lock
    // could take this ad as its own.
    EXPECT_FALSE(AdServices::ad_completed);
    game::PlayObj* p = tool->playObj.get();
    EXPECT_EQ(p->lockedWithAd, !c.opens);
    // A completed ad clears both conditions, taking the price from 20 to 0 as well. Otherwise the
    // tool would still ask for coins after the ad.
    if (std::string(c.tool) == "both_tool") {
      EXPECT_EQ(p->lockedWithCoins, c.opens ? 0 : 20);
      EXPECT_EQ(BadgeState(tool, "coinsLock"), "buyWithCoins_buy");
      EXPECT_FALSE(lock->IsLocked()) << "no further ad asked";
    } else if (c.opens) {
      // The ad badge is switched off, not destroyed, so the lookup still returns it.
      EXPECT_FALSE(tool->transform()->parent()->Find("ad_lock")->gameObject()->activeSelf());
    }
    // The default `-` stands for a key that was never written, which an empty string could not
    // tell from an empty list.
    EXPECT_EQ(SavedData::GetString(kKey, "-"),
              c.opens ? (std::string(c.tool) == "ad_tool" ? "7" : "8") : "-");
    EXPECT_EQ(AnimatorState("warning"), c.warning ? "no_videos_available_warning" : "idle");
    EXPECT_EQ(Counter()->currentCoins, 50) << "an ad costs no coins";
  }
}

// `kept` is the single expectation behind three checks: the badge, the enabled lock and the ad
// flag stay or go together.
struct AuthoredCase {
  int ad_state;
  bool rewarded;
  bool kept;
};

// Both inputs have to be right. State 3 with rewarded ads enabled keeps the lock; state 0, or the
// setting turned off, removes the badge and leaves the object free to use instead of locked behind
// an ad that cannot play.
TEST_F(LocksTest, AuthoredAdBadgesGoWhenRewardedAdsAreOff) {
  for (const AuthoredCase& c :
       {AuthoredCase{3, true, true}, AuthoredCase{0, true, false}, AuthoredCase{3, false, false}}) {
    SCOPED_TRACE(testing::Message() << "state " << c.ad_state << " rewarded " << c.rewarded);
    Settings().rewarded_ads_enabled = c.rewarded;
    // Set before the scene starts, because the lock makes its decision while starting up.
    AdServices::SetState(c.ad_state);
    StartIn("Authored");
    Step();
    SceneObject* o = SceneObject::Find("authored");
    auto* lock = o->GetComponent<ToolLock>();
    EXPECT_EQ(o->transform()->Find("badge") != nullptr, c.kept);
    EXPECT_EQ(lock->enabled(), c.kept);
    EXPECT_EQ(o->GetComponent<game::PlayObj>()->lockedWithAd, c.kept);
    // Expected in all three cases, so the offset has to be read from the badge's position before
    // the badge may be removed.
    EXPECT_EQ(lock->lockOffset, Vector3(0.5f, 0.25f, 0));
  }
}

// ------------------------------------------------------------------ tool

TEST_F(LocksTest, ADroppedToolFollowsThePointerAndGlidesBackAtTwentyUnitsASecond) {
  Open("Tools", 0);
  Tool* tool = ToolOf("free_tool");
  // The resting place the tool returns to; its z is -1 although the scene says 0.
  const Vector3 start = tool->startingPos;
  EXPECT_EQ(start, Vector3(-3, 1, -1));
  // Its INTERACTIVE effect plays while it is held.
  auto* fx = SceneObject::Create("fx")->AddComponent<game::ParticlesController>();
  auto slot = std::make_shared<game::ParticleSlot>();
  slot->SetEventKey(game::PlayObjEvent::INTERACTIVE);
  slot->SetParticlesController(fx);
  tool->gameObject()->AddComponent<game::ParticlePresetController>()->AddSlot(slot);
  engine::Input::FeedMouseButton(0, true, Screen(start));
  Step();
  EXPECT_TRUE(tool->active);
  EXPECT_TRUE(fx->isPlaying);
  // Five units to the right of the start, so the tool should arrive at x = -3 + 5 = 2.
  engine::Input::FeedMouseMove(Screen(start + Vector3(5, 0, 0)));
  Step(2);
  EXPECT_NEAR(tool->transform()->position().x, 2, 0.05f);
  engine::Input::FeedMouseButton(0, false, Screen(start + Vector3(5, 0, 0)));
  Step();
  EXPECT_FALSE(tool->active);
  EXPECT_FALSE(fx->isPlaying) << "stopped once released";
  // Five units at 20 units a second take 0.25 s. After 0.2 s about one unit is left, which the
  // margin of 0.5 allows for.
  StepSeconds(0.2f);
  EXPECT_GT(tool->transform()->position().x, start.x + 0.5f) << "not back yet";
  // This takes the total past 0.25 s. The final step has to stop on the start itself, since the
  // position is compared exactly.
  StepSeconds(0.06f);
  EXPECT_EQ(tool->transform()->position(), start) << "exactly, no overshoot";
}

// Takes one tool through a refusal and then a purchase. The tool has to recover from the refusal,
// or the second tap would do nothing.
TEST_F(LocksTest, ACoinLockedToolPaysOpensAndIsStoredOnlyWithEnoughCoins) {
  Open("Tools", 10);
  Tool* tool = ToolOf("coin_tool");
  Tap(tool->startingPos);
  EXPECT_TRUE(Popup()->isActive) << "too few coins";
  EXPECT_FALSE(tool->active) << "a locked tool is not picked up";
  EXPECT_FALSE(SavedData::HasKey(kKey));
  Popup()->ClosePopup();
  // One second matches the length of the popup's closing animation.
  StepSeconds(1);
  EXPECT_EQ(tool->state, Tool::GameState::ENABLED);

  // 10 + 40 = 50 coins, less the price of 30, leaves the 20 expected below.
  Counter()->AddCoins(40, {});
  Tap(tool->startingPos);
  EXPECT_EQ(Stored(), 20);
  EXPECT_EQ(SavedData::GetString(kKey), "3");
  EXPECT_EQ(tool->playObj->lockedWithCoins, 0);
  // Open now: it follows the pointer.
  engine::Input::FeedMouseButton(0, true, Screen(tool->startingPos));
  Step();
  EXPECT_TRUE(tool->active);
  engine::Input::FeedMouseButton(0, false, Screen(tool->startingPos));
  Step();

  // A second unlock in the scene appends.
  ToolLock* ad_lock = ToolOf("ad_tool")->toolLock.get();
  // These lines set by hand what a finished unlock leaves behind: lock removed, purchase flagged,
  // tool still disabled. The tool acts on that in its next frame and adds its id 7 after the 3
  // already stored.
  ad_lock->RemoveLock();
  ad_lock->purchaseMade = true;
  ToolOf("ad_tool")->state = Tool::GameState::DISABLED;
  Step();
  EXPECT_EQ(SavedData::GetString(kKey), "3,7");
}

// Paying and storing happen in different frames. If the scene is unloaded in between, the tool has
// to store on its way out, or the 30 coins would be gone with nothing to show for them.
TEST_F(LocksTest, AnUnlockIsKeptWhenTheSceneGoesBeforeTheToolStoredIt) {
  Open("Tools", 50);
  Tool* tool = ToolOf("coin_tool");
  tool->OnMouseUp();  // pays; the tool stores in its next frame
  // No `Step` before this, so the tool gets no ordinary frame in which to store.
  ASSERT_TRUE(engine::SceneManager::LoadScene("Play1"));
  EXPECT_EQ(SavedData::GetString(kKey), "3");
  EXPECT_EQ(Stored(), 20);
}

// Paying and opening work without the kit's object: the price is taken, 50 - 30 = 20, and the tool
// opens for this visit. Just the stored list depends on it.
TEST_F(LocksTest, WithoutTheKitsEntryObjectNothingIsStored) {
  Open("Tools", 50);
  engine::DestroyImmediate(kit_);
  Tap(ToolOf("coin_tool")->startingPos);
  EXPECT_EQ(ToolOf("coin_tool")->playObj->lockedWithCoins, 0);
  EXPECT_EQ(Stored(), 20);
  EXPECT_FALSE(SavedData::HasKey(kKey));
}

// Reading is strict per entry but not for the whole text: `x`, the empty entry and `5 ` with its
// trailing space are dropped while 4 is kept. A repeated id keeps its first place, so `3,7,3`
// becomes 3 and 7.
TEST(PurchasedToolsText, IsReadAndWrittenAsCommaSeparatedIds) {
  EXPECT_EQ(Tool::FormatPurchasedTools({3, 7}), "3,7");
  EXPECT_EQ(Tool::FormatPurchasedTools({}), "");
  EXPECT_EQ(Tool::ParsePurchasedTools("3,7,3"), (std::vector<int>{3, 7}));
  EXPECT_EQ(Tool::ParsePurchasedTools(""), std::vector<int>{});
  EXPECT_EQ(Tool::ParsePurchasedTools("4,x,,5 "), (std::vector<int>{4}));
  EXPECT_EQ(Tool::PurchasedToolsKey("map"), "Scene_id_map_Purchased_Tools");
}

// ------------------------------------------------------------------ lock object

TEST_F(LocksTest, AnAdLockOpensOnItsThirdWatchedAdAndStaysOpen) {
  Open("Branches", 0);
  LockObject* lock = LockOf("ad_branch");
  LockObject* consumable = LockOf("consumable");
  // `price_ads` is 3 for both branches. The plain one saves its count under its `ad_lock_id` after
  // each completed ad, so progress is kept between visits. The consumable one gets the same
  // completed ads and still stays locked.
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(lock->isLocked());
    lock->SetAdWatch(false);
    EXPECT_EQ(SavedData::GetInt("ads_a", 0), i - 1) << "a failed ad counts nothing";
    lock->SetAdWatch(true);
    consumable->SetAdWatch(true);
    EXPECT_EQ(SavedData::GetInt("ads_a", 0), i);
    EXPECT_FALSE(SavedData::HasKey("ads_c")) << "a consumable lock never counts";
  }
  EXPECT_FALSE(lock->isLocked());
  EXPECT_TRUE(lock->play_unlock_animation);
  EXPECT_TRUE(lock->gameObject()->activeSelf()) << "animated, not hidden";
  // The cart plays its unlock state while the plain icon next to it is switched off, so the two do
  // not show together.
  EXPECT_EQ(lock->transform()
                ->Find("AD/cart")
                ->GetComponent<engine::Animator>()
                ->GetCurrentAnimatorStateInfo(0)
                .name,
            "consumable_unlock");
  EXPECT_FALSE(lock->transform()->Find("AD/ad-simple")->gameObject()->activeSelf());
  EXPECT_TRUE(consumable->isLocked());

  // On a new visit the saved count of 3 already meets the price, so the branch hides during
  // start-up without an animation, and the lookup returns null for it.
  StartIn("Branches");
  EXPECT_FALSE(LockOf("ad_branch")) << "found open, hidden";
  EXPECT_TRUE(LockOf("consumable")->isLocked());
}

// The same lock is tried with too few coins and then with enough: 10 is below 30 and opens the
// popup; 10 + 25 = 35 pays and leaves 5.
TEST_F(LocksTest, ACoinLockPaysWithCoinsOrOpensTheGetCoinsPopup) {
  Open("Branches", 10);
  LockObject* lock = LockOf("coin_branch");
  EXPECT_FALSE(lock->TryPurchaseWithCoins());
  EXPECT_TRUE(Popup()->isActive);
  EXPECT_EQ(Stored(), 10);
  Counter()->AddCoins(25, {});
  // `TryUnlock` picks the way to pay from the lock type, so for this branch it takes coins.
  lock->TryUnlock();
  EXPECT_EQ(Stored(), 5);
  EXPECT_FALSE(lock->transform()->Find("COINS/price_text")->gameObject()->activeSelf());
  // The background object stays active and only its renderer is turned off, unlike the price text,
  // whose object is deactivated.
  EXPECT_FALSE(
      lock->transform()->Find("COINS/price_bg")->GetComponent<engine::SpriteRenderer>()->enabled());
  StartIn("Branches");
  EXPECT_TRUE(LockOf("coin_branch")->isLocked()) << "coin locks store nothing";
}

TEST_F(LocksTest, OnlyTheVisualOfTheLockTypeShows) {
  Open("Branches", 0);
  LockObject* lock = LockOf("ad_branch");
  // Each switch must also turn off the previous visual, so all four children are checked after
  // every change. `NONE` has a child of its own and is no special case.
  for (auto type : {LockObject::LockType::NONE, LockObject::LockType::AD,
                    LockObject::LockType::COINS, LockObject::LockType::LEVEL}) {
    lock->SetLockType(type);
    for (const char* child : {"NONE", "AD", "COINS", "LEVEL"})
      EXPECT_EQ(lock->transform()->Find(child)->gameObject()->activeSelf(),
                std::string(child) == LockObject::LockTypeName(type))
          << child;
  }
}

TEST_F(LocksTest, TheButtonsClickMessageAsksForTheBranchAd) {
  Open("Branches", 0);
  // The object carries a GameButton, reached here as a Button. The click calls the target's method
  // directly, so the ad state can be checked without stepping a frame.
  SceneObject::Find("btn_unlock")->GetComponent<game::Button>()->OnPointerClick();
  EXPECT_EQ(AdServices::state(), AdServices::STATE_SHOWING_AD) << "in the same frame";
  ASSERT_TRUE(StepUntilAdEnds());
  // One more frame after the ad ends lets the branch pick up the result and count it.
  Step();
  EXPECT_EQ(SavedData::GetInt("ads_a", 0), 1);
}

// The ad loads but is refused when it should be shown. The ad state must return to enabled, or
// later requests would be stuck, and nothing may be counted.
TEST_F(LocksTest, ARefusedBranchAdDoesNothing) {
  ScriptedAnswer refused;
  refused.refuse_show = true;
  refused.load_seconds = 0.1;
  // Scripted before `Open`, because `Open` starts the ads.
  adapter->Script("purchase_branch", refused);
  Open("Branches", 0);
  LockOf("ad_branch")->TryUnlock();
  StepSeconds(1);
  EXPECT_EQ(AdServices::state(), AdServices::STATE_ENABLED);
  EXPECT_TRUE(LockOf("ad_branch")->isLocked());
  EXPECT_FALSE(SavedData::HasKey("ads_a"));
}

// Works on the parsed template, with no scene running. A message is valid when a component of the
// target offers the method, as in `b1`, and a button with neither target nor method, as in `b5`,
// is accepted.
TEST_F(LocksTest, ValidationReportsAClickMessageNoComponentOffers) {
  const std::string scene = R"({"objects": [
      {"name": "lock", "components": [{"type": "LockObject"}]},
      {"name": "plain"},
      {"name": "b1", "components": [{"type": "GameButton", "fields": {"clickTarget": "lock", "clickMethod": "TryUnlock"}}]},
      {"name": "b2", "components": [{"type": "GameButton", "fields": {"clickTarget": "lock", "clickMethod": "Fly"}}]},
      {"name": "b3", "components": [{"type": "GameButton", "fields": {"clickTarget": "plain", "clickMethod": "TryUnlock"}}]},
      {"name": "b4", "components": [{"type": "GameButton", "fields": {"clickMethod": "TryUnlock"}}]},
      {"name": "b5", "components": [{"type": "GameButton"}]}]})";
  std::vector<std::string> errors;
  auto parsed = engine::SceneTemplate::Parse("test.json", scene, engine::SceneTemplate::Kind::Scene,
                                             engine::ComponentRegistry::Instance(), &errors);
  // Parsing has to succeed: a bad click message is no parse error and turns up only in the
  // separate check below.
  ASSERT_TRUE(parsed) << (errors.empty() ? "" : errors[0]);
  // Compares whole texts and their order, which follows the objects in the scene. `b2` names an
  // unknown method, `b3` a target without that component, and `b4` a method without a target.
  EXPECT_EQ(game::CheckButtonMessages(*parsed),
            (std::vector<std::string>{"test.json: object 'b2' component 'GameButton': no component "
                                      "of 'lock' has the method 'Fly'",
                                      "test.json: object 'b3' component 'GameButton': no component "
                                      "of 'plain' has the method 'TryUnlock'",
                                      "test.json: object 'b4' component 'GameButton': the click "
                                      "message 'TryUnlock' has no target object"}));
}

}  // namespace
