#pragma once
// Configures and starts the Singular SDK once the first app configuration is
// applied, always with the child-directed settings (data sharing limited,
// under 13), and sends the app-open, first-open and ad events. The scene
// component counts the first-open delay down in scaled time and takes the
// SDK's conversion-value notice. Main thread.

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "engine/sdk/singular/singular_sdk.h"

namespace WimoWORKS {

class SingularWrapper : public engine::Component,
                        public engine::sdk::singular::SingularConversionValueHandler {
 public:
  static constexpr int64_t SESSION_TIMEOUT = 43200;  // seconds

  static inline bool initialized = false;
  static inline bool first_open_tracked = false;
  // Seconds of game time before "first_open"; set in the scene.
  double first_open_timeout = 5;

  static bool is_initialized() { return initialized; }
  // Enters the connector's class and the SDK's entry (present while the SDK
  // object lives) into ClassLookup.
  static void RegisterClasses();

  // Start-up hook: Init runs on the first applied configuration only.
  static void AddInitEvent();
  static void AppConfig_OnConfigInitialized();
  static void Init(const std::string& key, const std::string& secret);
  // The whole gigabytes of `megabytes`, half to even, at least 1.
  static int RamGigabytes(int megabytes);

  static void AppOpenEvent();
  static void FirstAppOpenEvent();
  static void TrackEvent(const std::string& event);
  static void TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type,
                                     const std::string& count);
  static void TrackAdImpressionMilestoneEvents(const std::string& count);
  static void TrackAdFirst24hImpressions(int days_since_install,
                                         const std::string& ad_impression_count);

  void OnConversionValueUpdated(int value) override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  static inline engine::EventHandle config_handle = 0;
  engine::sdk::singular::SingularSDK* handler_sdk_ = nullptr;
};

}  // namespace WimoWORKS
