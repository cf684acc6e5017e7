/*
 * Wires the kit together at start-up. Register first fills the function slots that connect the
 * kit's parts, such as ads, analytics and console, then queues the work that has to wait for the
 * engine: seven hooks before the first scene and two after it has loaded. The slots are static
 * members, so the wiring is shared by the whole program. The lambdas capture nothing and look up
 * their targets when called, so they stay usable long after Register has returned.
 */
#include "kit/startup/kit_startup.h"

#include "engine/core/application.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/networks/test_ads/test_ads_controller.h"
#include "kit/ads/networks/test_ads/test_ads_wrapper.h"
#include "kit/ads/networks/ironsource/iron_source_mediation_package_versions.h"
#include "kit/ads/networks/wimo_ads/wimo_ads_wrapper.h"
#include "kit/ads/networks/ironsource/iron_source_wrapper.h"
#include "kit/ads/networks/kidoz/kidoz_package_versions.h"
#include "kit/ads/networks/kidoz/kidoz_wrapper.h"
#include "kit/ads/networks/superawesome/super_awesome_package_versions.h"
#include "kit/ads/networks/superawesome/super_awesome_wrapper.h"
#include "kit/ads/wimo_ads_package_versions.h"
#include "kit/analytics/ads_per_minute_tracker.h"
#include "kit/analytics/firebase_ad_tracking_listener.h"
#include "kit/analytics/firebase_connector_event_sink.h"
#include "kit/analytics/firebase_wrapper.h"
#include "kit/analytics/firebase_analytics_package_versions.h"
#include "kit/analytics/firebase_core_package_versions.h"
#include "kit/analytics/fps_tracker_controller.h"
#include "kit/analytics/singular_ad_tracking.h"
#include "kit/analytics/singular_wrapper.h"
#include "kit/analytics/singular_package_versions.h"
#include "kit/analytics/wimo_pulse/base_package_connector.h"
#include "kit/analytics/wimo_pulse/default_events_tracker.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_ad_tracker.h"
#include "kit/analytics/wimo_pulse_package_versions.h"
#include "kit/console/debug_console.h"
#include "kit/console/tabs/integration_tests/integration_test_types.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/gui/debug_error_text.h"
#include "kit/foundation/gui/immediate_gui.h"
#include "kit/foundation/intro/wimo_works_intro_package_versions.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/system_utils.h"
#include "kit/foundation/tools/wimo_pulse_listener.h"
#include "kit/foundation/tools/wimo_tools.h"
#include "kit/foundation/versions/assetvalidation_package_versions.h"
#include "kit/foundation/versions/package_versions.h"
#include "kit/foundation/versions/wimo_works_base_package_versions.h"
#include "kit/startup/engine_immediate_gui.h"

