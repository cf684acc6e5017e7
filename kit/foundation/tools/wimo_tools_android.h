#pragma once
// The native tools bridge on Android: every operation is a static method of
// "com.wimoworks.tools.vexa.VexaBridge" called through the library's bridge
// instance over the engine's Java bridge (strings as String, bool as boolean,
// int32 as int, int64 as long, a tracker record as its JSON text).
//
// A guarded call is skipped, and its default answered, while the bridge
// instance or the activity is missing; so is the native start-up ("init",
// "initAnrWatchdog"), whose failure is logged. A Java exception in a call is
// logged as an error and the call answers its default. Main thread, except
// that the listener proxy is called on the library's thread.

#include <memory>

#include "engine/java/java_object.h"
#include "kit/foundation/tools/i_vexa_listener.h"
#include "kit/foundation/tools/i_wimo_tools_native_bridge.h"

namespace WimoWORKS {

class WimoToolsAndroid : public IWimoToolsNativeBridge {
 public:
  static constexpr int32_t WATCHDOG_TIMEOUT = 3000;

  // The engine's current activity, its application context and the
  // library's bridge instance; null until Init has reached them.
  engine::JavaObject activity;
  engine::JavaObject context;
  engine::JavaObject nativeBridge;

  void Init(const std::string& event_object_name) override;
  void SetDebugMode(bool enabled) override;
  void SetValue(const std::string& key, const std::string& value) override;
  // A null or empty answer gives the default.
  std::string GetValue(const std::string& key, const std::string& default_value) override;
  void RemoveValue(const std::string& key) override;
  bool ContainsDataInPackage(const std::string& data) override;
  // Needs no Init: a class handle of its own. "" when the call fails (logged).
  std::string GetDeviceLanguage() override;
  void RequestDeviceId() override;
  void RequestInstallReferer() override;
  void SetProductionAppId(const std::string& production_app_id) override;
  void SetPlatformName(const std::string& platform_name) override;
  void GetValueAsync(const std::string& key, const std::string& default_value) override;
  void SetValueAsync(const std::string& key, const std::string& value) override;
  void RemoveValueAsync(const std::string& key) override;
  // No Java call: null.
  std::optional<std::string> GetSharedStoragePath() override;
  // No Java call: "".
  std::string encryptAES256(const std::string& data) override;
  std::string decryptAES256(const std::string& data) override;
  // "" when guarded.
  std::optional<std::string> GetInstalledAppsString() override;
  // -1 when guarded.
  int32_t GetCurrentlyUsedMemory() override;
  int32_t GetTotalAvailableMemory() override;
  // "getSharedPrefsValue" takes no argument: the key is not sent.
  std::optional<std::string> GetSharedPrefsValue(const std::string& key) override;
  std::optional<std::string> GetInstallTrackerByTarget(const std::string& target) override;
  void SaveInstallTracker(const InstallTrackerData& data) override;
  void RemoveInstallTackerByTarget(const std::string& target) override;
  void RemoveInstallTackerBySource(const std::string& source) override;
  void RemoveInstallTackerOlderThan(int64_t time) override;

  // The proxy handed to the library; null before Init reached it.
  const std::shared_ptr<Tools::IVexaListener>& listenerProxy() const { return listener; }

 private:
  bool InitNativeBridge(const std::string& event_object_name);
  bool Reachable() const { return !nativeBridge.IsNull() && !activity.IsNull(); }
  // Calls a static method through the bridge instance when reachable; the
  // result, or empty when skipped or failed (a failure is logged).
  template <typename... A>
  std::optional<engine::JavaValue> Call(const char* method, A&&... args);

  std::shared_ptr<Tools::IVexaListener> listener;
};

}  // namespace WimoWORKS
