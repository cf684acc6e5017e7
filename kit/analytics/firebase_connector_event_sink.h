#pragma once
// The kit's Firebase event door (the saved-data recovery event) led into the
// Firebase connector, so those events wait in its list like the others.

#include "kit/analytics/firebase_wrapper.h"
#include "kit/foundation/saved_data/firebase_event_sink.h"

namespace WimoWORKS {

class FirebaseConnectorEventSink : public FirebaseEventSink {
 public:
  void LogEvent(const std::string& name, const std::string& parameter_name,
                const std::string& parameter_value) override {
    FirebaseEventSink::LogEvent(name, parameter_name, parameter_value);
    FirebaseWrapper::LogEvent(name, {{parameter_name, parameter_value}});
  }
};

}  // namespace WimoWORKS
