#pragma once
// The analytics client's built-in events: each operation turns typed
// arguments into the string parameters of one default event and tracks it.
// One reused dictionary serves every operation; the client writes it to JSON
// within the call, so it is free again on return. A null text leaves its
// member out but still counts toward the rule's parameter limit. Main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/static_reset.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_types.h"
#include "kit/foundation/config/app_config_ad.h"

namespace WimoWORKS {
class InstallTrackerData;
}

namespace WimoWORKS::WimoPulse {

class DefaultEvents {
 public:
  using Text = std::optional<std::string>;
  using ResultListener = WimoPulseEvent::ResultListener;
  // Where the operations hand their events (the client by default).
  using TrackFunction = void (*)(std::string_view eventName, const EventParameters* parameters,
                                 EventType eventType, ResultListener listener, bool isTrimmed,
                                 bool mandatoryEvent);

  static constexpr const char* EVENT_NAME_FIRST_OPEN = "first_open";
  static constexpr const char* EVENT_NAME_APP_OPEN = "app_open";
  static constexpr const char* EVENT_NAME_SESSION_START = "session_start";
  static constexpr const char* EVENT_NAME_GAMEPLAY_TIME = "gameplay_time";
  static constexpr const char* EVENT_NAME_PING = "ping";
  static constexpr const char* EVENT_NAME_CONFIG_LOADED = "app_config";
  static constexpr const char* EVENT_NAME_WIMOPULSE_CONFIG = "wimopulse_config";
  static constexpr const char* EVENT_NAME_FPS = "fps";
  static constexpr const char* EVENT_NAME_FPS_LOCATION = "fps_location";
  static constexpr const char* EVENT_NAME_AD_LOADED = "ad_load";
  static constexpr const char* EVENT_NAME_AD_IMPRESSION = "ad_impression";
  static constexpr const char* EVENT_NAME_AD_REVENUE = "ad_revenue";
  static constexpr const char* EVENT_NAME_AD_FINISHED = "ad_finished";
  static constexpr const char* EVENT_NAME_AD_CLICK = "ad_click";
  static constexpr const char* EVENT_NAME_AD_MISCONFIGURATION = "ad_misconfiguration";
  static constexpr const char* EVENT_NAME_TRACK_INSTALL = "crosspromo_install";
  static constexpr const char* EVENT_NAME_PAGE_VIEW = "page_view";
  static constexpr const char* EVENT_NAME_WIMOCLUB_CONFIG = "wimoclub_config";
  static constexpr const char* EVENT_NAME_WIMO_CLUB = "wwc";
  static constexpr const char* EVENT_NAME_WIMO_CLUB_A = "wwc_a";
  static constexpr const char* EVENT_NAME_WIMOCLUB_AGE_FEEDBACK = "wimoclub_age_feedback";
  static constexpr size_t CUSTOM_VALUE_LENGTH_LIMIT = 12;

  // The shared dictionary, emptied.
  static EventParameters& ReusedDictionary();
  // The saved data's total play time in whole seconds, as decimal text.
  static std::string TotalPlayTime();

  static void TrackFirstOpen(ResultListener listener);
  static void TrackAppOpen();
  static void TrackSessionStart();
  static void TrackGameplayTime(double sessionSeconds);
  static void TrackPingEvent(double sessionSeconds);
  static void TrackConfigLoaded(const Text& source, int64_t loadTimeMs);
  static void TrackWimopulseConfigLoaded(const Text& link, int64_t timeMs);
  static void TrackWimoclubConfigLoaded(const Text& link, int64_t timeMs);
  static void TrackFPS(int32_t seconds, int32_t totalFps, int32_t minuteFps);
  static void TrackLocationFPS(const Text& location, int32_t fps);
  static void TrackAdLoaded(int64_t loadTimeMs, bool success, const Text& failReason,
                            int32_t attempt, const Text& network, const Text& format);
  static void TrackAdImpression(const Text& network, const Text& adSource, const Text& format,
                                int32_t sessionImpressions, int32_t lifetimeImpressions,
                                const Text& location, double revenue, const Text& currency);
  static void TrackAdImpression(const Text& network, const Text& format,
                                int32_t sessionImpressions, int32_t lifetimeImpressions,
                                const Text& location);
  static void TrackAdRevenue(const Text& network, const Text& adSource, const Text& format,
                             int32_t sessionImpressions, int32_t lifetimeImpressions,
                             const Text& location, double revenue, const Text& currency);
  static void TrackAdFinishedEvent(const Text& network, const Text& source, const Text& format,
                                   const Text& location);
  static void TrackAdClickEvent(const Text& network, const Text& source, const Text& format,
                                const Text& location);
  // `ads`: the placement's configured ads in order; null marks a missing entry.
  static void TrackAdMisconfigurationEvent(const Text& location,
                                           const std::vector<const AppConfigAd*>& ads);
  static void TrackInstall(const InstallTrackerData& data);
  static void TrackPageView(const Text& label, std::optional<int32_t> time = std::nullopt);
  static void TrackCustomEvent(const Text& name, const Text& category, const Text& action,
                               const Text& label, std::optional<double> value,
                               ResultListener listener = {});
  static void TrackWimoClubEvent(const Text& placement, const Text& subPlacement,
                                 const Text& panelLocation, const Text& action,
                                 const Text& category, const Text& label);
  static void TrackWimoClubEventA(const Text& placement, const Text& subPlacement,
                                  const Text& panelLocation, const Text& action,
                                  const Text& category, const Text& label);
  static void TrackWimoClubAgeFeedback(const Text& ageGroup, int32_t count);

  // Backslash, quote, line feed, carriage return and tab escaped.
  static std::string EscapeStringForJson(std::string_view text);
  // At most ten decimals, "." as separator, no trailing zeros, no exponent.
  static std::string DoubleToString(double value);
  // Adds `text` under `key` when both are non-empty, cut to the field limit
  // (with a warning and `isTrimmed` set).
  static void AddEventParameter(EventParameters& parameters, std::string_view eventName,
                                std::string_view key, const Text& text, bool& isTrimmed);

  static void SetTrackFunction(TrackFunction function) { trackFunction = function; }
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  static void Track(std::string_view eventName, const EventParameters* parameters,
                    EventType type = EventType::defaultEvent, ResultListener listener = {},
                    bool isTrimmed = false, bool mandatoryEvent = false);
  static void ImpressionParameters(EventParameters& p, const Text& network, const Text& adSource,
                                   const Text& format, int32_t sessionImpressions,
                                   int32_t lifetimeImpressions, const Text& location,
                                   double revenue, const Text& currency);
  static void WimoClub(const char* eventName, const Text& placement, const Text& subPlacement,
                       const Text& panelLocation, const Text& action, const Text& category,
                       const Text& label);

  static inline EventParameters reusedDictionary;
  static inline float lastPageViewEventTime = 0;
  static inline TrackFunction trackFunction = nullptr;
};

}  // namespace WimoWORKS::WimoPulse
