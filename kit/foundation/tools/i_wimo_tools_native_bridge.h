#pragma once
// The kit's side of the publisher's native tools library: one implementation
// per platform (WimoToolsAndroid over the Java bridge, WimoToolsDummy on the
// desktop, the empty WimoToolsIOS). Main thread. No operation throws; an
// implementation that cannot reach its library answers the defaults of its
// header.

#include <cstdint>
#include <optional>
#include <string>

#include "kit/foundation/tools/install_tracker_data.h"

namespace WimoWORKS {

class IWimoToolsNativeBridge {
 public:
  virtual ~IWimoToolsNativeBridge() = default;

  // Reaches and starts the library; events go to the named scene object.
  virtual void Init(const std::string& event_object_name) = 0;
  virtual void SetDebugMode(bool enabled) = 0;
  virtual void SetValue(const std::string& key, const std::string& value) = 0;
  virtual std::string GetValue(const std::string& key, const std::string& default_value) = 0;
  virtual void RemoveValue(const std::string& key) = 0;
  virtual bool ContainsDataInPackage(const std::string& data) = 0;
  virtual std::string GetDeviceLanguage() = 0;
  // Answered later by the event "receivedDeviceAppSetId".
  virtual void RequestDeviceId() = 0;
  // Answered later by the event "receivedInstallReferer".
  virtual void RequestInstallReferer() = 0;
  virtual void SetProductionAppId(const std::string& production_app_id) = 0;
  virtual void SetPlatformName(const std::string& platform_name) = 0;
  // Answered later by "receivedAsyncValue" with the operation "get", "set" or "remove".
  virtual void GetValueAsync(const std::string& key, const std::string& default_value) = 0;
  virtual void SetValueAsync(const std::string& key, const std::string& value) = 0;
  virtual void RemoveValueAsync(const std::string& key) = 0;
  virtual std::optional<std::string> GetSharedStoragePath() = 0;
  virtual std::string encryptAES256(const std::string& data) = 0;
  virtual std::string decryptAES256(const std::string& data) = 0;
  virtual std::optional<std::string> GetInstalledAppsString() = 0;
  // Megabytes.
  virtual int32_t GetCurrentlyUsedMemory() = 0;
  virtual int32_t GetTotalAvailableMemory() = 0;
  virtual std::optional<std::string> GetSharedPrefsValue(const std::string& key) = 0;
  // A JSON array of tracker records, as the library answers it.
  virtual std::optional<std::string> GetInstallTrackerByTarget(const std::string& target) = 0;
  virtual void SaveInstallTracker(const InstallTrackerData& data) = 0;
  virtual void RemoveInstallTackerByTarget(const std::string& target) = 0;
  virtual void RemoveInstallTackerBySource(const std::string& source) = 0;
  // Unix seconds.
  virtual void RemoveInstallTackerOlderThan(int64_t time) = 0;
};

}  // namespace WimoWORKS
