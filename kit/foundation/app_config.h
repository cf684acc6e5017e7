#pragma once
// The remote app configuration service.
//
// TO BE COMPLETED (configuration loading and records): this holds only the
// state, Init and Update that the kit entry object drives, the package
// version, and the frame-time cap that TimeUtils reads once a configuration
// has been applied. Main thread.

#include <optional>

#include "engine/core/event.h"

namespace WimoWORKS {

class AppConfig {
 public:
  static constexpr const char* PACKAGE_VERSION = "2021-02-25";
  static constexpr int STATE_LOADING = 0;
  static constexpr int STATE_LOADED = 1;
  static constexpr int STATE_FAILED = 2;
  static constexpr int STATE_DISABLED = 3;

  static int state() { return internalState; }
  // Raises OnStateChanged only when the value changes.
  static void SetState(int value);
  static inline engine::Event<int> OnStateChanged;

  // Sends the first configuration request; never applies a configuration.
  static void Init();
  // Download progress, time-out, fallbacks and retry.
  static void Update();

  // `unscaled_delta_time_cap` of the applied settings; empty until a
  // configuration has been applied.
  static std::optional<double> SettingsUnscaledDeltaTimeCap() {
    return applied_unscaled_delta_time_cap;
  }
  static inline std::optional<double> applied_unscaled_delta_time_cap;

 private:
  static inline int internalState = STATE_LOADING;
};

}  // namespace WimoWORKS
