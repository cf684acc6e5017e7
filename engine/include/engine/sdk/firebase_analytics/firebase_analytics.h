#pragma once
// The Firebase Analytics SDK as the kit calls it: the dependency check, the
// default app, the collection switch and event logging with named string,
// double and 64-bit integer parameters. The executable installs an
// implementation (a stand-in here); without one a null SDK answers no check
// and drops every event. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/static_reset.h"

namespace engine::sdk::firebase {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

// The status's name ("Available", "UnavailableMissing", ...).
const char* DependencyStatusName(DependencyStatus status);

struct Parameter {
  std::string name;
  std::variant<std::string, double, int64_t> value;

  Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
  Parameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  bool operator==(const Parameter&) const = default;
};

// A handle to the SDK's default app; only its presence matters to the kit.
struct App {
  std::string name;
};

class FirebaseAnalytics {
 public:
  virtual ~FirebaseAnalytics() = default;

  // Checks and fixes the SDK's dependencies; `done` runs later on the main
  // thread with the result, or never.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual const App* DefaultInstance() = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  // May throw std::exception when the SDK fails to log.
  virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;

  // The SDK in use (never null).
  static FirebaseAnalytics& Current();
  // Installs an SDK; null puts the null SDK back.
  static void Install(std::shared_ptr<FirebaseAnalytics> sdk);
  // Whether an SDK other than the null one is installed.
  static bool IsInstalled();
  // The null SDK back (registered for the test world).
  static void Reset() { Install(nullptr); }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
};

}  // namespace engine::sdk::firebase
