/*
 * Builds the objects of three reward scenes as JSON text and offers them to the scene-flow game,
 * together with the files and the component type they name. The text helpers are chained by plain
 * concatenation, so each piece they return ends in a comma. Set-up brings up the coin world first,
 * then shifts the time zone, then starts the ads, and tear-down undoes this in reverse. A test
 * then moves the clock, presses buttons by object name, and reads the outcome from the active
 * template, the warning counter or the log.
 */
#pragma once
// The daily bonus ("Bonus"), a movie theater ("Cinema") and an earnings
// screen ("Earn") on the scene-flow test game, each with a coin counter and a
// recording warning; the rewarded-ads fixture serves "movie_theater" and
// "double_coins". The clock starts at 2026-01-01T00:00Z (day kDay) and the
// local time zone is 10 hours ahead.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/core/time.h"
#include "game/activities/coin_system.h"
#include "game/common/warning_popup_base.h"
#include "game/templates/template32.h"
#include "game/templates/template39.h"
#include "game/templates/template54.h"
#include "game/tests/activities/rewarded_ads_fixture.h"

namespace game::testing {

// Counts the warnings shown.
class RecordingWarning : public WarningPopupBase {
 public:
  // Hiding leaves the count alone, so it tells how often a warning was asked for, not whether one
  // is visible now.
  int shown = 0;
  void ShowWarning(bool show) override { shown += show ? 1 : 0; }
  const char* TypeName() const override { return "RecordingWarning"; }
};

// `more` goes inside the components array after the SpriteRenderer, so it must begin with a comma.
// `children` is the inside of an array and must not end in one. When it is empty the "children"
// key is left out.
inline std::string Sprite(const std::string& name, const std::string& pos,
                          const std::string& more = "", const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + pos +
         R"(]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "resources/white.png"}})" +
         more + "]" + (children.empty() ? "" : R"(, "children": [)" + children + "]") + "},";
}

// Numbers start at 1 while x starts at -3, so the first text gives "rw1" at x = -3 and a seventh
// gives "rw7" at x = 3. The texts are pasted in unescaped and must not hold quotes or backslashes.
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

// All skeletal objects here share one skeleton file, so a change to its animations reaches the
// double button, the coin picture and the star alike.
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

class RewardScenesTest : public RewardedAdsTest {
 protected:
  // Days since 1970-01-01, so kDay * kDayMs is the clock's starting time in milliseconds.
  static constexpr int kDay = 20454;  // 2026-01-01
  static constexpr int64_t kDayMs = 86400000;

  // The reward texts are copied into the scene here, so a derived fixture has to change
  // bonus_texts_ before this runs.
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

  // Calls CoinTest::SetUp instead of the direct base's, so that the placements are the ones listed
  // here.
  void SetUp() override {
    CoinTest::SetUp();
    engine::Time::SetTimeZoneOffsetMinutes(600);
    SetUpAds({"movie_theater", "double_coins"}, 1);
  }

  void TearDown() override {
    TearDownAds();
    // The offset is static state of Time and would otherwise carry over into later tests.
    engine::Time::SetTimeZoneOffsetMinutes(0);
    CoinTest::TearDown();
  }

  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    CoinTest::RegisterExtraTypes(r);
    r.Register<RecordingWarning>("RecordingWarning");
    // The test world has to exist by now, because the files go below its root, where the
    // "resources/..." paths in the scenes point.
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
      // Building the string from a range keeps the zero bytes that a WAV file contains.
      write(name + ".wav", std::string(wav.begin(), wav.end()));
    }
  }

  // Takes an absolute time. For example kDay * kDayMs + 14 * 3600000 is 14:00 UTC, which is local
  // midnight at the start of 2 January.
  void SetUtc(int64_t ms) { tw().clock().SetUtcMilliseconds(ms); }
  // Null both when no template is active and when the active one is of another type.
  template <typename T>
  T* Active() const {
    return dynamic_cast<T*>(Template::activeInstance.get());
  }
  static PlayObj* Play(const std::string& name) {
    engine::SceneObject* o = engine::SceneObject::Find(name);
    return o ? o->GetComponent<PlayObj>() : nullptr;
  }
  // Runs the handler directly, without any pointer input. A failed assertion leaves only this
  // function, so the calling test carries on.
  static void Click(const std::string& name) {
    PlayObj* p = Play(name);
    ASSERT_TRUE(p) << name;
    ASSERT_TRUE(p->onClick) << name;
    p->onClick();
  }
  RecordingWarning* Warning() const {
    return engine::SceneObject::FindObjectOfType<RecordingWarning>();
  }
  // Looks for a substring in all entries held so far, so a message from an earlier step of the
  // test also counts.
  bool Logged(const std::string& text) {
    for (const auto& e : logs().entries())
      if (e.message.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> bonus_texts_ = {"10", "20", "30", "40", "50", "60", "70"};
};

}  // namespace game::testing
