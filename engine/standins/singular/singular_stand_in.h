#pragma once
// A recording Singular SDK scene object. While it lives it is the SDK's
// instance (the first one, kept across scene loads); every call is kept in order with the SDK's
// flags at that moment (started, all tracking stopped, data sharing limited, under 13).
// FireConversionValueUpdated plays the SDK's notification. Main thread.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/sdk/singular/singular_sdk.h"

namespace engine::standins {

class SingularStandIn : public Component, public sdk::singular::SingularSDK {
 public:
  struct Call {
    std::string text;  // "Event ad_finished{ad_network=X, ...}"
    bool started = false;
    bool tracking_stopped = false;
    bool data_sharing_limited = false;
    bool under13 = false;
    // text + " [started=1 stopped=0 limited=1 under13=1]"
    std::string ToString() const;
  };

  // Each call also goes to the engine log as "[Singular] " + ToString().
  bool log_calls = false;

  std::string api_key, api_secret;
  int64_t session_timeout = 0;

  const std::vector<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  std::vector<std::string> CallTexts() const;
  bool started() const { return started_; }
  bool tracking_stopped() const { return tracking_stopped_; }

  void FireConversionValueUpdated(int value);

  // As "SingularSDK", with the field "log_calls".
  static void RegisterType(ComponentRegistry& registry);

  void Awake() override;
  void OnDestroy() override;

  void SetSingularAPIKey(const std::string& key) override;
  void SetSingularAPISecret(const std::string& secret) override;
  std::string SingularAPIKey() const override { return api_key; }
  std::string SingularAPISecret() const override { return api_secret; }
  void SetSessionTimeoutSec(int64_t seconds) override;
  bool IsAllTrackingStopped() override;
  void StopAllTracking() override;
  void ResumeAllTracking() override;
  void SetGlobalProperty(const std::string& name, const std::string& value,
                         bool override_existing) override;
  void LimitDataSharing(bool limit) override;
  void TrackingUnder13() override;
  void InitializeSingularSDK() override;
  void Event(const std::string& name) override;
  void Event(const std::map<std::string, std::string>& attributes,
             const std::string& name) override;
  void AdRevenue(const sdk::singular::SingularAdData& data) override;
  void SetConversionValueUpdatedHandler(
      sdk::singular::SingularConversionValueHandler* handler) override;

 private:
  void Record(std::string text);
  std::vector<Call> calls_;
  bool started_ = false;
  bool tracking_stopped_ = false;
  bool data_sharing_limited_ = false;
  bool under13_ = false;
  sdk::singular::SingularConversionValueHandler* handler_ = nullptr;
};

}  // namespace engine::standins
