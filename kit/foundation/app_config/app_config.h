#pragma once
// The remote app configuration: download, cache, fallbacks and application.
//
// Init (kit start-up) sends the first request to the primary configuration
// server; Update (each frame) watches it. A round tries the primary server,
// the fallback server, the cached copy "app_config.json" in the persistent
// data folder and the packaged resource "app_config.android", in that order;
// when all fail the state is FAILED and a new round starts 30 s of running
// time later. Once a configuration is applied the state is LOADED for the
// rest of the run.
//
// Only a successful HTTP answer whose text parses as a configuration with an
// `info` record naming a bundle id is cached (with "app_config.xml" beside
// it) and applied; anything else counts as a failure of that server and
// never touches the cache. A cache that cannot be applied is logged once,
// kept aside as "app_config.json.corrupt", and the packaged copy is tried.
//
// Applying a configuration, always in this order: the shared records below
// are replaced, ABTesting.AssignTest, PrivacySettings.Init, OnConfigInitialized
// (a throwing handler is logged and the others still run), the log lines,
// state LOADED.
//
// Main thread only; the cache files are written by the FileWrapper, which
// must be live when a download succeeds.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/static_reset.h"
#include "engine/net/web_request.h"
#include "kit/foundation/config/app_config_ad_network.h"
#include "kit/foundation/config/app_config_data.h"
#include "kit/foundation/config/app_config_info.h"
#include "kit/foundation/config/app_config_location.h"
#include "kit/foundation/config/app_config_settings.h"
#include "kit/foundation/generator_constants.h"
#include "kit/foundation/time_utils.h"

namespace WimoWORKS {

class AppConfig {
 public:
  // Raised by the state setter with the new state, only on a change.
  static inline engine::Event<int> OnStateChanged;

  // The applied configuration; empty until one is applied.
  static inline std::optional<AppConfigInfo> info;
  static inline std::vector<AppConfigLocation> ads;
  static inline std::optional<AppConfigSettings> settings;
  static inline std::vector<AppConfigAdNetwork> ad_networks;

  static inline std::string platform_name;
  static constexpr int version = 1;
  static constexpr const char* PACKAGE_VERSION = "2021-02-25";
  static inline std::string production_app_id = GeneratorConstants::PRODUCTION_APP_ID;
  static inline std::string app_id = GeneratorConstants::APP_ID;
  static constexpr const char* BUNDLE_ID_POSTFIX_FREE = ".free";
  static constexpr const char* BUNDLE_ID_POSTFIX_FULL = ".full";
  static inline std::string bundle_id_postfix = BUNDLE_ID_POSTFIX_FREE;

  static constexpr const char* PLATFORM_NAME_ANDROID = "android";
  static constexpr const char* PLATFORM_NAME_IOS = "ios";
  static constexpr const char* PLATFORM_NAME_STEAM = "steam";
  static constexpr const char* PLATFORM_NAME_AMAZON = "amazon";
  static constexpr const char* PLATFORM_NAME_META_VR = "meta_vr";
  static constexpr const char* PLATFORM_NAME_HUAWEI = "huawei";
  static constexpr const char* PLATFORM_NAME_TPAY = "tpay";

  // Primary and fallback configuration servers, each ending in "/"; they come
  // from the engine's publisher host settings when Init runs.
  static std::string CONFIG_URL_1();
  static std::string CONFIG_URL_2();

  static constexpr const char* BUNDLE_ID_WIMOWORKS = "com.wimoworks.app";
  static constexpr const char* BUNDLE_ID_DAPPLE_WICK = "com.dapplewick";
  static constexpr const char* BUNDLE_ID_HARBOLT = "com.harbolt";
  static constexpr const char* BUNDLE_ID_VELMORA = "games.velmora";
  static constexpr int ACCOUNT_WIMOWORKS = 0;
  static constexpr int ACCOUNT_DAPPLE_WICK = 1;
  static constexpr int ACCOUNT_HARBOLT = 2;
  static constexpr int ACCOUNT_VELMORA = 3;

