/*
 * Supplies scene text for a get-coins popup, a warning and a plain toy, and a fixture that runs
 * lock tests against them. The fixture writes the controllers, skeleton and prefabs into the test
 * world's asset folder, and the scene text refers to those files by path, so names on both sides
 * must agree. A test normally calls `Open`, which starts the ads, stores the balance and enters
 * the scene, then reads results through `Popup` and `AnimatorState`. Animation states are compared
 * by name, so renaming one in a controller here breaks the tests that expect it.
 */
#pragma once
// The rewarded-ads test game with the placements of the popups and locks,
// and the packaged art of the popups, the warning, the lock badges
// ("LocksPrefabs") and the coins' skeleton in the asset folder.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/render_hooks/render_hooks.h"
#include "engine/scene/scene_manager.h"
#include "game/activities/activity_types.h"
#include "game/activities/popup_get_coins.h"
#include "game/activities/warning_popup.h"
#include "game/tests/activities/rewarded_ads_fixture.h"

namespace game::testing {

// The get-coins popup (4 x 3 units at the centre, its buttons inside) and
// the no-videos warning.
inline std::string PopupJson() {
  // The text ends in a comma so that more objects can be appended directly. Child transforms are
  // scaled by the popup's 4 x 3: `watch` at (0.25, -0.3) sits 1 unit right of and 0.9 below the
  // centre and measures 0.8 x 0.6. It starts inactive, which lets a test see that opening the
  // popup turns it on. The toy stands outside the popup to show whether scene input stays allowed.
  return R"({"name": "gui_get_coins", "transform": {"position": [0, 0, -2], "scale": [4, 3, 1]},
    "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png", "sortingOrder": 20}},
      {"type": "Animator", "fields": {"controller": "resources/popup.controller"}},
      {"type": "PopupGetCoins", "fields": {"btnWatchAd": "gui_get_coins/watch",
        "btnClose": "gui_get_coins/close", "skeletonAnimation": "gui_get_coins/coins"}}],
    "children": [
      {"name": "watch", "active": false, "transform": {"position": [0.25, -0.3, -1], "scale": [0.2, 0.2, 1]},
       "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                      {"type": "BoxCollider2D"}, {"type": "Button"}]},
      {"name": "close", "transform": {"position": [0.4, 0.4, -1], "scale": [0.1, 0.1, 1]},
       "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}},
                      {"type": "BoxCollider2D"}, {"type": "Button"}]},
      {"name": "coins", "components": [
        {"type": "SkeletonAnimation", "fields": {"skeleton_data": "resources/coins.skeleton"}}]}]},
  {"name": "warning", "transform": {"position": [0, 3, -3]}, "components": [
      {"type": "Animator", "fields": {"controller": "resources/warning.controller"}},
      {"type": "WarningPopup"}],
    "children": [{"name": "label", "components": [{"type": "WorldText", "fields": {"text": "No videos"}}]}]},
  {"name": "toy", "transform": {"position": [-4, 2, 0]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}}, {"type": "PlayObj"}]},)";
}

