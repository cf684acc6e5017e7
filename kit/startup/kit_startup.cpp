#include "kit/startup/kit_startup.h"

#include "engine/core/application.h"
#include "kit/ads/ad_services.h"
#include "kit/analytics/ads_per_minute_tracker.h"
#include "kit/analytics/fps_tracker_controller.h"
#include "kit/console/sdk_debug.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/http_error_report_transport.h"
#include "kit/foundation/kit_services.h"

namespace WimoWORKS {

void KitStartup::InstallServices() {
  KitServices::ad_services_init = [] { AdServices::Init(); };
  KitServices::ad_services_update = [] { AdServices::Update(); };
  KitServices::ad_services_pause = [](bool paused) { AdServices::OnApllicationPause(paused); };
  KitServices::ad_services_state = [] { return AdServices::state(); };
  KitServices::ads_per_minute_init = [] { AdsPerMinuteTracker::Init(); };
  KitServices::ads_per_minute_update = [] { AdsPerMinuteTracker::Update(); };
  KitServices::ads_per_minute_store = [] { AdsPerMinuteTracker::OnApplicationQuit(); };
  KitServices::fps_tracker_init = [] { FPSTrackerController::Init(); };
  KitServices::fps_tracker_update = [] { FPSTrackerController::Update(); };
  KitServices::init_debug_service = [](int service) {
    SDKDebug::InitDebugService(static_cast<SDKDebug::ServiceName>(service));
  };
}

void KitStartup::Register() {
  using engine::Application;
  using engine::StartupStage;
  InstallServices();
  ErrorReportTransport::Set(std::make_shared<HttpErrorReportTransport>());
  // Each ad network adapter adds itself to the ad services' adapters here.
  Application::AddStartupHook(StartupStage::BeforeFirstScene, HOOK_AD_ADAPTERS, [] {});
  // The analytics connector, frame-rate listener and impression trackers.
  Application::AddStartupHook(StartupStage::BeforeFirstScene, HOOK_ANALYTICS_LISTENERS, [] {});
  // The console subscribes to the log so every later line is captured.
  Application::AddStartupHook(StartupStage::BeforeFirstScene, HOOK_CONSOLE_LOG_CAPTURE, [] {});
  // The hidden persistent main-thread executor.
  Application::AddStartupHook(StartupStage::AfterFirstSceneLoad, HOOK_MAIN_THREAD_EXECUTOR,
                              [] { MainThreadExecutor::Init(); });
  // The analytics client's default-event tracker (first open, app open).
  Application::AddStartupHook(StartupStage::AfterFirstSceneLoad, HOOK_DEFAULT_EVENTS, [] {});
}

}  // namespace WimoWORKS
