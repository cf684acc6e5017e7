#pragma once
// A recording Firebase Analytics SDK: every call is kept in order with the
// SDK's state at that moment (collection switch unset, on or off; the check's
// answer so far). The check answers a few frames later, with a chosen status,
// or never; LogEvent can be made to throw. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/firebase_analytics/firebase_analytics.h"

namespace engine::standins {

class FirebaseAnalyticsStandIn : public sdk::firebase::FirebaseAnalytics,
                                 public std::enable_shared_from_this<FirebaseAnalyticsStandIn> {
 public:
  using DependencyStatus = sdk::firebase::DependencyStatus;
  using Parameter = sdk::firebase::Parameter;
  enum class Collection { Unset, On, Off };

  struct Call {
    std::string op;    // "CheckAndFixDependenciesAsync", "DefaultInstance", ...
    std::string name;  // the event, or the switch's value
    std::vector<Parameter> parameters;
    Collection collection = Collection::Unset;
    std::string check;  // "" until the check has answered
    // "LogEvent ad_finished(ad_network=X, revenue=0.5) [collection=on check=Available]"
    std::string ToString() const;
  };

  // Switches, set before the check starts. check_frames 0 answers within
  // the call (runs whose logs are compared: no frame race with the network).
  DependencyStatus check_result = DependencyStatus::Available;
  int check_frames = 3;
  bool check_never_answers = false;
  bool throw_on_log = false;
  // Each call also goes to the engine log as "[Firebase] " + ToString().
  bool log_calls = false;

  const std::vector<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // The LogEvent calls only.
  std::vector<Call> Events() const;
  Collection collection() const { return collection_; }

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  const sdk::firebase::App* DefaultInstance() override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;

  // Installs a fresh stand-in as the SDK and returns it.
  static std::shared_ptr<FirebaseAnalyticsStandIn> Install();

 private:
  void Record(std::string op, std::string name, std::vector<Parameter> parameters = {});
  std::vector<Call> calls_;
  Collection collection_ = Collection::Unset;
  std::string check_;
  sdk::firebase::App app_{"[DEFAULT]"};
};

}  // namespace engine::standins