class LocksTest : public RewardedAdsTest {
 protected:
  // The base set-up is called on `CoinTest` by name, passing over any override in
  // `RewardedAdsTest`, and the ads are then started with this fixture's own three placements.
  void SetUp() override {
    CoinTest::SetUp();
    game::AddGameSortingLayers();
    engine::RenderHooks::Install();
    SetUpAds({"not_enough_coins", "tool_unlock", "purchase_branch"}, 2);
  }
  void TearDown() override {
    // After a failure, logged warnings and errors are added to the report to help find the cause.
    // A passing test is not failed by them. This runs before the teardown calls below.
    if (HasFailure())
      for (const auto& e : logs().entries())
        if (e.type != engine::LogType::Log) ADD_FAILURE() << "logged: " << e.message;
    // Undoes `SetUp` in reverse: ads, render hooks, then the base.
    TearDownAds();
    engine::RenderHooks::Uninstall();
    CoinTest::TearDown();
  }
  // Besides registering types, this hook writes the assets. The two directories are created first
  // because the files below go into them.
  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    CoinTest::RegisterExtraTypes(r);
    const std::string root = tw().root() + "/assets";
    engine::files::CreateDirectories(root + "/resources");
    engine::files::CreateDirectories(root + "/prefabs");
    auto write = [&](const std::string& path, const std::string& text) {
      engine::files::WriteFileAtomic(root + "/" + path, text, nullptr);
    };
    // `get_coins_show` has no `next`, so an opened popup stays in it until told otherwise. Closing
    // and hiding both take one second and then lead back to hidden.
    write("resources/popup.controller", R"({"default": "get_coins_hidden", "states": [
        {"name": "get_coins_hidden", "length": 1, "loop": true},
        {"name": "get_coins_show", "length": 1},
        {"name": "get_coins_close", "length": 1, "next": "get_coins_hidden"},
        {"name": "get_coins_hide", "length": 1, "next": "get_coins_hidden"}]})");
    write("resources/warning.controller", R"({"default": "idle", "states": [
        {"name": "idle", "length": 1, "loop": true},
        {"name": "no_videos_available_warning", "length": 2},
        {"name": "no_videos_available_close", "length": 0.5, "next": "idle"}]})");
    // Shared by the coin badge and the branches' cart. Only the refusal returns to `idle`; the
    // unlock states have no `next`, so a test can still read them many frames later. The spelling
    // `enaugh` is part of the state name the tests expect.
    write("resources/badge.controller", R"({"default": "idle", "states": [
        {"name": "idle", "length": 1, "loop": true},
        {"name": "buyWithCoins_not_enaugh_coins", "length": 0.5, "next": "idle"},
        {"name": "buyWithCoins_buy", "length": 0.5},
        {"name": "watchAd_btn_completed", "length": 0.5},
        {"name": "consumable_unlock", "length": 0.5}]})");
    // Three half-second animations with a mix of 0, so one switches to the next without blending.
    write("resources/coins.skeleton",
          R"({"animations": [{"name": "start", "duration": 0.5}, {"name": "loop", "duration": 0.5},
                             {"name": "end", "duration": 0.5}], "default_mix": 0})");
    // `priceText` has no text of its own, so a price read from it in a test was filled in by the
    // lock. The sprite's order of 2 is what the text has to be drawn above.
    write("prefabs/coins_lock.prefab", R"({"name": "coins_badge", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png", "sortingOrder": 2}},
        {"type": "Animator", "fields": {"controller": "resources/badge.controller"}}],
      "children": [{"name": "priceText", "components": [{"type": "WorldText"}]}]})");
    write("prefabs/ad_lock.prefab", R"({"name": "ad_badge", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png", "sortingOrder": 2}}]})");
    // Ties the field names `adLock` and `coinsLock` to the two prefabs written above; the paths
    // are relative to the asset folder.
    write("resources/LocksPrefabs.asset", R"({"type": "LocksPrefabs", "fields": {
        "adLock": {"asset": "prefabs/ad_lock.prefab"},
        "coinsLock": {"asset": "prefabs/coins_lock.prefab"}}})");
  }

  // Ads running, `coins` stored, then `scene` after the title.
  void Open(const std::string& scene, int coins) {
    StartAds();
    // Stored before the scene starts, so that objects reading the balance on load find it.
    WimoWORKS::SavedData::SetInt("coins", coins);
    StartIn(scene);
    Step();
  }
  // Looked up afresh on each call, so no pointer is kept across a scene load. Null when the scene
  // has no popup.
  PopupGetCoins* Popup() const {
    engine::SceneObject* o = engine::SceneObject::Find("gui_get_coins");
    return o ? o->GetComponent<PopupGetCoins>() : nullptr;
  }
  // Gives an empty string both for a missing object and for one without an Animator, so an
  // unexpected empty result can mean either.
  std::string AnimatorState(const char* object) const {
    engine::SceneObject* o = engine::SceneObject::Find(object);
    auto* a = o ? o->GetComponent<engine::Animator>() : nullptr;
    return a ? a->GetCurrentAnimatorStateInfo(0).name : std::string();
  }
};

}  // namespace game::testing
