#pragma once
// The ironSource mediation SDK as the kit calls it: the global calls (start-up,
// metadata, consent, user segment, integration checks), its global events, and
// the interstitial, rewarded and banner ad units with their events.
//
// The executable or a test installs an SDK in the slot below; an empty slot
// means the app has no ironSource SDK. Calls, unit events and the init events
// are main-thread only. OnImpressionDataReady may be raised on any thread:
// its handlers must hand their work to the main thread themselves.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/sdk/shared_event.h"

namespace engine::sdk::ironsource {

// The SDK's ad format names, as impression data reports them.
struct AdFormats {
  static constexpr const char* kInterstitial = "interstitial";
  static constexpr const char* kRewardedVideo = "rewarded_video";
  static constexpr const char* kBanner = "banner";
};

struct AdInfo {
  std::string ad_unit_id;
  std::string ad_network;
  std::string ToString() const;
};

struct Error {
  int ErrorCode = 0;
  std::string Description;
  std::string ToString() const;
};

struct Reward {
  std::string name;
  int amount = 0;
};

// Revenue data of one impression; fields the SDK does not know are absent.
struct ImpressionData {
  std::optional<std::string> AuctionId;
  std::optional<std::string> Placement;
  std::optional<std::string> AdNetwork;
  std::optional<std::string> InstanceId;
  std::optional<std::string> InstanceName;
  std::optional<std::string> AdFormat;
  std::optional<double> Revenue;
};

class Segment {
 public:
  std::optional<int64_t> UserCreationDate;  // Unix seconds
  // Custom values in the order they were set; a name set again keeps its place.
  std::vector<std::pair<std::string, std::string>> custom;
  void SetCustom(const std::string& name, const std::string& value);
};

enum class BannerPosition { TopCenter, BottomCenter };

struct BannerSize {
  std::string description;  // "BANNER", "LARGE", "ADAPTIVE"
  int width = 0;            // -1 for the full width of an adaptive banner
  int height = 0;
  static BannerSize BANNER() { return {"BANNER", 320, 50}; }
  static BannerSize LARGE() { return {"LARGE", 320, 90}; }
  static BannerSize CreateAdaptiveAdSize(int width) { return {"ADAPTIVE", width, 0}; }
};

struct BannerAdConfig {
  std::optional<std::string> placement_name;
  bool display_on_load = true;
  bool respect_safe_area = false;
  std::optional<BannerPosition> position;
  std::optional<BannerSize> size;

  class Builder;
};

class BannerAdConfig::Builder {
 public:
  Builder& SetPlacementName(const std::string& name) { return Set(c_.placement_name, name); }
  Builder& SetDisplayOnLoad(bool v) { return Set(c_.display_on_load, v); }
  Builder& SetRespectSafeArea(bool v) { return Set(c_.respect_safe_area, v); }
  Builder& SetPosition(BannerPosition p) { return Set(c_.position, p); }
  Builder& SetSize(BannerSize s) { return Set(c_.size, std::move(s)); }
  BannerAdConfig Build() const { return c_; }

 private:
  template <typename F, typename V>
  Builder& Set(F& field, V v) {
    field = std::move(v);
    return *this;
  }
  BannerAdConfig c_;
};

using sdk::SharedEvent;

// A full-screen unit: interstitial or rewarded.
class FullScreenAdUnit {
 public:
  virtual ~FullScreenAdUnit() = default;
  virtual void LoadAd() = 0;
  virtual void ShowAd(const std::string& placement_name) = 0;
  virtual bool IsAdReady() = 0;

  Event<const AdInfo&> OnAdLoaded;
  Event<const Error&> OnAdLoadFailed;
  Event<const AdInfo&> OnAdDisplayed;
  Event<const AdInfo&, const Error&> OnAdDisplayFailed;
  Event<const AdInfo&> OnAdClicked;
  Event<const AdInfo&> OnAdClosed;
  Event<const AdInfo&> OnAdInfoChanged;
};

class InterstitialAdUnit : public FullScreenAdUnit {};

class RewardedAdUnit : public FullScreenAdUnit {
 public:
  Event<const AdInfo&, const Reward&> OnAdRewarded;
};

class BannerAdUnit {
 public:
  virtual ~BannerAdUnit() = default;
  virtual void LoadAd() = 0;
  virtual void ShowAd() = 0;
  virtual void HideAd() = 0;
  virtual void DestroyAd() = 0;
  // Releases the unit; no event comes after it.
  virtual void Dispose() = 0;

  Event<const AdInfo&> OnAdLoaded;
  Event<const Error&> OnAdLoadFailed;
  Event<const AdInfo&> OnAdDisplayed;
  Event<const AdInfo&, const Error&> OnAdDisplayFailed;
  Event<const AdInfo&> OnAdClicked;
  Event<const AdInfo&> OnAdCollapsed;
  Event<const AdInfo&> OnAdLeftApplication;
  Event<const AdInfo&> OnAdExpanded;
};

class IronSourceSdk {
 public:
  virtual ~IronSourceSdk() = default;

  // Starts the SDK; OnInitSuccess or OnInitFailed follows on a later frame.
  virtual void Init(const std::string& app_key) = 0;
  virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
  virtual void SetConsent(bool consent) = 0;
  virtual void SetSegment(const Segment& segment) = 0;
  virtual void ValidateIntegration() = 0;
  virtual void LaunchTestSuite() = 0;

  virtual std::shared_ptr<InterstitialAdUnit> CreateInterstitialAdUnit(
      const std::string& ad_unit_id) = 0;
  virtual std::shared_ptr<RewardedAdUnit> CreateRewardedAdUnit(const std::string& ad_unit_id) = 0;
  // The banner unit's CreateInstance.
  virtual std::shared_ptr<BannerAdUnit> CreateBannerAdUnit(const std::string& ad_unit_id,
                                                           const BannerAdConfig& config) = 0;

  Event<> OnInitSuccess;
  Event<const Error&> OnInitFailed;
  // Any thread (see above).
  SharedEvent<const ImpressionData&> OnImpressionDataReady;

  // The installed SDK; null when none is installed.
  static std::shared_ptr<IronSourceSdk> Installed();
  // Installs an SDK; null empties the slot. Main thread, before the kit starts.
  static void Install(std::shared_ptr<IronSourceSdk> sdk);
  // Empties the slot (tests).
  static void Reset() { Install(nullptr); }
};

}  // namespace engine::sdk::ironsource
