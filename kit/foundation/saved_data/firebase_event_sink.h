#pragma once
// The door to Firebase Analytics for the events the kit logs there directly
// (the saved-data recovery event). One event with one string parameter.
//
// Until the Firebase stand-in is wired in, the installed sink is this base
// class, which records each event and sends nothing. A subclass that forwards
// overrides LogEvent. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/static_reset.h"

namespace WimoWORKS {

class FirebaseEventSink {
 public:
  struct Event {
    std::string name;
    std::string parameter_name;
    std::string parameter_value;
  };

  virtual ~FirebaseEventSink() = default;

  virtual void LogEvent(const std::string& name, const std::string& parameter_name,
                        const std::string& parameter_value);

  const std::vector<Event>& Logged() const { return logged_; }

  // The sink in use (never null).
  static FirebaseEventSink& Current();
  // Installs a sink; null puts a fresh recording one back.
  static void Set(std::shared_ptr<FirebaseEventSink> sink);
  // Back to a fresh recorder (registered for the test world).
  static void Reset() { Set(nullptr); }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  std::vector<Event> logged_;
};

}  // namespace WimoWORKS
