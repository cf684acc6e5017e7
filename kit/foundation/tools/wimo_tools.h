#pragma once
// The kit's one entry to the publisher's native tools library: device
// language, a debug switch, string values kept in the library's storage
// under encrypted keys (read and written synchronously or asynchronously),
// package data checks, the device app-set id and install referrer (answered
// later by events), memory figures, cross-app install tracker records and
// the library's ANR notice.
//
// A component on a persistent scene object; the first one becomes `instance`,
// reaches the library through its bridge (always a WimoToolsAndroid), starts
// it, and on the app's first run reports an install that another app of the
// publisher prepared for this one. It reads the saved data as it wakes, so it
// wakes after the kit entry object (execution order).
//
// Asynchronous operations run one step per frame from the component's
// Update: operations on one key strictly one after another in call order,
// on different keys side by side. Each ends at the latest after
// ASYNC_TIMEOUT_SECONDS of capped unscaled time: its callback then gets the
// default (a read) or false (a write) and a warning is logged. Encryption of
// asynchronous operations runs on worker tasks.
//
// Main thread. Native events reach OnReceiveNativeEvent through the bridge's
// listener proxy and the main-thread executor.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "kit/foundation/tools/install_referer_data.h"
#include "kit/foundation/tools/aes.h"
#include "kit/foundation/tools/i_wimo_tools_native_bridge.h"
#include "kit/foundation/tools/install_referer_data.h"
#include "kit/foundation/tools/install_tracker_data.h"
#include "kit/foundation/tools/wimo_tools_async_data.h"

namespace WimoWORKS {

class WimoTools : public engine::Component {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  // After the kit entry object (-1000), before ordinary components.
  static constexpr int kExecutionOrder = -900;

  static constexpr const char* EVENT_ON_RECEIVED_DEVICE_APP_SET_ID = "receivedDeviceAppSetId";
  static constexpr const char* EVENT_ON_RECEIVED_INSTALL_REFERER = "receivedInstallReferer";
  static constexpr const char* EVENT_ON_RECEIVED_VALUE_ASYNC = "receivedAsyncValue";
  static constexpr const char* EVENT_ON_RECEIVED_ANR = "receivedANR";
  static constexpr float ASYNC_TIMEOUT_SECONDS = 10.0f;
  static constexpr int64_t INSTALL_TRACKER_MAX_AGE_SECONDS = 72 * 3600;

  // The bridge; made by the first component as it wakes.
  static inline std::shared_ptr<IWimoToolsNativeBridge> wimoTools;
  // The native library has been started in this run.
  static inline bool isInitialized = false;
  // The one live component.
  static inline engine::Ref<WimoTools> instance;

  static inline engine::Event<const std::string&> onReceivedDeviceAppSetId;
  static inline engine::Event<const InstallRefererData&> onReceivedInstallReferer;
  static inline engine::Event<const std::string&> onReceivedANR;

  // Asynchronous answers no operation has taken yet.
  static inline std::vector<Tools::WimoToolsAsyncData> receivedAsyncValues;

  // The device language tag through a bridge of its own; works without the
  // component. "" when the library cannot be asked (logged).
  static std::string GetDeviceLanguage();

  // Operations waiting or running for a key (as the caller gave it).
  static size_t PendingOperationCount(const std::string& key);
  static size_t PendingOperationCount();
  // Blocks until the worker tasks of the running operations have finished
  // (tests step frames with it so that their frames do not outrun them).
  static void WaitForBackgroundWork();

  WimoTools();

  void SetDebugMode(bool enabled);
  void SetPlatformName(const std::string& platform_name);
  void SetProductionAppId(const std::string& app_id);
  // Stores the encrypted value under the encrypted key; an absent key or
  // value stores nothing (logged).
  void SetValue(const std::optional<std::string>& key, const std::optional<std::string>& value);
  // The decrypted stored value; the default on any failure.
  std::string GetValue(const std::optional<std::string>& key, const std::string& _default_value);
  // Removes the value stored under the encrypted key.
  void RemoveValue(const std::optional<std::string>& key);
  bool ContainsDataInPackage(const std::string& data);
  void RequestDeviceId();
  // Raises onReceivedInstallReferer at once with a saved record; otherwise
  // asks the library.
  void RequestInstallReferer();
  std::string EncryptAES256(const std::string& data);
  std::string DecryptAES256(const std::string& data);
  int32_t GetCurrentlyUsedMemory();
  int32_t GetTotalAvailableMemory();
  std::optional<std::string> GetSharedPrefValue(const std::string& key);
  std::optional<std::string> GetSharedStoragePath();
  std::optional<std::string> GetInstalledAppsString();
  // The records targeting `target`; empty for a null or empty answer or one
  // that is not a JSON array (logged). Malformed records are logged and skipped.
  std::optional<std::vector<InstallTrackerData>> GetInstallTrackerByTarget(
      const std::string& target);
  void SaveInstallTracker(const InstallTrackerData& data);
  void RemoveInstallTackerByTarget(const std::string& target);
  void RemoveInstallTackerBySource(const std::string& source);
  // Unix seconds.
  void RemoveInstallTackerOlderThan(int64_t time);

  // One event message {"key": ..., "value": ...} from the library.
  void OnReceiveNativeEvent(const std::string& key_value_pair);
  void TryInvokeEvent(const std::string& event_key, const std::optional<std::string>& event_value);

  // Asynchronous encrypted read; the callback (required) gets the value or
  // the default. A null key calls it with the default at once.
  void GetValueAsync(const std::optional<std::string>& key,
                     std::function<void(const std::string&)> callback,
                     const std::string& default_value);
  // Asynchronous encrypted write; the callback (optional) gets true once the
  // library has answered, false on a null key (at once) or a time-out.
  void SetValueAsync(const std::optional<std::string>& key, const std::optional<std::string>& value,
                     std::function<void(bool)> callback = {});

  // One step of every running asynchronous operation; Update calls it.
  void TickOperations();

  void Awake() override;
  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "WimoTools"; }

  // The helper's cipher, shared with the operations' worker tasks.
  std::shared_ptr<Cryptography::AES> aes;

 private:
  void Init();
  void InstallTrackerStep();
};

}  // namespace WimoWORKS
