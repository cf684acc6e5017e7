/*
 * Turns SDK calls into text records, each with the four state flags as they stood when it was
 * written. Calls that change a flag do so before recording, so their own record already shows the
 * effect. As a scene component it registers itself in Awake and unregisters in OnDestroy.
 * Conversion values travel the other way, from FireConversionValueUpdated to the handler the game
 * has set.
 */
#include "engine/standins/singular/singular_stand_in.h"

#include <sstream>

#include "engine/core/application.h"
#include "engine/scene/scene_manager.h"

namespace engine::standins {

std::string SingularStandIn::Call::ToString() const {
  std::ostringstream s;
  // Flags print as 0 or 1, as in "Event win [started=1 stopped=0 limited=0 under13=0]".
  s << text << " [started=" << started << " stopped=" << tracking_stopped
    << " limited=" << data_sharing_limited << " under13=" << under13 << "]";
  return s.str();
}

std::vector<std::string> SingularStandIn::CallTexts() const {
  std::vector<std::string> out;
  for (const Call& c : calls_) out.push_back(c.text);
  return out;
}

void SingularStandIn::Record(std::string text) {
  calls_.push_back(
      Call{std::move(text), started_, tracking_stopped_, data_sharing_limited_, under13_});
  // Reads the stored record, because text has already been moved from.
  if (log_calls) Application::Log(LogType::Log, "[Singular] " + calls_.back().ToString());
}

void SingularStandIn::RegisterType(ComponentRegistry& registry) {
  registry.Register<SingularStandIn>(
      "SingularSDK", FieldTable<SingularStandIn>().Field("log_calls", &SingularStandIn::log_calls));
}

// Like the SDK's own object, the first one is kept across scene loads.
void SingularStandIn::Awake() {
  if (Register(this)) DontDestroyOnLoad(gameObject());
}
void SingularStandIn::OnDestroy() {
  Unregister(this);
}

void SingularStandIn::FireConversionValueUpdated(int value) {
  Record("ConversionValueUpdated " + std::to_string(value));
  // The update is recorded even when no handler is set.
  if (handler_) handler_->OnConversionValueUpdated(value);
}

void SingularStandIn::SetSingularAPIKey(const std::string& key) {
  api_key = key;
  Record("SingularAPIKey " + key);
}

void SingularStandIn::SetSingularAPISecret(const std::string& secret) {
  api_secret = secret;
  // The secret itself stays out of the record and the log.
  Record(std::string("SingularAPISecret ") + (secret.empty() ? "(empty)" : "(set)"));
}

void SingularStandIn::SetSessionTimeoutSec(int64_t seconds) {
  session_timeout = seconds;
  Record("SessionTimeoutSec " + std::to_string(seconds));
}

bool SingularStandIn::IsAllTrackingStopped() {
  Record("IsAllTrackingStopped");
  // The query is recorded too, so its place among the other calls can be checked.
  return tracking_stopped_;
}

void SingularStandIn::StopAllTracking() {
  tracking_stopped_ = true;
  Record("StopAllTracking");
}

void SingularStandIn::ResumeAllTracking() {
  tracking_stopped_ = false;
  Record("ResumeAllTracking");
}

void SingularStandIn::SetGlobalProperty(const std::string& name, const std::string& value,
                                        bool override_existing) {
  // No property is stored, so override_existing only adds a word to the record.
  Record("SetGlobalProperty " + name + "=" + value + (override_existing ? " override" : ""));
}

void SingularStandIn::LimitDataSharing(bool limit) {
  data_sharing_limited_ = limit;
  Record(std::string("LimitDataSharing ") + (limit ? "true" : "false"));
}

void SingularStandIn::TrackingUnder13() {
  // Nothing here clears this flag again.
  under13_ = true;
  Record("TrackingUnder13");
}

void SingularStandIn::InitializeSingularSDK() {
  // Calls made earlier are accepted as well; their records show started=0.
  started_ = true;
  Record("InitializeSingularSDK");
}

void SingularStandIn::Event(const std::string& name) {
  Record("Event " + name);
}

void SingularStandIn::Event(const std::map<std::string, std::string>& attributes,
                            const std::string& name) {
  // The map yields its keys in sorted order, so b=2 and a=1 under the name "buy" give "Event
  // buy{a=1, b=2}". An empty map gives "Event buy{}", which differs from the overload without
  // attributes.
  std::string text = "Event " + name + "{";
  bool first = true;
  for (const auto& [k, v] : attributes) {
    text += (first ? "" : ", ") + k + "=" + v;
    first = false;
  }
  Record(text + "}");
}

void SingularStandIn::AdRevenue(const sdk::singular::SingularAdData& data) {
  std::ostringstream s;
  s << "AdRevenue " << data.adPlatform << " " << data.currency << " " << data.revenue << " {"
    << data.setterOrder << "}";
  Record(s.str());
}

void SingularStandIn::SetConversionValueUpdatedHandler(
    sdk::singular::SingularConversionValueHandler* handler) {
  // Held without ownership, so the handler must outlive its use here; null turns delivery off.
  handler_ = handler;
}

}  // namespace engine::standins
