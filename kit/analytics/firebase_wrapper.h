#pragma once
// Starts Firebase Analytics, waits for a loaded app configuration, switches
// the SDK's collection from the configuration gate (read once) and logs the
// kit's events once ready.
//
// Until the connector is ready every event waits in one list, in call order:
// the events that the gate governs (LogEvent) and those that go to the SDK
// directly (LogDirectEvent: "ad_impression", "ads_in_N_mins"), so no event
// of this children's app reaches the SDK before its collection switch is set.
// When ready, the list goes out in order: gated events only when the gate
// allowed collection, direct ones always (the SDK's switch governs them).
// A failed dependency check leaves the connector waiting for the run.
// Main thread.

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/sdk/firebase_analytics/firebase_analytics.h"
#include "kit/analytics/impression_data.h"

namespace WimoWORKS {

class FirebaseWrapper : public engine::Component {
 public:
  using Parameter = engine::sdk::firebase::Parameter;
  using DependencyStatus = engine::sdk::firebase::DependencyStatus;

  static constexpr const char* CUSTOM_EVENT_NAME = "custom_event";
  static constexpr int TASK_DELAY_TIME = 1000;  // ms; the wait here is event-driven

  DependencyStatus dependency_status = DependencyStatus::UnavailableOther;
  const engine::sdk::firebase::App* app = nullptr;

  static inline bool analytics_enabled = false;
  static inline bool firebase_initialized = false;

  static bool is_initialized() { return firebase_initialized; }
  // Enters the connector's class and the SDK's entry (present while an SDK
  // is installed) into ClassLookup.
  static void RegisterClasses();

  void Start() override;
  void OnDestroy() override;
  // Waits for a LOADED configuration, then readies the connector; returns at once.
  void InitializeFirebase();

  // Logged when ready and collection is allowed; dropped when it is not.
  static void LogEvent(const std::string& name, std::vector<Parameter> params = {});
  // Goes to the SDK once ready, whatever the gate said.
  static void LogDirectEvent(const std::string& name, std::vector<Parameter> params = {});

  static void TrackEvent(const std::string& category, const std::string& action,
                         const std::string& label, double value);
  // Dropped before the connector is ready.
  static void TrackGenericEvent(const std::string& name);
  // impression_data may be null; "currency" is always "USD".
  static void TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type,
                                     const std::string& count,
                                     const ImpressionData* impression_data);
  static void TrackAdImpressionMilestoneEvents(const std::string& count);
  static void TrackAdImpressionDay(const std::string& day);
  static void TrackAdFirst24hImpressions(int days_since_install,
                                         const std::string& ad_impression_count);

  // The events waiting for the connector (tests and the console).
  static size_t PendingCount() { return pending.size(); }

  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  struct Pending {
    std::string name;
    std::vector<Parameter> params;
    bool gated;
  };
  static void Enqueue(const std::string& name, std::vector<Parameter> params, bool gated);
  static void Ready();
  // Sends one event to the SDK; a failure is logged, never thrown.
  static void Send(const std::string& name, const std::vector<Parameter>& params);

  static inline std::vector<Pending> pending;
  static inline engine::EventHandle config_handle = 0;
};

// Parses a whole decimal integer; false for anything else.
bool ParseDecimalCount(const std::string& text, int* out);

}  // namespace WimoWORKS
