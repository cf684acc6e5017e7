#pragma once
// The daily bonus ("Bonus"), a movie theater ("Cinema") and an earnings
// screen ("Earn") on the scene-flow test game, each with a coin counter and a
// recording warning; a scripted ad network serves "movie_theater" and
// "double_coins" while the ad services run. The clock starts at
// 2026-01-01T00:00Z (day kDay) and the local time zone is 10 hours ahead.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/core/time.h"
#include "engine/standins/full_screen_activity/full_screen_activity.h"
#include "game/activities/coin_system.h"
#include "game/common/warning_popup_base.h"
#include "game/templates/template32.h"
#include "game/templates/template39.h"
#include "game/templates/template54.h"
#include "game/tests/activities/coin_fixture.h"
#include "kit/ads/ad_service.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/privacy_settings/privacy_settings.h"
#include "kit/tests/support/kit_ads_fixture.h"
#include "kit/tests/support/scripted_ad_service.h"

namespace game::testing {

// Counts the warnings shown.
class RecordingWarning : public WarningPopupBase {
 public:
  int shown = 0;
  void ShowWarning(bool show) override { shown += show ? 1 : 0; }
  const char* TypeName() const override { return "RecordingWarning"; }
};

// Runs the ad services' frame step, as the kit's entry object does.
class RewardAdsDriver : public engine::Component {
 public:
  void Update() override { WimoWORKS::AdServices::Update(); }
  const char* TypeName() const override { return "RewardAdsDriver"; }
};

inline std::string Sprite(const std::string& name, const std::string& pos,
                          const std::string& more = "", const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + pos +
         R"(]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}})" +
         more + "]" + (children.empty() ? "" : R"(, "children": [)" + children + "]") + "},";
}

inline std::string BonusObjects(const std::vector<std::string>& texts) {
  std::string out = CounterJson();
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string children =
        R"({"name": "collected", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}}]},
           {"name": "reward_text", "components": [{"type": "WorldText", "fields": {"text": ")" +
        texts[i] + R"("}}]})";
    out += Sprite("rw" + n, std::to_string(-3.0 + static_cast<double>(i)) + ", 0, 0.5",
                  R"(, {"type": "PlayObj"})", children);
  }
  out += Sprite("btn_collect", "0, -2, 0", R"(, {"type": "PlayObj"})");
  out += Sprite("btn_home", "3, 3, 0", R"(, {"type": "PlayObj"})");
  return out;
}

inline std::string WarningJson() {
  return R"({"name": "warning", "components": [{"type": "RecordingWarning"}]},)";
}

inline std::string EarnObjects() {
  const std::string skeleton =
      R"(, {"type": "SkeletonAnimation", "fields": {"skeleton_data": "resources/earn.skeleton"}})";
  return CounterJson() + WarningJson() +
         Sprite("btn_next", "3, -3, 0", R"(, {"type": "PlayObj"})") +
         Sprite("btn_home", "3, 3, 0", R"(, {"type": "PlayObj"})") +
         Sprite("btn_double_coins", "0, -2, 0", R"(, {"type": "PlayObj"})" + skeleton) +
         R"({"name": "earned_coins_amount", "components": [{"type": "WorldText"}]},)" +
         R"({"name": "collectCoinsPicture")" +
         R"(, "components": [{"type": "SkeletonAnimation", "fields": {"skeleton_data": "resources/earn.skeleton"}}]},)" +
         R"({"name": "starAward")" +
         R"(, "components": [{"type": "SkeletonAnimation", "fields": {"skeleton_data": "resources/earn.skeleton"}}]},)" +
         R"({"name": "earnings_bg", "components": [{"type": "Animator", "fields": {"controller": "resources/earnings_bg.controller"}}]},)";
}

class RewardScenesTest : public CoinTest {
 protected:
  static constexpr int kDay = 20454;  // 2026-01-01
  static constexpr int64_t kDayMs = 86400000;

  std::vector<SceneSpec> ExtraScenes() override {
    SceneSpec bonus = Spec("Bonus", "Template32", "Play1");
    bonus.extra_objects = BonusObjects(bonus_texts_);
    SceneSpec cinema = Spec("Cinema", "Template39", "Play1");
    cinema.extra_objects =
        CounterJson() + WarningJson() + Sprite("btn_play", "0, 0, 0", R"(, {"type": "PlayObj"})");
    cinema.soundtrack = "resources/sounds/builderCheering.wav";
    SceneSpec earn = Spec("Earn", "Template54", "Play1");
    earn.extra_objects = EarnObjects();
    return {bonus, cinema, earn};
  }