  static constexpr const char* CONFIG_FILE_NAME = "app_config";
  static constexpr const char* CONFIG_FILE_NAME_ANDROID = "app_config.android";
  static constexpr const char* CONFIG_FILE_NAME_AMAZON = "app_config.amazon";
  static constexpr const char* CONFIG_FILE_NAME_IOS = "app_config.ios";
  static constexpr const char* CONFIG_FILE_NAME_HUAWEI = "app_config.huawei";
  static constexpr const char* CONFIG_FILE_NAME_META_VR = "app_config.meta_vr";
  static constexpr const char* CONFIG_FILE_NAME_TPAY = "app_config.tpay";
  static constexpr const char* CONFIG_FILE_NAME_JSON = "app_config.json";
  static constexpr const char* CONFIG_FILE_NAME_XML = "app_config.xml";

  static constexpr double CONFIG_LOAD_TIMEOUT = 30.0;  // seconds of running time
  static constexpr double RETRY_TIMEOUT = 30.0;
  static inline double load_time = 0;

  static constexpr int STATE_LOADING = 0;
  static constexpr int STATE_LOADED = 1;
  static constexpr int STATE_FAILED = 2;
  static constexpr int STATE_DISABLED = 3;
  static constexpr int MAX_APP_CONFIG_LOAD_FAILS = 10;

  // The request in flight (or the last one).
  static inline engine::WebRequest config_loader;
  // Full request URLs, primary first.
  static inline std::vector<std::string> config_urls;
  static inline int url_index = 0;
  static inline double retry_timeout = 0;
  static inline int app_config_fail_counter = 0;
  // Real time since start-up when the first request was sent, in seconds.
  static inline double load_config_start_time = 0;

  // Raised each time a configuration has been applied.
  static inline engine::Event<> OnConfigInitialized;

  static int state() { return internalState; }
  static void SetState(int value);
  static int account() { return account_; }
  static void SetAccount(int value) { account_ = value; }
  static bool using_embedded_config() { return using_embedded_config_; }
  static void SetUsingEmbeddedConfig(bool value) { using_embedded_config_ = value; }
  static bool initializing_app_config_data() { return initializing_app_config_data_; }
  static void SetInitializingAppConfigData(bool value) { initializing_app_config_data_ = value; }

  // Chooses the account and URLs and sends the first request.
  static void Init();
  // Per-frame step: download progress, time-out, fallbacks, retry.
  static void Update();

  static int GetCurrentAppAcount(const std::string& bundle_id);
  static std::string GetConfigUrlWithParameters(const std::string& _configUrl);
  static void LoadConfig();
  // Caches a configuration text (one starting with "{") and its XML companion.
  static void WriteConfigToFile(const std::string& data);
  // The companion XML of a configuration text; "" when it does not parse.
  static std::string GenerateAppConfigXML(const std::string& _json_data);
  // Applies a configuration text; false when it was not applied. A text that
  // came from a download (`from_download`) is cached once it has parsed, and
  // its failure goes on to the next fallback.
  static bool InitData(const std::string& data, bool from_download = false);
  static void FailedToLoad();
  static void LogConfigInitData(const std::string& source);

  // `unscaled_delta_time_cap` of the applied settings; empty until a
  // configuration has been applied.
  static std::optional<double> SettingsUnscaledDeltaTimeCap();

  // Back to the state at process start, handlers removed (registered for the
  // test world; a process runs once).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  // PrivacySettings.Init, run as a configuration is applied. The privacy
  // flags sit above this module and install it from their header; wiring,
  // not state, so Reset keeps it.
  static inline void (*privacy_settings_init)() = nullptr;

 private:
  static inline int internalState = STATE_LOADING;
  static inline int account_ = ACCOUNT_WIMOWORKS;
  static inline bool using_embedded_config_ = false;
  static inline bool initializing_app_config_data_ = false;
};

// Every program that can apply a configuration includes this header, so the
// frame-time cap of TimeUtils follows the applied settings there.
inline const bool kAppConfigTimeCapInstalled =
    (TimeUtils::remote_unscaled_delta_time_cap = &AppConfig::SettingsUnscaledDeltaTimeCap, true);

}  // namespace WimoWORKS
