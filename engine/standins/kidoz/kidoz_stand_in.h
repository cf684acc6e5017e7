#pragma once
// A scriptable Kidoz SDK for the executable and tests.
//
// Every call is recorded as a JavaCall line ("Kidoz.init("dev", "token")",
// "Kidoz.loadInterstitialAd()", "Kidoz.getIsRewardedLoaded()"), so a test
// reads the exact wire.
//
// Load answers come on the main thread on a later frame. A show is answered
// on the next frame: the shown event (main thread), then the impression event
// from the timer thread (never the main thread); on the frame after it the
// game is held by FullScreenActivity for the on-screen time, and then the
// reward (when granted) and the close come. Main thread, except as said.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/java/java_call_log.h"
#include "engine/sdk/kidoz/kidoz_sdk.h"

namespace engine::standins {

class KidozStandIn : public sdk::kidoz::KidozSdk,
                     public std::enable_shared_from_this<KidozStandIn> {
 public:
  static constexpr const char* kClass = "Kidoz";

  struct Script {
    // A load fills, or fails; the answer waits this long (0: the next frame).
    bool load_fills = true;
    double load_delay_seconds = 0;
    // The loaded flag the show-time checks answer; absent: whether an ad is held.
    std::optional<bool> loaded_at_show;
    // The SDK reports a failure to show instead of showing.
    bool show_fails = false;
    bool reward_granted = true;
    // Whether the impression event comes at all.
    bool impression = true;
    double on_screen_seconds = 5;
  };

  // Makes a stand-in and installs it in the SDK slot.
  static std::shared_ptr<KidozStandIn> Install();

  Script script;

  std::vector<JavaCall> Calls() const;
  std::vector<std::string> Lines() const;
  // Lines of one member ("loadInterstitialAd", ...).
  std::vector<std::string> LinesOf(const std::string& member) const;
  void ClearLog();
  // Forgets the log, the held ads and the script.
  void Reset();
  // Impression events raised so far (any thread).
  int ImpressionsRaised() const;

  // The SDK.
  void Init(const std::string& developer_id, const std::string& token) override;
  void LoadInterstitialAd() override;
  void LoadRewardedAd() override;
  bool GetIsInterstitialLoaded() override;
  bool GetIsRewardedLoaded() override;
  void ShowInterstitial() override;
  void ShowRewarded() override;

 private:
  void Record(const std::string& member, std::vector<JavaValue> args = {});
  void Load(bool rewarded);
  void Show(bool rewarded);

  mutable std::mutex mu_;
  std::vector<JavaCall> calls_;
  int impressions_raised_ = 0;
  bool interstitial_held_ = false;
  bool rewarded_held_ = false;
};

}  // namespace engine::standins
