#pragma once
// One analytics event: a pooled record that the client fills, checks,
// stamps and writes as one flat JSON object.
//
// Strings are nullable (null leaves a member out, "" is written as ""); a
// record put back through Dispose keeps the capacity of its strings, so a
// warm pool tracks events without allocating. All writing goes through one
// shared StaticJsonBuilder. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "kit/foundation/tools/install_referer_data.h"
#include "kit/analytics/wimo_pulse/nullable_string.h"
#include "kit/analytics/wimo_pulse/static_json_builder.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_types.h"

namespace WimoWORKS::WimoPulse {

class WimoPulseEvent {
 public:
  static constexpr const char* KEY_EVENT_NAME = "ev";
  static constexpr const char* KEY_TIMESTAMP = "t";
  static constexpr const char* KEY_INSTALL_TIMESTAMP = "it";
  static constexpr const char* KEY_USER_ID = "uid";
  static constexpr const char* KEY_SESSION_NUMBER = "sn";
  static constexpr const char* KEY_APP_ID = "aid";
  static constexpr const char* KEY_APP_VERSION_CODE = "av";
  static constexpr const char* KEY_COUNTRY = "c";
  static constexpr const char* KEY_PLATFORM = "p";
  static constexpr const char* KEY_DEVICE_ID = "did";
  static constexpr const char* KEY_MAJOR_VERSION = "wpmaj";
  static constexpr const char* KEY_MINOR_VERSION = "wpmin";
  static constexpr const char* KEY_INSTALL_SOURCE_NAME = "istn";
  static constexpr const char* KEY_INSTALL_SOURCE_MEDIUM = "istm";
  static constexpr const char* KEY_INSTALL_SOURCE_SOURCE = "ists";
  static constexpr const char* KEY_AB_TEST_ID = "abid";
  static constexpr const char* KEY_AB_TEST_VARIANT_ID = "abv";
  static constexpr const char* KEY_DEVICE_TYPE = "dt";
  static constexpr const char* KEY_EVENT_PARAMETERS = "ep";
  static constexpr const char* KEY_USER_PARAMETERS = "up";

  using ResultListener = engine::Event<SendResult>::Handler;

  int64_t timeStamp = 0;
  NullableString installTimeStamp;
  // Client-clock seconds of the event (engine time at tracking minus the
  // client's clock origin; negative for events tracked before acceptance).
  float realtimeSinceStartup = 0;
  int64_t userID = 0;
  NullableString userParameters;
  int32_t sessionNumber = 0;
  NullableString appID;
  int32_t appVersionCode = 0;
  NullableString country;
  int32_t platform = 0;
  int32_t majorVersion = 0;
  int32_t minorVersion = 0;
  NullableString installSourceName;
  NullableString installSourceMedium;
  NullableString installSourceSource;
  NullableString deviceID;
  NullableString eventName;
  std::optional<int32_t> abTestId;
  std::optional<int32_t> abTestVariantId;
  DeviceType deviceType = DeviceType::phone;
  NullableString eventParametersJson;
  int32_t eventParametersCount = 0;
  EventType eventType = EventType::defaultEvent;
  bool mandatoryEvent = false;
  bool isTrimmed = false;
  // Engine seconds since start-up when the event was tracked.
  float trackedRealtime = 0;
  // The text that goes into the next batch, written on the main thread before
  // the record is handed to the sender.
  std::string sendJson;

  // Writes the parameter object and count; null or empty gives null and 0.
  // The dictionary is read at once.
  void SetEventParameters(const EventParameters* parameters);
  engine::EventHandle AddResultListener(ResultListener listener);
  void RemoveResultListener(engine::EventHandle handle);
  // Success becomes SuccessTrimmed when trimmed; then every listener in order.
  void InvokeResultAction(SendResult result);
  void RemoveEvents();
  bool HasResultListeners() const { return !SendResultAction.Empty(); }
  // Copies the referrer's name, medium and source; null clears all three.
  void SetInstallSourceData(const InstallRefererData* referrer);
  // Back to the empty record (strings null, numbers 0, no listeners).
  void Dispose();

  // The event object.
  std::string ToJson() const;
  // The event object into `out`, reusing its storage.
  void WriteJson(std::string* out) const;

  // The writer shared by every record.
  static StaticJsonBuilder& SharedBuilder();

 private:
  engine::Event<SendResult> SendResultAction;
};

}  // namespace WimoWORKS::WimoPulse