  void SetUp() override {
    CoinTest::SetUp();
    engine::Time::SetTimeZoneOffsetMinutes(600);
    WimoWORKS::testing::ResetAdsAndAnalytics();
    WimoWORKS::PrivacySettings::Reset();
    kit_ = engine::SceneObject::Create("WimoWORKS");
    kit_->AddComponent<RewardAdsDriver>();
    engine::DontDestroyOnLoad(kit_);
    auto& s = Settings();
    s.ads_enabled = true;
    s.interstitial_ads_enabled = true;
    s.rewarded_ads_enabled = true;
    s.first_ad_delay = -1;
    s.next_ad_delay = 0;
    adapter = WimoWORKS::AdService::Create<WimoWORKS::testing::ScriptedAdService>(7);
    adapter->default_answer.load_seconds = 0.1;
    adapter->default_answer.on_screen_seconds = 1;
    WimoWORKS::AdServices::unintialized_ad_services.push_back(adapter);
    WimoWORKS::AppConfigAdNetwork network;
    network.ad_network_id = 7;
    network.title = "Scripted";
    network.settings.enabled = true;
    network.settings.allow_no_comp = true;
    WimoWORKS::AppConfig::ad_networks.push_back(network);
    for (const char* keyword : {"movie_theater", "double_coins"}) {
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
    EXPECT_TRUE(WimoWORKS::SavedData::WaitForPendingSaves(10));
    WimoWORKS::testing::ResetAdsAndAnalytics();
    WimoWORKS::PrivacySettings::Reset();
    adapter.reset();
    engine::Time::SetTimeZoneOffsetMinutes(0);
    CoinTest::TearDown();
  }

  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    CoinTest::RegisterExtraTypes(r);
    r.Register<RecordingWarning>("RecordingWarning");
    const std::string res = tw().root() + "/assets/resources";
    engine::files::CreateDirectories(res);
    auto write = [&](const std::string& path, const std::string& text) {
      engine::files::WriteFileAtomic(res + "/" + path, text, nullptr);
    };
    write("earn.skeleton",
          R"({"animations": [{"name": "start", "duration": 0.5}, {"name": "idle", "duration": 0.5},
                             {"name": "end", "duration": 0.5}], "default_mix": 0.1})");
    write("earnings_bg.controller", R"({"default": "earnings_bg_start", "states": [
        {"name": "earnings_bg_start", "length": 1},
        {"name": "earnings_bg_end", "length": 0.5}]})");
    // The packaged clips, found by resource name.
    for (const auto& [name, seconds] :
         std::vector<std::pair<std::string, float>>{{"Builder_Cheering", 0.8f},
                                                    {"Builder_Click", 0.1f},
                                                    {"Builder_Earnings_Reward_Appear", 0.3f},
                                                    {"Builder_Earnings_Coins_Mono", 0.3f},
                                                    {"Builder_Earnings_Counting_Score", 0.3f},
                                                    {"Builder_Earnings_Sparkle", 0.3f}}) {
      std::vector<uint8_t> wav = Clip(name, seconds)->ToWav16();
      write(name + ".wav", std::string(wav.begin(), wav.end()));
    }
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
  void SetUtc(int64_t ms) { tw().clock().SetUtcMilliseconds(ms); }
  // New loads of every ad with the answers scripted now.
  void ReloadAds() {
    StepSeconds(0.5f);
    for (auto& ad : WimoWORKS::AdServices::unique_ads) {
      ad->SetEmpty();
      ad->attempt = 0;
      ad->preload_timeout = 0;
    }
    StepSeconds(0.5f);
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
  template <typename T>
  T* Active() const {
    return dynamic_cast<T*>(Template::activeInstance.get());
  }
  static PlayObj* Play(const std::string& name) {
    engine::SceneObject* o = engine::SceneObject::Find(name);
    return o ? o->GetComponent<PlayObj>() : nullptr;
  }
  static void Click(const std::string& name) {
    PlayObj* p = Play(name);
    ASSERT_TRUE(p) << name;
    ASSERT_TRUE(p->onClick) << name;
    p->onClick();
  }
  RecordingWarning* Warning() const {
    return engine::SceneObject::FindObjectOfType<RecordingWarning>();
  }
  bool Logged(const std::string& text) {
    for (const auto& e : logs().entries())
      if (e.message.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> bonus_texts_ = {"10", "20", "30", "40", "50", "60", "70"};
  std::shared_ptr<WimoWORKS::testing::ScriptedAdService> adapter;
  engine::SceneObject* kit_ = nullptr;
};

}  // namespace game::testing
