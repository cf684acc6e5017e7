/*
 * Fills, empties and serializes the record of one event. Parameters become JSON text as soon as
 * they are set, and WriteJson later puts that text into the event object beside the other fields.
 * Both steps use the one builder of SharedBuilder, so they must not overlap. Results reach the
 * listeners through InvokeResultAction, and Dispose takes the record back to its starting values
 * for reuse.
 */
#include "kit/analytics/wimo_pulse/wimo_pulse_event.h"

namespace WimoWORKS::WimoPulse {

// Made at the first call and used without a lock, so records have to be written one after another.
StaticJsonBuilder& WimoPulseEvent::SharedBuilder() {
  static StaticJsonBuilder builder;
  return builder;
}

void WimoPulseEvent::SetEventParameters(const EventParameters* parameters) {
  if (parameters && !parameters->empty()) {
    eventParametersJson.Set(SharedBuilder().CreateFromDictionary(*parameters));
    // Entries with a null value count too: two parameters, one of them null, give 2. CanSendEvent
    // compares this number with the rule's mp.
    eventParametersCount = static_cast<int32_t>(parameters->size());
  } else {
    eventParametersJson.SetNull();
    eventParametersCount = 0;
  }
}

engine::EventHandle WimoPulseEvent::AddResultListener(ResultListener listener) {
  return SendResultAction.Add(std::move(listener));
}

void WimoPulseEvent::RemoveResultListener(engine::EventHandle handle) {
  SendResultAction.Remove(handle);
}

// Listeners stay subscribed after the call, so a record that is sent again needs RemoveEvents
// first, or they would hear a second result. Failures pass unchanged even when isTrimmed is set.
void WimoPulseEvent::InvokeResultAction(SendResult result) {
  if (result == SendResult::Success && isTrimmed) result = SendResult::SuccessTrimmed;
  SendResultAction.Invoke(result);
}

void WimoPulseEvent::RemoveEvents() {
  SendResultAction.Clear();
}

void WimoPulseEvent::SetInstallSourceData(const InstallRefererData* referrer) {
  auto copy = [](NullableString& to, const std::optional<std::string>& from) {
    if (from)
      to.Set(*from);
    else
      to.SetNull();
  };
  // All three fields are written on both paths, so nothing of an earlier referrer stays in the
  // record.
  if (!referrer) {
    installSourceName.SetNull();
    installSourceMedium.SetNull();
    installSourceSource.SetNull();
    return;
  }
  copy(installSourceName, referrer->name);
  copy(installSourceMedium, referrer->medium);
  copy(installSourceSource, referrer->source);
}

// A new field has to be added here: one left out would carry its value into the next event when
// the pool hands the record out again.
void WimoPulseEvent::Dispose() {
  timeStamp = 0;
  installTimeStamp.SetNull();
  realtimeSinceStartup = 0;
  userID = 0;
  userParameters.SetNull();
  sessionNumber = 0;
  appID.SetNull();
  appVersionCode = 0;
  country.SetNull();
  platform = 0;
  majorVersion = 0;
  minorVersion = 0;
  installSourceName.SetNull();
  installSourceMedium.SetNull();
  installSourceSource.SetNull();
  deviceID.SetNull();
  eventName.SetNull();
  abTestId.reset();
  abTestVariantId.reset();
  deviceType = DeviceType::phone;
  eventParametersJson.SetNull();
  eventParametersCount = 0;
  eventType = EventType::defaultEvent;
  mandatoryEvent = false;
  isTrimmed = false;
  trackedRealtime = 0;
  sendJson.clear();
  SendResultAction.Clear();
}

void WimoPulseEvent::WriteJson(std::string* out) const {
  StaticJsonBuilder& b = SharedBuilder();
  // The builder may still hold the text of another record or of SetEventParameters.
  b.Reset();
  b.AddObjectStart();
  b.AddKeyValuePair(KEY_EVENT_NAME, eventName);
  b.AddKeyValuePair(KEY_TIMESTAMP, timeStamp);
  b.AddKeyValuePair(KEY_INSTALL_TIMESTAMP, installTimeStamp);
  b.AddKeyValuePair(KEY_USER_ID, userID);
  b.AddKeyValuePair(KEY_SESSION_NUMBER, sessionNumber);
  b.AddKeyValuePair(KEY_APP_ID, appID);
  b.AddKeyValuePair(KEY_APP_VERSION_CODE, appVersionCode);
  b.AddKeyValuePair(KEY_COUNTRY, country);
  b.AddKeyValuePair(KEY_PLATFORM, platform);
  b.AddKeyValuePair(KEY_DEVICE_ID, deviceID);
  b.AddKeyValuePair(KEY_MAJOR_VERSION, majorVersion);
  b.AddKeyValuePair(KEY_MINOR_VERSION, minorVersion);
  b.AddKeyValuePair(KEY_INSTALL_SOURCE_NAME, installSourceName);
  b.AddKeyValuePair(KEY_INSTALL_SOURCE_MEDIUM, installSourceMedium);
  b.AddKeyValuePair(KEY_INSTALL_SOURCE_SOURCE, installSourceSource);
  b.AddKeyValuePair(KEY_AB_TEST_ID, abTestId);
  b.AddKeyValuePair(KEY_AB_TEST_VARIANT_ID, abTestVariantId);
  b.AddKeyValuePair(KEY_DEVICE_TYPE, std::string_view(DeviceTypeName(deviceType)));
  // These two values are JSON text already, so they take AddJsonString instead of AddKeyValuePair.
  b.AddJsonString(KEY_EVENT_PARAMETERS, eventParametersJson);
  b.AddJsonString(KEY_USER_PARAMETERS, userParameters);
  b.AddObjectEnd();
  // Copied out, because the next record writes over the builder.
  out->assign(b.GetJsonString());
}

std::string WimoPulseEvent::ToJson() const {
  std::string out;
  WriteJson(&out);
  return out;
}

}  // namespace WimoWORKS::WimoPulse
