#pragma once
// The coin-counter test game with rewarded ads: a scripted ad network
// adapter serves the placements of the popups and locks, the ad services run
// each frame on a kept object named "WimoWORKS" (standing in for the kit's
// entry object), and the packaged art of the popups, the warning, the lock
// badges ("LocksPrefabs") and the coins' skeleton sits in the asset folder.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/render_hooks/render_hooks.h"
#include "engine/scene/scene_manager.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "game/activities/activity_types.h"
#include "game/activities/popup_get_coins.h"
#include "game/activities/warning_popup.h"
#include "game/tests/activities/coin_fixture.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/scripted_ad_service.h"

namespace game::testing {

// Runs the ad services' frame step, as the kit's entry object does.
class AdServicesDriver : public engine::Component {
 public:
  const char* TypeName() const override { return "AdServicesDriver"; }
  void Update() override { WimoWORKS::AdServices::Update(); }
};

// The get-coins popup (4 x 3 units at the centre, its buttons inside) and
// the no-videos warning.
inline std::string PopupJson() {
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

class LocksTest : public CoinTest {
 protected:
  void SetUp() override {
    CoinTest::SetUp();
    WimoWORKS::testing::ResetAdsAndAnalytics();
    WimoWORKS::PrivacySettings::Reset();
    game::AddGameSortingLayers();
    engine::RenderHooks::Install();
    kit_ = engine::SceneObject::Create("WimoWORKS");
    kit_->AddComponent<AdServicesDriver>();
    engine::DontDestroyOnLoad(kit_);
    auto& s = Settings();
    s.ads_enabled = true;
    s.interstitial_ads_enabled = true;
    s.rewarded_ads_enabled = true;
    s.first_ad_delay = -1;
    s.next_ad_delay = 0;
    adapter = WimoWORKS::AdService::Create<WimoWORKS::testing::ScriptedAdService>(7);
    adapter->default_answer.load_seconds = 0.1;
    adapter->default_answer.on_screen_seconds = 2;
    WimoWORKS::AdServices::unintialized_ad_services.push_back(adapter);
    WimoWORKS::AppConfigAdNetwork network;
    network.ad_network_id = 7;
    network.title = "Scripted";
    network.settings.enabled = true;
    network.settings.allow_no_comp = true;
    WimoWORKS::AppConfig::ad_networks.push_back(network);
    for (const char* keyword : {"not_enough_coins", "tool_unlock", "purchase_branch"}) {
      WimoWORKS::AppConfigAd ad;
      ad.ad_network_id = 7;
      ad.key = std::string("video_") + keyword;
      ad.type = "video";
      ad.priority = 1;
      ad.enabled = true;
      WimoWORKS::AppConfigLocation location;
      location.keyword = keyword;
      location.ad = {ad};
      WimoWORKS::AppConfig::ads.push_back(location);
    }
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& e : logs().entries())
        if (e.type != engine::LogType::Log) ADD_FAILURE() << "logged: " << e.message;
    EXPECT_TRUE(WimoWORKS::SavedData::WaitForPendingSaves(10));
    WimoWORKS::testing::ResetAdsAndAnalytics();
    WimoWORKS::PrivacySettings::Reset();
    adapter.reset();
    engine::RenderHooks::Uninstall();
    CoinTest::TearDown();
  }
  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    CoinTest::RegisterExtraTypes(r);
    const std::string root = tw().root() + "/assets";
    engine::files::CreateDirectories(root + "/resources");
    engine::files::CreateDirectories(root + "/prefabs");
    auto write = [&](const std::string& path, const std::string& text) {
      engine::files::WriteFileAtomic(root + "/" + path, text, nullptr);
    };
    write("resources/popup.controller", R"({"default": "get_coins_hidden", "states": [
        {"name": "get_coins_hidden", "length": 1, "loop": true},
        {"name": "get_coins_show", "length": 1},
        {"name": "get_coins_close", "length": 1, "next": "get_coins_hidden"},
        {"name": "get_coins_hide", "length": 1, "next": "get_coins_hidden"}]})");
    write("resources/warning.controller", R"({"default": "idle", "states": [
        {"name": "idle", "length": 1, "loop": true},
        {"name": "no_videos_available_warning", "length": 2},
        {"name": "no_videos_available_close", "length": 0.5, "next": "idle"}]})");
    write("resources/badge.controller", R"({"default": "idle", "states": [
        {"name": "idle", "length": 1, "loop": true},
        {"name": "buyWithCoins_not_enaugh_coins", "length": 0.5, "next": "idle"},
        {"name": "buyWithCoins_buy", "length": 0.5},
        {"name": "watchAd_btn_completed", "length": 0.5},
        {"name": "consumable_unlock", "length": 0.5}]})");
    write("resources/coins.skeleton",
          R"({"animations": [{"name": "start", "duration": 0.5}, {"name": "loop", "duration": 0.5},
                             {"name": "end", "duration": 0.5}], "default_mix": 0})");
    write("prefabs/coins_lock.prefab", R"({"name": "coins_badge", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png", "sortingOrder": 2}},
        {"type": "Animator", "fields": {"controller": "resources/badge.controller"}}],
      "children": [{"name": "priceText", "components": [{"type": "WorldText"}]}]})");
    write("prefabs/ad_lock.prefab", R"({"name": "ad_badge", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png", "sortingOrder": 2}}]})");
    write("resources/LocksPrefabs.asset", R"({"type": "LocksPrefabs", "fields": {
        "adLock": {"asset": "prefabs/ad_lock.prefab"},
        "coinsLock": {"asset": "prefabs/coins_lock.prefab"}}})");
  }

  WimoWORKS::AppConfigSettings& Settings() {
    if (!WimoWORKS::AppConfig::settings) WimoWORKS::AppConfig::settings.emplace();
    return *WimoWORKS::AppConfig::settings;
  }
  // The configuration in and the first ads loaded.
  void StartAds() {
    WimoWORKS::AdServices::Init();
    WimoWORKS::AppConfig::SetState(WimoWORKS::AppConfig::STATE_LOADED);
    StepSeconds(0.5f);
  }
  // Ads running, `coins` stored, then `scene` after the title.
  void Open(const std::string& scene, int coins) {
    StartAds();
    WimoWORKS::SavedData::SetInt("coins", coins);
    StartIn(scene);
    Step();
  }
  // New loads of every ad with the answers scripted now (pending loads end first).
  void ReloadAds() {
    StepSeconds(0.5f);
    for (auto& ad : WimoWORKS::AdServices::unique_ads) {
      ad->SetEmpty();
      ad->attempt = 0;
      ad->preload_timeout = 0;
    }
    StepSeconds(0.5f);
  }
  PopupGetCoins* Popup() const {
    engine::SceneObject* o = engine::SceneObject::Find("gui_get_coins");
    return o ? o->GetComponent<PopupGetCoins>() : nullptr;
  }
  std::string AnimatorState(const char* object) const {
    engine::SceneObject* o = engine::SceneObject::Find(object);
    auto* a = o ? o->GetComponent<engine::Animator>() : nullptr;
    return a ? a->GetCurrentAnimatorStateInfo(0).name : std::string();
  }
  // Steps until the ad services have left the showing state; false after `seconds`.
  bool StepUntilAdEnds(float seconds = 70) {
    for (float t = 0; t < seconds; t += engine::testing::TestWorld::kDt) {
      Step();
      if (WimoWORKS::AdServices::state() != WimoWORKS::AdServices::STATE_SHOWING_AD &&
          !engine::standins::FullScreenActivity::IsActive())
        return true;
    }
    return false;
  }

  std::shared_ptr<WimoWORKS::testing::ScriptedAdService> adapter;
  engine::SceneObject* kit_ = nullptr;
};

}  // namespace game::testing
