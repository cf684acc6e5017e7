/*
 * Builds the string parameters of the built-in and custom events and passes them through Track,
 * which sends them to an installed replacement function or else to
 * WimoPulseWrapper::TryTrackEvent. Operations with parameters first take the shared list from
 * ReusedDictionary, fill it and hand Track a pointer to it, so one event has to be handed over
 * before the next one starts filling. Values that need their own work, such as the page view
 * interval or the misconfiguration digest, are computed before the list is taken. The page view
 * baseline and the replacement function are static too, and Reset puts all three back to their
 * starting state.
 */
#include "kit/analytics/wimo_pulse/default_events.h"

#include <cmath>
#include <cstdio>

#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/tools/install_tracker_data.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS::WimoPulse {

namespace {

using Logging::WimoLogger;

// Truncates toward zero and does not round: 59.9 becomes "59" and -0.5 becomes "0". NaN and
// infinities are answered with "0" before the cast, because converting them to an integer is
// undefined; a finite value has to fit int64_t.
std::string Whole(double seconds) {
  if (!std::isfinite(seconds)) return "0";
  return std::to_string(static_cast<int64_t>(std::trunc(seconds)));
}

}  // namespace

EventParameters& DefaultEvents::ReusedDictionary() {
  // Capacity is zero on first use and after Reset. Sixteen slots hold the largest event built
  // here, the ten-entry ad impression, without growing, and clear() keeps the storage for later
  // events. A reference kept from an earlier call sees its entries vanish here.
  if (reusedDictionary.capacity() == 0) reusedDictionary.reserve(16);
  reusedDictionary.clear();
  return reusedDictionary;
}

std::string DefaultEvents::TotalPlayTime() { return Whole(SavedData::total_play_time); }

// `parameters` is null for events that carry none. The defaults in the declaration make a plain
// default event: no listener, not trimmed, not mandatory.
void DefaultEvents::Track(std::string_view eventName, const EventParameters* parameters,
                          EventType type, ResultListener listener, bool isTrimmed,
                          bool mandatoryEvent) {
  // The replacement takes over completely: once it is set, the wrapper is not called. Exactly one
  // branch runs, so the listener is moved only once.
  if (trackFunction)
    trackFunction(eventName, parameters, type, std::move(listener), isTrimmed, mandatoryEvent);
  else
    WimoPulseWrapper::TryTrackEvent(eventName, parameters, type, std::move(listener), isTrimmed,
                                    mandatoryEvent);
}

void DefaultEvents::TrackFirstOpen(ResultListener listener) {
  // The one operation that passes true for mandatoryEvent. The listener is how
  // DefaultEventsTracker learns that it can stop repeating this event.
  Track(EVENT_NAME_FIRST_OPEN, nullptr, EventType::defaultEvent, std::move(listener), false, true);
}

void DefaultEvents::TrackAppOpen() { Track(EVENT_NAME_APP_OPEN, nullptr); }

void DefaultEvents::TrackSessionStart() { Track(EVENT_NAME_SESSION_START, nullptr); }

// "t" is the play time held in the saved data, "c" the session time given by the caller. Both are
// cut to whole seconds, so a session of 125.8 is sent as "125".
void DefaultEvents::TrackGameplayTime(double sessionSeconds) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("t", TotalPlayTime());
  p.emplace_back("c", Whole(sessionSeconds));
  Track(EVENT_NAME_GAMEPLAY_TIME, &p);
}

// Carries the same two keys as the gameplay time event; only the event name tells them apart.
void DefaultEvents::TrackPingEvent(double sessionSeconds) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("t", TotalPlayTime());
  p.emplace_back("c", Whole(sessionSeconds));
  Track(EVENT_NAME_PING, &p);
}

// The load time stays in the caller's milliseconds, unlike the play times elsewhere, which are
// whole seconds. The same holds for the two config events below.
void DefaultEvents::TrackConfigLoaded(const Text& source, int64_t loadTimeMs) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("u", source);
  p.emplace_back("t", std::to_string(loadTimeMs));
  Track(EVENT_NAME_CONFIG_LOADED, &p);
}

void DefaultEvents::TrackWimopulseConfigLoaded(const Text& link, int64_t timeMs) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("u", link);
  p.emplace_back("t", std::to_string(timeMs));
  Track(EVENT_NAME_WIMOPULSE_CONFIG, &p);
}

void DefaultEvents::TrackWimoclubConfigLoaded(const Text& link, int64_t timeMs) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("u", link);
  p.emplace_back("t", std::to_string(timeMs));
  Track(EVENT_NAME_WIMOCLUB_CONFIG, &p);
}

