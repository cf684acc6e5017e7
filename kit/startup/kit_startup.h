#pragma once
// Wires the kit together in one place: installs the higher modules' services
// that the kit entry object drives, and registers the kit's start-up hooks in
// their fixed order. Before the first scene: the ad network adapters, the
// analytics listeners, the Firebase and Singular trackers and Singular's
// configuration hook, the integration self-test classes and the classes
// they look for, the console's log capture; after the first scene has
// loaded: the main-thread executor and the default analytics events.
// Call once, before the first scene loads (the executable and tests do).

namespace WimoWORKS {

class KitStartup {
 public:
  static constexpr const char* HOOK_AD_ADAPTERS = "WimoWORKS.AdNetworkAdapters";
  static constexpr const char* HOOK_ANALYTICS_LISTENERS = "WimoWORKS.AnalyticsListeners";
  static constexpr const char* HOOK_FIREBASE_AD_TRACKING = "FirebaseAdTrackingListener.Init";
  static constexpr const char* HOOK_SINGULAR_INIT_EVENT = "WimoWORKS.SingularWrapper.AddInitEvent";
  static constexpr const char* HOOK_SINGULAR_AD_TRACKING = "SingularAdTracking.Init";
  static constexpr const char* HOOK_CONSOLE_LOG_CAPTURE = "WimoWORKS.ConsoleLogCapture";
  static constexpr const char* HOOK_MAIN_THREAD_EXECUTOR = "WimoWORKS.MainThreadExecutor";
  static constexpr const char* HOOK_DEFAULT_EVENTS = "WimoWORKS.DefaultEvents";
  static constexpr const char* HOOK_INTEGRATION_TESTS = "WimoWORKS.IntegrationTests";

  static void Register();
  // Installs only the services of the higher modules (Register does it too):
  // the ad, analytics and console entries of the kit object, the console's
  // open flag for the error label, the console's version list and the
  // package version providers.
  static void InstallServices();
  // Enrols the version-record provider of every kit package, in this order:
  // base, asset validation, intro, WimoAds, WimoPulse, Firebase core,
  // Firebase Analytics, ironSource, Kidoz, Singular, SuperAwesome.
  static void EnrollPackageVersions();
  // The integration self-test classes, and the classes of the adapters and
  // connectors (with their SDKs' entries) that the self-tests look for.
  static void RegisterIntegrationTests();
};

}  // namespace WimoWORKS