namespace WimoWORKS {

// Storing a lambda does not start the service behind it; AdServices::Init, for one, runs when its
// slot is called. A new slot needs its assignment here, ahead of the first code that calls it.
void KitStartup::InstallServices() {
  KitServices::ad_services_init = [] { AdServices::Init(); };
  KitServices::ad_services_update = [] { AdServices::Update(); };
  KitServices::ad_services_pause = [](bool paused) { AdServices::OnApllicationPause(paused); };
  KitServices::ad_services_state = [] { return AdServices::state(); };
  KitServices::ad_services_set_state = [](int value) { AdServices::SetState(value); };
  // This counter and the three below are read inside the lambda, so a caller gets the current
  // count and not the one at start-up.
  KitServices::ad_services_interstitials_shown = [] { return AdServices::interstitials_shown; };
  KitServices::ad_services_interstitial_videos_shown = [] {
    return AdServices::interstitial_videos_shown;
  };
  KitServices::ad_services_rewarded_videos_shown = [] { return AdServices::rewarded_videos_shown; };
  KitServices::ad_services_playables_shown = [] { return AdServices::playables_shown; };
  // Only the recipe is stored; a TestAdsWrapper comes into being when the factory is called.
  AdServices::test_ads_factory = [] { return AdService::Create<TestAdsWrapper>(); };
  TestAdsController::console_open = [] { return DebugConsole::console_open; };
  AdService::last_ad_info_sink = [](const std::string& network, const std::string& type,
                                    bool reward) {
    DebugConsole::UpdateLastAdInfo(network, type, reward);
  };
  KitServices::ads_per_minute_init = [] { AdsPerMinuteTracker::Init(); };
  KitServices::ads_per_minute_update = [] { AdsPerMinuteTracker::Update(); };
  // The store slot runs the tracker's OnApplicationQuit, so calling it does the quit-time work at
  // whatever moment it is called.
  KitServices::ads_per_minute_store = [] { AdsPerMinuteTracker::OnApplicationQuit(); };
  KitServices::fps_tracker_init = [] { FPSTrackerController::Init(); };
  KitServices::fps_tracker_update = [] { FPSTrackerController::Update(); };
  // The int is cast straight to SDKDebug::ServiceName, so callers must pass that enum's numeric
  // values.
  KitServices::init_debug_service = [](int service) {
    SDKDebug::InitDebugService(static_cast<SDKDebug::ServiceName>(service));
  };
  KitServices::track_config_loaded = [](const std::string& source, int load_time) {
    WimoPulseListener::TrackConfigLoaded(source, load_time);
  };
  // The saved-data recovery event waits in the Firebase connector's list.
  FirebaseEventSink::Set(std::make_shared<FirebaseConnectorEventSink>());
  SystemUtils::device_language_source = [] { return WimoTools::GetDeviceLanguage(); };
  // Shared returns a function-local static, so the pointer stays valid while the program runs. The
  // backend makes its host object only on AddGui, so no world has to exist yet.
  ImmediateGUI::SetBackend(&EngineImmediateGUI::Shared());
  // The flag is read at each call; storing its present value would leave DebugErrorText with the
  // start-up state for good.
  DebugErrorText::console_open = [] { return DebugConsole::console_open; };
  // Forwards the pointer, not a copy of the list. A list like the one in
  // WimoWorksBasePackageVersions is static, so its address does not expire.
  PackageVersions::console_sink = [](const std::vector<PackageVersion>* list) {
    DebugConsole::AddSDKVersion(list);
  };
  // Comes after console_sink is assigned, so an enrolment that reports its versions straight away
  // already finds the console connected.
  EnrollPackageVersions();
}

// Each package is named by type, so a new one needs its own Enroll line here as well as its header
// above.
void KitStartup::EnrollPackageVersions() {
  PackageVersions::Enroll<WimoWorksBasePackageVersions>();
  PackageVersions::Enroll<assetvalidationPackageVersions>();
  PackageVersions::Enroll<WimoWorksIntroPackageVersions>();
  PackageVersions::Enroll<WimoAdsPackageVersions>();
  PackageVersions::Enroll<WimoPulsePackageVersions>();
  PackageVersions::Enroll<FirebaseCorePackageVersions>();
  PackageVersions::Enroll<FirebaseAnalyticsPackageVersions>();
  PackageVersions::Enroll<IronSourceMediation::IronSourceMediationPackageVersions>();
  PackageVersions::Enroll<KidozPackageVersions>();
  PackageVersions::Enroll<SingularPackageVersions>();
  PackageVersions::Enroll<SuperAwesomePackageVersions>();
}

// Called from the HOOK_INTEGRATION_TESTS hook, not directly from Register, so it runs before the
// first scene. The console's own test classes go in first, then those of each wrapper.
void KitStartup::RegisterIntegrationTests() {
  RegisterIntegrationTestClasses();
  // These four network wrappers are the ones that also register an ad service in the
  // HOOK_AD_ADAPTERS hook; a new network needs a line in both places. The Firebase and Singular
  // wrappers after them register classes only.
  Ads::WimoAdsWrapper::RegisterClasses();
  IronSourceWrapper::RegisterClasses();
  KidozWrapper::RegisterClasses();
  SuperAwesomeWrapper::RegisterClasses();
  FirebaseWrapper::RegisterClasses();
  SingularWrapper::RegisterClasses();
}

void KitStartup::Register() {
  using engine::Application;
  using engine::StartupStage;
  // Runs at once, while everything below is only queued, so the hooks find the slots already
  // filled.
  InstallServices();
  // Each ad network adapter adds itself to the ad services' adapters here.
  Application::AddStartupHook(StartupStage::BeforeFirstScene, HOOK_AD_ADAPTERS,
                              [] {
                                // The test network is not in this list because InstallServices
                                // supplies it through test_ads_factory.
                                Ads::WimoAdsWrapper::RegisterAdService();
                                IronSourceWrapper::RegisterAdService();
                                KidozWrapper::RegisterAdService();
                                SuperAwesomeWrapper::RegisterAdService();
                              });
  // The analytics connector, frame-rate listener and impression trackers.
  Application::AddStartupHook(StartupStage::BeforeFirstScene, HOOK_ANALYTICS_LISTENERS, [] {
    // Sharing one hook makes these three run back to back in this order, the connector first.
    WimoPulse::BasePackageConnector::Init();
    WimoPulse::FPSTrackerListener::Init();
    WimoPulse::WimoPulseAdTracker::Init();
  });
  // This listener and the two Singular steps below are queued as separate hooks, each under its
  // own HOOK_ constant, unlike the three grouped above.
  Application::AddStartupHook(StartupStage::BeforeFirstScene, HOOK_FIREBASE_AD_TRACKING,
                              [] { FirebaseAdTrackingListener::Init(); });
  Application::AddStartupHook(StartupStage::BeforeFirstScene, HOOK_SINGULAR_INIT_EVENT,
                              [] { SingularWrapper::AddInitEvent(); });
  Application::AddStartupHook(StartupStage::BeforeFirstScene, HOOK_SINGULAR_AD_TRACKING,
                              [] { SingularAdTracking::Init(); });
  // The self-test classes and the classes they look for.
  Application::AddStartupHook(StartupStage::BeforeFirstScene, HOOK_INTEGRATION_TESTS,
                              [] { RegisterIntegrationTests(); });
  // The console subscribes to the log so every later line is captured.
  Application::AddStartupHook(StartupStage::BeforeFirstScene, HOOK_CONSOLE_LOG_CAPTURE,
                              [] { DebugConsole::RegisterLogs(); });
  // The hidden persistent main-thread executor.
  Application::AddStartupHook(StartupStage::AfterFirstSceneLoad, HOOK_MAIN_THREAD_EXECUTOR,
                              [] { MainThreadExecutor::Init(); });
  // The analytics client's default-event tracker (first open, app open).
  Application::AddStartupHook(StartupStage::AfterFirstSceneLoad, HOOK_DEFAULT_EVENTS,
                              [] { WimoPulse::DefaultEventsTracker::Init(); });
}

}  // namespace WimoWORKS