void DefaultEvents::TrackFPS(int32_t seconds, int32_t totalFps, int32_t minuteFps) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("t", std::to_string(seconds));
  p.emplace_back("sf", std::to_string(totalFps));
  p.emplace_back("mf", std::to_string(minuteFps));
  Track(EVENT_NAME_FPS, &p);
}

void DefaultEvents::TrackLocationFPS(const Text& location, int32_t fps) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("n", location);
  p.emplace_back("f", std::to_string(fps));
  Track(EVENT_NAME_FPS_LOCATION, &p);
}

// `failReason` is passed on whatever `success` says, so a caller that wants no reason on a
// successful load has to pass null.
void DefaultEvents::TrackAdLoaded(int64_t loadTimeMs, bool success, const Text& failReason,
                                  int32_t attempt, const Text& network, const Text& format) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("t", std::to_string(loadTimeMs));
  p.emplace_back("s", success ? "1" : "0");
  p.emplace_back("e", failReason);
  p.emplace_back("a", std::to_string(attempt));
  p.emplace_back("n", network);
  p.emplace_back("f", format);
  Track(EVENT_NAME_AD_LOADED, &p);
}

// Appends the ten entries shared by the full ad impression and the ad revenue event, so a change
// here alters both. It does not clear `p`; the caller has to pass a freshly emptied list. "t" is
// the lifetime impression count here, while the play time goes under "tt" and the time since
// startup under "st".
void DefaultEvents::ImpressionParameters(EventParameters& p, const Text& network,
                                         const Text& adSource, const Text& format,
                                         int32_t sessionImpressions, int32_t lifetimeImpressions,
                                         const Text& location, double revenue,
                                         const Text& currency) {
  p.emplace_back("n", network);
  p.emplace_back("s", adSource);
  p.emplace_back("f", format);
  p.emplace_back("i", std::to_string(sessionImpressions));
  p.emplace_back("t", std::to_string(lifetimeImpressions));
  p.emplace_back("st", Whole(WimoPulseWrapper::RealtimeSinceStartup()));
  p.emplace_back("tt", TotalPlayTime());
  p.emplace_back("l", location);
  // Revenue per impression can be a tiny fraction, so it keeps up to ten decimals: 0.0000125 stays
  // "0.0000125", where std::to_string would stop at six decimals.
  p.emplace_back("r", DoubleToString(revenue));
  p.emplace_back("c", currency);
}

void DefaultEvents::TrackAdImpression(const Text& network, const Text& adSource,
                                      const Text& format, int32_t sessionImpressions,
                                      int32_t lifetimeImpressions, const Text& location,
                                      double revenue, const Text& currency) {
  EventParameters& p = ReusedDictionary();
  ImpressionParameters(p, network, adSource, format, sessionImpressions, lifetimeImpressions,
                       location, revenue, currency);
  Track(EVENT_NAME_AD_IMPRESSION, &p);
}

// Tracks the same event name as the longer overload but without the ad source, revenue and
// currency entries. The seven keys it does send have the same meaning and order as in
// ImpressionParameters.
void DefaultEvents::TrackAdImpression(const Text& network, const Text& format,
                                      int32_t sessionImpressions, int32_t lifetimeImpressions,
                                      const Text& location) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("n", network);
  p.emplace_back("f", format);
  p.emplace_back("i", std::to_string(sessionImpressions));
  p.emplace_back("t", std::to_string(lifetimeImpressions));
  p.emplace_back("st", Whole(WimoPulseWrapper::RealtimeSinceStartup()));
  p.emplace_back("tt", TotalPlayTime());
  p.emplace_back("l", location);
  Track(EVENT_NAME_AD_IMPRESSION, &p);
}

// Differs from the full ad impression only in the event name.
void DefaultEvents::TrackAdRevenue(const Text& network, const Text& adSource, const Text& format,
                                   int32_t sessionImpressions, int32_t lifetimeImpressions,
                                   const Text& location, double revenue, const Text& currency) {
  EventParameters& p = ReusedDictionary();
  ImpressionParameters(p, network, adSource, format, sessionImpressions, lifetimeImpressions,
                       location, revenue, currency);
  Track(EVENT_NAME_AD_REVENUE, &p);
}

void DefaultEvents::TrackAdFinishedEvent(const Text& network, const Text& source,
                                         const Text& format, const Text& location) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("n", network);
  p.emplace_back("s", source);
  p.emplace_back("f", format);
  p.emplace_back("l", location);
  Track(EVENT_NAME_AD_FINISHED, &p);
}

