#pragma once
// The Singular attribution SDK as the kit calls it: its one scene object
// (present or not) with the API key, secret and session time-out; tracking
// stop and resume; global properties; the child-directed switches; start-up;
// events; ad-revenue records; and the conversion-value notification.
// The scene object registers itself in the slot below while it lives.
// Main thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine::sdk::singular {

// One ad-revenue report; the optional fields are set only by their setters.
class SingularAdData {
 public:
  SingularAdData(std::string ad_platform, std::string currency, double revenue)
      : adPlatform(std::move(ad_platform)), currency(std::move(currency)), revenue(revenue) {}

  SingularAdData& WithAdUnitId(const std::string& v) { return Set(adUnitId, v); }
  SingularAdData& WithAdUnitName(const std::string& v) { return Set(adUnitName, v); }
  SingularAdData& WithImpressionId(const std::string& v) { return Set(impressionId, v); }
  SingularAdData& WithNetworkName(const std::string& v) { return Set(networkName, v); }
  SingularAdData& WithAdPlacmentName(const std::string& v) { return Set(adPlacementName, v); }
  SingularAdData& WithAdType(const std::string& v) { return Set(adType, v); }

  std::string adPlatform;
  std::string currency;
  double revenue = 0;
  std::optional<std::string> adUnitId, adUnitName, impressionId, networkName, adPlacementName,
      adType;
  // The setters called, in call order, as "name=value;" pairs.
  std::string setterOrder;

 private:
  SingularAdData& Set(std::optional<std::string>& field, const std::string& v);
};

class SingularConversionValueHandler {
 public:
  virtual ~SingularConversionValueHandler() = default;
  virtual void OnConversionValueUpdated(int value) = 0;
};

class SingularSDK {
 public:
  virtual ~SingularSDK() = default;

  virtual void SetSingularAPIKey(const std::string& key) = 0;
  virtual void SetSingularAPISecret(const std::string& secret) = 0;
  // The key and secret last set ("" before).
  virtual std::string SingularAPIKey() const = 0;
  virtual std::string SingularAPISecret() const = 0;
  virtual void SetSessionTimeoutSec(int64_t seconds) = 0;
  virtual bool IsAllTrackingStopped() = 0;
  virtual void StopAllTracking() = 0;
  virtual void ResumeAllTracking() = 0;
  virtual void SetGlobalProperty(const std::string& name, const std::string& value,
                                 bool override_existing) = 0;
  virtual void LimitDataSharing(bool limit) = 0;
  virtual void TrackingUnder13() = 0;
  virtual void InitializeSingularSDK() = 0;
  virtual void Event(const std::string& name) = 0;
  virtual void Event(const std::map<std::string, std::string>& attributes,
                     const std::string& name) = 0;
  virtual void AdRevenue(const SingularAdData& data) = 0;
  // Not owned; null removes it.
  virtual void SetConversionValueUpdatedHandler(SingularConversionValueHandler* handler) = 0;

  // The SDK's scene object, or null when there is none.
  static SingularSDK* Instance() { return instance_; }
  // The object registers itself (the first one wins) and clears the slot when it goes.
  static bool Register(SingularSDK* sdk);
  static void Unregister(SingularSDK* sdk);

 private:
  static inline SingularSDK* instance_ = nullptr;
};

}  // namespace engine::sdk::singular
