/*
 * Keeps one installed sink, created on first use, that appends events to its own list.
 */
#include "kit/foundation/saved_data/firebase_event_sink.h"

namespace WimoWORKS {

namespace {
std::shared_ptr<FirebaseEventSink>& Slot() {
  static std::shared_ptr<FirebaseEventSink> slot = std::make_shared<FirebaseEventSink>();
  return slot;
}
}  // namespace

void FirebaseEventSink::LogEvent(const std::string& name, const std::string& parameter_name,
                                 const std::string& parameter_value) {
  logged_.push_back({name, parameter_name, parameter_value});
}

FirebaseEventSink& FirebaseEventSink::Current() {
  // The reference holds only until the next Set, which may destroy the sink it points to.
  return *Slot();
}

void FirebaseEventSink::Set(std::shared_ptr<FirebaseEventSink> sink) {
  Slot() = sink ? std::move(sink) : std::make_shared<FirebaseEventSink>();
}

}  // namespace WimoWORKS
