#pragma once
// The desktop substitute of the native tools library: answers every
// operation locally. The device id comes one second (real time) after the
// request, the install referrer at once and empty, both through
// WimoTools::TryInvokeEvent on the live component. Main thread.

#include "kit/foundation/tools/i_wimo_tools_native_bridge.h"

namespace WimoWORKS {

class WimoToolsDummy : public IWimoToolsNativeBridge {
 public:
  static constexpr const char* DUMMY_DEVICE_ID = "DummyDeviceId";
  static constexpr const char* INSTALLED_APPS = "com.wimoworks.app.glimmerfox.free";
  static constexpr float DEVICE_ID_DELAY_SECONDS = 1.0f;

  void Init(const std::string&) override {}
  void SetDebugMode(bool) override {}
  void SetValue(const std::string&, const std::string&) override {}
  // "" whatever the default.
  std::string GetValue(const std::string&, const std::string&) override { return ""; }
  void RemoveValue(const std::string&) override {}
  bool ContainsDataInPackage(const std::string&) override { return false; }
  std::string GetDeviceLanguage() override { return ""; }
  void RequestDeviceId() override;
  void RequestInstallReferer() override;
  void SetProductionAppId(const std::string&) override {}
  void SetPlatformName(const std::string&) override {}
  void GetValueAsync(const std::string&, const std::string&) override {}
  void SetValueAsync(const std::string&, const std::string&) override {}
  void RemoveValueAsync(const std::string&) override {}
  std::optional<std::string> GetSharedStoragePath() override { return std::nullopt; }
  std::string encryptAES256(const std::string&) override { return ""; }
  std::string decryptAES256(const std::string&) override { return ""; }
  std::optional<std::string> GetInstalledAppsString() override { return INSTALLED_APPS; }
  // The engine's figures in megabytes.
  int32_t GetCurrentlyUsedMemory() override;
  int32_t GetTotalAvailableMemory() override;
  std::optional<std::string> GetSharedPrefsValue(const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> GetInstallTrackerByTarget(const std::string&) override {
    return std::nullopt;
  }
  // Logs "Saving Install tracker data:\n" and the record's JSON.
  void SaveInstallTracker(const InstallTrackerData& data) override;
  void RemoveInstallTackerByTarget(const std::string&) override {}
  void RemoveInstallTackerBySource(const std::string&) override {}
  void RemoveInstallTackerOlderThan(int64_t) override {}
};

}  // namespace WimoWORKS