void DefaultEvents::TrackAdClickEvent(const Text& network, const Text& source, const Text& format,
                                      const Text& location) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("n", network);
  p.emplace_back("s", source);
  p.emplace_back("f", format);
  p.emplace_back("l", location);
  Track(EVENT_NAME_AD_CLICK, &p);
}

// Lists the campaign ids in order, each closed by a semicolon, and marks null entries once, at the
// place of the first. Ads with ids 7, null, 9, null give "7;hasNullCampaign;9;" and a "ta" of "4",
// since the count includes every null.
void DefaultEvents::TrackAdMisconfigurationEvent(const Text& location,
                                                 const std::vector<const AppConfigAd*>& ads) {
  std::string digest;
  bool nullSeen = false;
  for (const AppConfigAd* ad : ads) {
    if (ad) {
      digest += std::to_string(ad->campaign_id);
      digest += ';';
    } else if (!nullSeen) {
      nullSeen = true;
      digest += "hasNullCampaign;";
    }
  }
  EventParameters& p = ReusedDictionary();
  p.emplace_back("l", location);
  p.emplace_back("ta", std::to_string(ads.size()));
  // Each ad adds to the digest or repeats a null already marked, so it is empty only for an empty
  // list. The entry is then left out entirely and takes no place in the parameter list.
  if (!digest.empty()) p.emplace_back("acd", std::move(digest));
  Track(EVENT_NAME_AD_MISCONFIGURATION, &p);
}

void DefaultEvents::TrackInstall(const InstallTrackerData& data) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("t", std::to_string(data.Timestamp()));
  p.emplace_back("k", data.Keyword());
  p.emplace_back("sa", data.SourceBundleId());
  p.emplace_back("ta", data.Target());
  // Raw: the event writer escapes every value itself.
  p.emplace_back("r", data.Referrer());
  // Zero stands for no value in the two test ids and the source version: the entry is not added at
  // all, unlike the text entries above, which are added even when null.
  if (int32_t id = data.SourceABTestId(); id != 0) p.emplace_back("sabid", std::to_string(id));
  if (int32_t id = data.SourceABTestVariantId(); id != 0)
    p.emplace_back("sabv", std::to_string(id));
  if (int32_t v = data.SourceVersion(); v != 0) p.emplace_back("sv", std::to_string(v));
  Track(EVENT_NAME_TRACK_INSTALL, &p);
}

// Without an explicit time, the event reports the whole seconds since the previous page view that
// also had none, or since startup for the first one. Untimed views at 10 s and 25.5 s send "10"
// and "15".
void DefaultEvents::TrackPageView(const Text& label, std::optional<int32_t> time) {
  std::string t;
  if (time) {
    // A given time is sent as it is and leaves the baseline alone, so the next untimed view still
    // counts from the last untimed one.
    t = std::to_string(*time);
  } else {
    float now = WimoPulseWrapper::RealtimeSinceStartup();
    t = Whole(static_cast<double>(now) - lastPageViewEventTime);
    // The baseline keeps the fraction that Whole cuts off the text, so truncation does not add up
    // over successive views.
    lastPageViewEventTime = now;
  }
  EventParameters& p = ReusedDictionary();
  p.emplace_back("l", label);
  p.emplace_back("t", std::move(t));
  Track(EVENT_NAME_PAGE_VIEW, &p);
}

void DefaultEvents::TrackCustomEvent(const Text& name, const Text& category, const Text& action,
                                     const Text& label, std::optional<double> value,
                                     ResultListener listener) {
  // A missing name ends the call with an error log. Nothing is tracked and the listener is dropped
  // without being called, so a caller must not wait for a result in this case.
  if (!name || name->empty()) {
    WimoLogger::LogError("WimoPulseWrapper::TrackCustomEvent() - " + name.value_or("") +
                         ", Name is null or empty ...");
    return;
  }
  // One flag for the whole event: trimming the value or any field below sets it, nothing clears
  // it, and Track passes it on.
  bool isTrimmed = false;
  Text valueText;
  if (value) {
    valueText = DoubleToString(*value);
    // The text is cut, not rounded: 1234567.890625 has 14 characters and becomes "1234567.8906". A
    // text of exactly 12 characters passes unchanged.
    if (valueText->size() > CUSTOM_VALUE_LENGTH_LIMIT) {
      valueText->resize(CUSTOM_VALUE_LENGTH_LIMIT);
      isTrimmed = true;
      WimoLogger::LogWarning("WimoPulseWrapper::AddEventParameter - " + *name +
                             ", Name 'value' exceeds 12 characters. Trimming...");
    }
  }
  EventParameters& p = ReusedDictionary();
  // Null or empty fields are skipped here, so a custom event holds only the entries that have
  // text. An absent `value` leaves `valueText` null and drops "v" the same way.
  AddEventParameter(p, *name, "c", category, isTrimmed);
  AddEventParameter(p, *name, "a", action, isTrimmed);
  AddEventParameter(p, *name, "l", label, isTrimmed);
  AddEventParameter(p, *name, "v", valueText, isTrimmed);
  Track(*name, &p, EventType::customEvent, std::move(listener), isTrimmed, false);
}

