#pragma once
// A scriptable ironSource mediation SDK for the executable and tests.
//
// Every call is recorded as a JavaCall line ("IronSource.SetMetaData("k",
// "v")", "IronSourceInterstitialAd.LoadAd()" with the unit's object id), each
// entry with what had been set before it: the metadata so far, the consent and
// whether Init had run, so a test reads the order of the wire.
//
// Init and unit events come on the main thread on a later frame. A
// full-screen show is displayed on the next frame, then FullScreenActivity
// holds the game for the on-screen time, then the reward (when granted) and
// the close come. Impression data comes from the timer thread (never the
// main thread), timed from the display. Main thread, except as said.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/java/java_call_log.h"
#include "engine/sdk/ironsource/iron_source_sdk.h"

namespace engine::standins {

class IronSourceStandIn : public sdk::ironsource::IronSourceSdk,
                          public std::enable_shared_from_this<IronSourceStandIn> {
 public:
  static constexpr const char* kClass = "IronSource";
  static constexpr const char* kInterstitialClass = "IronSourceInterstitialAd";
  static constexpr const char* kRewardedClass = "IronSourceRewardedAd";
  static constexpr const char* kBannerClass = "IronSourceBannerAd";

  enum class InitResult { Success, Failure, Never };

  struct Script {
    InitResult init = InitResult::Success;
    std::string init_error = "init failed";
    // Load: fill, or a failure with this code; the answer waits this long.
    bool load_fills = true;
    int load_error_code = 509;
    double load_delay_seconds = 0;
    // IsAdReady answers false even for a loaded unit.
    bool ready_false = false;
    bool display_fails = false;
    bool reward_granted = true;
    double on_screen_seconds = 5;
    // Impression data this many ms after the display; none when absent.
    std::optional<int> impression_after_ms = 300;
    bool impression_twice = false;        // a second one 100 ms after the first
    bool other_format_first = false;      // a banner's data 50 ms before the own data
    bool impression_with_revenue = true;  // without: Revenue absent
    double revenue = 0.0125;
  };

  struct Entry {
    JavaCall call;
    std::string line;
    std::map<std::string, std::string> metadata_before;
    std::optional<bool> consent_before;
    bool init_before = false;
  };

  // Makes a stand-in and installs it in the SDK slot.
  static std::shared_ptr<IronSourceStandIn> Install();

  Script script;

  std::vector<Entry> Entries() const;
  std::vector<std::string> Lines() const;
  // Lines whose member is `member` ("SetMetaData", "LoadAd", ...).
  std::vector<std::string> LinesOf(const std::string& member) const;
  void ClearLog();
  // Forgets the log, what was set, whether Init ran, and the script.
  void Reset();
  // Impression events raised so far (any thread).
  int ImpressionsRaised() const;

  // The SDK.
  void Init(const std::string& app_key) override;
  void SetMetaData(const std::string& key, const std::string& value) override;
  void SetConsent(bool consent) override;
  void SetSegment(const sdk::ironsource::Segment& segment) override;
  void ValidateIntegration() override;
  void LaunchTestSuite() override;
  std::shared_ptr<sdk::ironsource::InterstitialAdUnit> CreateInterstitialAdUnit(
      const std::string& ad_unit_id) override;
  std::shared_ptr<sdk::ironsource::RewardedAdUnit> CreateRewardedAdUnit(
      const std::string& ad_unit_id) override;
  std::shared_ptr<sdk::ironsource::BannerAdUnit> CreateBannerAdUnit(
      const std::string& ad_unit_id, const sdk::ironsource::BannerAdConfig& config) override;

  // Used by the units.
  void Record(const std::string& class_name, const std::string& member, std::vector<JavaValue> args,
              uint64_t object_id = 0);
  uint64_t NextObjectId();
  // Impression events for a display of `format` (timer thread).
  void ScheduleImpressions(const std::string& format, const std::string& ad_unit_id);

 private:
  mutable std::mutex mu_;
  std::vector<Entry> entries_;
  std::map<std::string, std::string> metadata_;
  std::optional<bool> consent_;
  bool init_called_ = false;
  uint64_t next_object_id_ = 0;
  int impressions_raised_ = 0;
};

}  // namespace engine::standins
