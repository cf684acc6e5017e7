#pragma once
// The base of the three ironSource ad wrappers: the ad unit id and type, the
// latest impression record and the single impression report of a show.
//
// A show arms the report; it is sent once, with the SDK's impression data of
// this wrapper's own format when that arrives first, else without data
// IMPRESSION_WAIT_TIME_MS after the display. Impression data (any thread)
// and the fallback are handed to the main thread; the test-and-clear runs
// there only. Make wrappers with std::make_shared, then call Start.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/sdk/ironsource/iron_source_sdk.h"
#include "kit/ads/ad_data.h"
#include "kit/ads/ad_preferences.h"
#include "kit/analytics/impression_data.h"

namespace WimoWORKS {
class IronSourceWrapper;
}

namespace WimoWORKS::IronSourceMediation {

class AdImplementation : public std::enable_shared_from_this<AdImplementation> {
 public:
  static constexpr int IMPRESSION_WAIT_TIME_MS = 1000;

  AdImplementation(std::string ad_unit_id, IronSourceWrapper* ad_service,
                   std::shared_ptr<engine::sdk::ironsource::IronSourceSdk> sdk);
  virtual ~AdImplementation();
  AdImplementation(const AdImplementation&) = delete;
  AdImplementation& operator=(const AdImplementation&) = delete;

  // Subscribes to the SDK's impression data and the unit's events.
  virtual void Start();

  virtual bool LoadAd(const std::shared_ptr<AdData>& ad, const AdPreferences& prefs) = 0;
  virtual bool ShowAd(const std::shared_ptr<AdData>& ad) = 0;

  // Test-and-clear: true once per arming. Main thread.
  bool CanTrackImpressionEvent();
  void SetCanTrackImpressionEvent(bool value) { canTrackImpressionEvent = value; }

  // The SDK's format name of an ad type ("video" is "rewarded_video").
  static std::string SdkFormatOf(const std::string& ad_type);

  std::string adUnitId;
  std::string adType;
  IronSourceWrapper* adService = nullptr;  // the owner
  std::optional<ImpressionData> impressionData;

 protected:
  // Starts the fallback report for `type`.
  void OnAdDisplayed(const std::string& type);
  // Sends the armed report (main thread).
  void TryTrackEvent(const std::string& type, const ImpressionData* data);
  // Runs fn on the main thread through the executor (the engine's queue when
  // there is no executor). Any thread.
  static void OnMainThread(std::function<void()> fn);
  // Replaces the unit log's {0}.
  static std::string Line(const std::string& text, const std::string& info);

  std::shared_ptr<engine::sdk::ironsource::IronSourceSdk> sdk_;

 private:
  void OnImpressionReadyEvent(const engine::sdk::ironsource::ImpressionData& data);

  bool canTrackImpressionEvent = false;
  engine::EventHandle impression_handle_ = 0;
};

}  // namespace WimoWORKS::IronSourceMediation