// Common body of the two WimoClub events, which differ only in the name passed in. All six entries
// are added, including null ones.
void DefaultEvents::WimoClub(const char* eventName, const Text& placement,
                             const Text& subPlacement, const Text& panelLocation,
                             const Text& action, const Text& category, const Text& label) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("p", placement);
  p.emplace_back("sp", subPlacement);
  p.emplace_back("pl", panelLocation);
  p.emplace_back("a", action);
  p.emplace_back("c", category);
  p.emplace_back("l", label);
  Track(eventName, &p);
}

void DefaultEvents::TrackWimoClubEvent(const Text& placement, const Text& subPlacement,
                                       const Text& panelLocation, const Text& action,
                                       const Text& category, const Text& label) {
  WimoClub(EVENT_NAME_WIMO_CLUB, placement, subPlacement, panelLocation, action, category, label);
}

void DefaultEvents::TrackWimoClubEventA(const Text& placement, const Text& subPlacement,
                                        const Text& panelLocation, const Text& action,
                                        const Text& category, const Text& label) {
  WimoClub(EVENT_NAME_WIMO_CLUB_A, placement, subPlacement, panelLocation, action, category,
           label);
}

void DefaultEvents::TrackWimoClubAgeFeedback(const Text& ageGroup, int32_t count) {
  EventParameters& p = ReusedDictionary();
  p.emplace_back("ag", ageGroup);
  p.emplace_back("sc", std::to_string(count));
  Track(EVENT_NAME_WIMOCLUB_AGE_FEEDBACK, &p);
}

// Works in a single pass, so the backslashes it adds are not escaped again. Bytes outside the five
// cases are copied unchanged, which keeps UTF-8 sequences intact.
std::string DefaultEvents::EscapeStringForJson(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

std::string DefaultEvents::DoubleToString(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // The largest double needs 309 integer digits; with sign, point, ten decimals and terminator
  // that makes 322 bytes, so the buffer holds any finite value.
  char buf[400];
  int n = std::snprintf(buf, sizeof buf, "%.10f", value);
  if (n <= 0 || n >= static_cast<int>(sizeof buf)) return "0";
  std::string out(buf, static_cast<size_t>(n));
  if (size_t dot = out.find('.'); dot != std::string::npos) {
    // Stops at the last character that is not a zero: "1.5000000000" becomes "1.5". For
    // "100.0000000000" that character is the point itself, which is dropped too, leaving "100"
    // with its integer zeros untouched.
    size_t end = out.find_last_not_of('0');
    out.resize(end == dot ? dot : end + 1);
  }
  // A tiny negative such as -0.00000000001 rounds to "-0.0000000000" and is stripped to "-0"; the
  // sign is removed so that zero has one spelling.
  if (out == "-0") out = "0";
  return out;
}

// Only ever sets `isTrimmed`, so one flag can be passed through several calls. Text exactly at the
// limit is added whole and without a warning.
void DefaultEvents::AddEventParameter(EventParameters& parameters, std::string_view eventName,
                                      std::string_view key, const Text& text, bool& isTrimmed) {
  if (key.empty() || !text || text->empty()) return;
  constexpr size_t limit = WimoPulseWrapper::EVENT_FIELDS_LENGTH_LIMIT;
  if (text->size() > limit) {
    WimoLogger::LogFormat(engine::LogType::Warning,
                          "{0}::{1} - {2}, Name '{3}' exceeds {4} characters. Trimming...",
                          std::string("WimoPulseWrapper"), std::string("AddEventParameter"),
                          std::string(eventName), std::string(key), std::to_string(limit));
    isTrimmed = true;
    parameters.emplace_back(std::string(key), text->substr(0, limit));
    return;
  }
  parameters.emplace_back(std::string(key), *text);
}

void DefaultEvents::Reset() {
  // Swapping with a temporary releases the storage, which clear() would keep; the next
  // ReusedDictionary call then reserves again.
  EventParameters().swap(reusedDictionary);
  lastPageViewEventTime = 0;
  // Events go to the wrapper again, so a replacement has to be set anew after a reset.
  trackFunction = nullptr;
}

}  // namespace WimoWORKS::WimoPulse
