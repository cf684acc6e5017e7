/*
 * Meets the bridge interface with inline bodies that return fixed values and keep no state. A
 * caller can go through the same calls as on the other platforms, but nothing written is found
 * again and no request raises an event, so code that waits for an answer must not depend on one
 * arriving here.
 */
#pragma once
// The iOS variant: every operation is empty. GetValue answers the default,
// the memory figures -1, ContainsDataInPackage false, the language and the
// two cipher texts "", the other texts null.

#include "kit/foundation/tools/i_wimo_tools_native_bridge.h"

namespace WimoWORKS {

class WimoToolsIOS : public IWimoToolsNativeBridge {
 public:
  void Init(const std::string&) override {}
  void SetDebugMode(bool) override {}
  void SetValue(const std::string&, const std::string&) override {}
  // The key is not looked at: after SetValue("a", "1"), GetValue("a", "0") still gives "0".
  std::string GetValue(const std::string&, const std::string& default_value) override {
    return default_value;
  }
  void RemoveValue(const std::string&) override {}
  bool ContainsDataInPackage(const std::string&) override { return false; }
  std::string GetDeviceLanguage() override { return ""; }
  void RequestDeviceId() override {}
  void RequestInstallReferer() override {}
  void SetProductionAppId(const std::string&) override {}
  void SetPlatformName(const std::string&) override {}
  void GetValueAsync(const std::string&, const std::string&) override {}
  void SetValueAsync(const std::string&, const std::string&) override {}
  void RemoveValueAsync(const std::string&) override {}
  std::optional<std::string> GetSharedStoragePath() override { return std::nullopt; }
  std::string encryptAES256(const std::string&) override { return ""; }
  std::string decryptAES256(const std::string&) override { return ""; }
  // Null, not "": the Android variant answers "" while its bridge is unreachable, so callers must
  // accept both forms.
  std::optional<std::string> GetInstalledAppsString() override { return std::nullopt; }
  // A negative figure means no measurement, which keeps it apart from a real 0.
  int32_t GetCurrentlyUsedMemory() override { return -1; }
  int32_t GetTotalAvailableMemory() override { return -1; }
  std::optional<std::string> GetSharedPrefsValue(const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> GetInstallTrackerByTarget(const std::string&) override {
    return std::nullopt;
  }
  void SaveInstallTracker(const InstallTrackerData&) override {}
  void RemoveInstallTackerByTarget(const std::string&) override {}
  void RemoveInstallTackerBySource(const std::string&) override {}
  void RemoveInstallTackerOlderThan(int64_t) override {}
};

}  // namespace WimoWORKS
