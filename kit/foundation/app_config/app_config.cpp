/*
 * Loads the remote configuration from a chain of sources and applies the first one that is
 * accepted. Init builds the two addresses and sends the first request; Update polls it each frame,
 * and a failure moves on to the second address, then the cached file, then the packaged one, and
 * finally a timed retry. All sources go through InitData, which parses the text, publishes the
 * records and raises the events. The state decides what Update does: loading polls, failed counts
 * down to the retry, and the others do nothing.
 */
#include "kit/foundation/app_config/app_config.h"

#include <filesystem>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/time.h"
#include "engine/net/publisher_hosts.h"
#include "engine/scene/resources.h"
#include "engine/scene/text_asset.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/file/file_wrapper.h"
#include "kit/foundation/kit_services.h"
#include "kit/foundation/platform_utils.h"
#include "kit/foundation/system_utils.h"
#include "kit/foundation/time_utils.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {

using Logging::WimoLogger;

// The start of a refused reply (an HTML error page, a proxy's notice) for the log, on one line.
std::string ConfigPreview(const std::string& data) {
  // Quotes at most 48 bytes and turns control characters into spaces, so a reply starting with
  // "<html>" and a line break stays on one log line. The bytes are read as unsigned because a
  // signed char would make those from 0x80 up negative and blank them as well.
  if (data.empty()) return "an empty text";
  constexpr size_t kShown = 48;
  std::string out = "\"";
  for (size_t i = 0; i < data.size() && i < kShown; ++i) {
    unsigned char c = static_cast<unsigned char>(data[i]);
    out += c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c);
  }
  out += data.size() > kShown ? "...\"" : "\"";
  return out;
}

const char* BoolText(bool value) {
  return value ? "True" : "False";
}

std::string CurrentUrl() {
  // The index equals the list's size once both addresses have failed, so it is checked before use.
  if (AppConfig::url_index < 0 ||
      AppConfig::url_index >= static_cast<int>(AppConfig::config_urls.size()))
    return "";
  return AppConfig::config_urls[static_cast<size_t>(AppConfig::url_index)];
}

std::string DataFile(const char* name) {
  return engine::files::Join(engine::Application::persistentDataPath(), name);
}

// Keeps an unreadable file as "<file>.corrupt", replacing an older one.
void KeepAside(const std::string& path) {
  const std::string aside = path + ".corrupt";
  // The error code form of rename does not throw on a file system error, so a failed move costs a
  // warning and the loading chain goes on.
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec)
    WimoLogger::LogWarning("AppConfig: Could not move the unreadable cache " + path +
                           " aside: " + ec.message());
  else
    WimoLogger::Log("AppConfig: Kept the unreadable cache as " + aside);
}

// Clears the re-entry guard on every way out of InitData.
struct InitGuard {
  InitGuard() { AppConfig::SetInitializingAppConfigData(true); }
  ~InitGuard() { AppConfig::SetInitializingAppConfigData(false); }
};

}  // namespace

std::string AppConfig::CONFIG_URL_1() {
  return engine::PublisherHosts::Get().config_primary;
}
std::string AppConfig::CONFIG_URL_2() {
  return engine::PublisherHosts::Get().config_fallback;
}

void AppConfig::SetState(int value) {
  if (internalState == value) return;
  // Stored before the event, so a handler that calls state() sees the new value, and one that sets
  // the same value again returns above without recursion.
  internalState = value;
  OnStateChanged.Invoke(value);
}

void AppConfig::Init() {
  // Has to precede the building of the addresses below, since the platform name is part of them.
  platform_name = PlatformUtils::GetCurrentPlatformName(PLATFORM_NAME_ANDROID);
  std::string bundle_id = SystemUtils::GetBundleID();
  account_ = GetCurrentAppAcount(bundle_id);
  size_t dot = bundle_id.rfind('.');
  if (dot != std::string::npos) {
    // The dot is kept: "com.wimoworks.app.critterkeep" gives ".critterkeep". An id without a dot
    // leaves the postfix as it was.
    bundle_id_postfix = bundle_id.substr(dot);
    WimoLogger::Log("Bundle ID postfix: " + bundle_id_postfix);
  }
  config_urls = {GetConfigUrlWithParameters(CONFIG_URL_1()),
                 GetConfigUrlWithParameters(CONFIG_URL_2())};
  url_index = 0;
  LoadConfig();
  load_config_start_time = engine::Time::realtimeSinceStartupAsDouble();
}

int AppConfig::GetCurrentAppAcount(const std::string& bundle_id) {
  // This one id is matched whole before the prefixes are tried, so that no prefix can claim it for
  // another account. Ids that match nothing fall to ACCOUNT_WIMOWORKS at the end.
  if (bundle_id == "com.wimoworks.app.critterkeep") return ACCOUNT_VELMORA;
  if (bundle_id.starts_with(BUNDLE_ID_WIMOWORKS)) return ACCOUNT_WIMOWORKS;
  if (bundle_id.starts_with(BUNDLE_ID_DAPPLE_WICK)) return ACCOUNT_DAPPLE_WICK;
  if (bundle_id.starts_with(BUNDLE_ID_HARBOLT)) return ACCOUNT_HARBOLT;
  if (bundle_id.starts_with(BUNDLE_ID_VELMORA)) return ACCOUNT_VELMORA;
  return ACCOUNT_WIMOWORKS;
}

std::string AppConfig::GetConfigUrlWithParameters(const std::string& _configUrl) {
  using engine::WebRequest;
  // Nothing is put between the base address and the bundle id, so the base has to end in whatever
  // separator it needs.
  std::string url = _configUrl + SystemUtils::GetBundleID() + "." + platform_name + ".json";
  url += "?lang=" + WebRequest::EscapeURL(SystemUtils::GetSystemLanguageISOCode());
  url += "&cl=" + WebRequest::EscapeURL(SystemUtils::GetSystemLanguageBCPCode());
  // An id of "0" counts as not set and is left out of the address.
  if (production_app_id != "0")
    url += "&production_app_id=" + WebRequest::EscapeURL(production_app_id);
  return url;
}

void AppConfig::LoadConfig() {
  SetState(STATE_LOADING);
  // Restarted for each request, so the second address gets the full time-out however long the
  // first one took.
  load_time = 0;
  app_config_fail_counter = 0;
  std::string url = CurrentUrl();
  WimoLogger::Log("Loading config: " + url);
  config_loader = engine::WebRequest::Get(url);
  config_loader.Send();
}

void AppConfig::Update() {
  const float dt = TimeUtils::capped_unscaled_delta_time();
  if (state() == STATE_FAILED) {
    retry_timeout -= dt;
    // FailedToLoad has put the index back to 0, so a retry starts with the first address and can
    // run through the whole chain again.
    if (retry_timeout <= 0) LoadConfig();
    return;
  }
  if (state() != STATE_LOADING || !config_loader.valid()) return;
  load_time += dt;
  // Checked ahead of the time-out and the network, so a reply that has already arrived is used
  // even if the limit passed or the connection dropped in the same frame.
  if (config_loader.isDone()) {
    if (config_loader.result() == engine::WebRequestResult::Success) {
      // Copied: a failure below starts the next request, which replaces the loader.
      const std::string text = config_loader.text();
      const std::string url = CurrentUrl();
      // InitData itself calls FailedToLoad when it refuses a downloaded text. Calling it here as
      // well would advance twice: a bad reply from address 0 would start address 1 and at once
      // move past it to the cache.
      if (InitData(text, true)) {
        WimoLogger::Log("Config loaded from: " + url);
        LogConfigInitData(url);
      }
      return;
    }
    const long code = config_loader.responseCode();
    // A response code of 0 means there is no HTTP status to show, so the loader's own error text
    // is logged.
    WimoLogger::LogWarning("AppConfig: Request failed: " +
                           (code != 0 ? "HTTP " + std::to_string(code) : config_loader.error()));
    FailedToLoad();
    return;
  }
  const bool timed_out = load_time >= CONFIG_LOAD_TIMEOUT;
  if (timed_out ||
      engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
    WimoLogger::LogWarning(timed_out ? "AppConfig: Request timed out"
                                     : "AppConfig: No network reachability");
    // Must come before FailedToLoad, which may put the next request into `config_loader`; aborting
    // afterwards would stop that new request.
    config_loader.Abort();
    FailedToLoad();
  }
}

namespace {

// The companion XML of a configuration whose records are read.
std::string ConfigXml(const AppConfigData& data) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><settings><production_app_id>";
  xml += data.info.production_app_id;
  xml += "</production_app_id></settings></data>";
  return xml;
}

// Caches a configuration text whose records are already read.
void WriteCache(const std::string& text, const AppConfigData& data) {
  FileWrapper::WriteFileAsync(DataFile(AppConfig::CONFIG_FILE_NAME_JSON), text);
  FileWrapper::WriteFileAsync(DataFile(AppConfig::CONFIG_FILE_NAME_XML), ConfigXml(data));
}

}  // namespace

void AppConfig::WriteConfigToFile(const std::string& data) {
  // The same first-character test as in InitData: even a space before the brace makes the text
  // refused.
  if (data.empty() || data[0] != '{') return;
  FileWrapper::WriteFileAsync(DataFile(CONFIG_FILE_NAME_JSON), data);
  FileWrapper::WriteFileAsync(DataFile(CONFIG_FILE_NAME_XML), GenerateAppConfigXML(data));
}

std::string AppConfig::GenerateAppConfigXML(const std::string& _json_data) {
  std::string error;
  std::optional<AppConfigData> data = AppConfigData::Parse(_json_data, &error);
  if (!data) {
    WimoLogger::LogError("AppConfig: Failed to generate AppConfig with error: " + error);
    return "";
  }
  return ConfigXml(*data);
}

bool AppConfig::InitData(const std::string& data, bool from_download) {
  // Refuses a nested call, such as one from an OnConfigInitialized handler, before it can replace
  // records that are still being announced. A refusal here does not move on to the next source.
  if (initializing_app_config_data_) return false;
  std::optional<AppConfigData> parsed;
  {
    // The guard lives only in this inner block because FailedToLoad, called below it, may call
    // InitData again for the cached or packaged text, which a set guard would refuse.
    InitGuard guard;
    if (!data.empty() && data[0] == '{') {
      std::string error;
      parsed = AppConfigData::Parse(data, &error);
      if (!parsed) {
        WimoLogger::LogError("AppConfig: Failed to initialize AppConfig with error: " + error);
      } else if (from_download && parsed->info.bundle_id.empty()) {
        // `{}`, an error object or `{"info":null}` sent with a 200: not a
        // configuration, so neither cached nor applied.
        WimoLogger::LogWarning(
            "AppConfig: The downloaded text has no info record with a bundle_id; ignored");
        parsed.reset();
      }
    } else if (!from_download) {
      WimoLogger::LogError(
          "AppConfig: Failed to initialize AppConfig with error: the text is not a JSON object");
    } else {
      WimoLogger::LogWarning("AppConfig: Refused a config that is not a JSON object: " +
                             ConfigPreview(data));
    }
    if (parsed) {
      // Cached only once it parsed, so a broken download never replaces a good
      // cache; the XML from the records just read rather than a second read.
      if (from_download) WriteCache(data, *parsed);
      // The moves empty `parsed`, so the cache, whose XML needs the production app id, has to be
      // written before them.
      info = std::move(parsed->info);
      ads = std::move(parsed->ads);
      settings = std::move(parsed->settings);
      ad_networks = std::move(parsed->ad_networks);
      production_app_id = info->production_app_id;

      // Needs the new settings and country, so it follows the moves; it precedes the handlers so
      // that they can already read the assigned test.
      ABTesting::AssignTest();
      if (privacy_settings_init) privacy_settings_init();
      OnConfigInitialized.InvokeCatching([](const std::string& message) {
        WimoLogger::LogError("AppConfig: An OnConfigInitialized handler failed: " + message);
      });
      WimoLogger::Log("Config loaded: " + info->bundle_id);
      WimoLogger::Log(std::string("App config rewarded_ads_enabled: ") +
                      BoolText(settings->rewarded_ads_enabled));
      WimoLogger::Log(std::string("App config interstitial_ads_enabled: ") +
                      BoolText(settings->interstitial_ads_enabled));
      // Announced last, when the records, the A/B test and the privacy set-up are done. The guard
      // is still set, so a state listener cannot start another InitData from here.
      SetState(STATE_LOADED);
      return true;
    }
  }
  // The guard is clear again: the next source may be applied.
  if (from_download) FailedToLoad();
  // For a cached or packaged text the caller picks the next source, which is why only downloads go
  // through FailedToLoad above.
  return false;
}

void AppConfig::FailedToLoad() {
  if (app_config_fail_counter > MAX_APP_CONFIG_LOAD_FAILS - 1) {
    SetState(STATE_FAILED);
    return;
  }
  ++app_config_fail_counter;
  WimoLogger::Log("Config failed to load");

  // With two addresses, the first failure takes the index from 0 to 1 and sends the second
  // request; the next takes it to 2, past the end, and the local files are tried.
  ++url_index;
  if (url_index < static_cast<int>(config_urls.size())) {
    LoadConfig();
    return;
  }

  const std::string cache = DataFile(CONFIG_FILE_NAME_JSON);
  if (std::optional<std::string> cached = engine::files::ReadFile(cache)) {
    // Noted before the call because InitData also returns false when it is merely busy; a cache
    // refused for that reason has not been found unreadable and must stay where it is.
    const bool busy = initializing_app_config_data_;
    if (InitData(*cached)) {
      WimoLogger::Log("Config loaded from: cached");
      LogConfigInitData("cached");
      return;
    }
    // InitData logged why; moved away so the next start does not fail on it again.
    if (!busy) KeepAside(cache);
  }

  // Tried when the cache file is absent as well as when it was refused.
  auto packaged = engine::Resources::Load<engine::TextAsset>(CONFIG_FILE_NAME_ANDROID);
  if (packaged && InitData(packaged->text())) {
    WimoLogger::Log("Config loaded from: embedded");
    // After the application: its listeners saw the packaged file's own country.
    info->country = "XX";
    LogConfigInitData("embedded");
    using_embedded_config_ = true;
    return;
  }

  SetState(STATE_FAILED);
  // Prepares the retry: Update counts this time down while the state is failed, then requests the
  // first address again.
  url_index = 0;
  retry_timeout = RETRY_TIMEOUT;
}

void AppConfig::LogConfigInitData(const std::string& source) {
  // The start time is set in Init alone, so the figure covers failed addresses, time-outs and
  // waits between retries, not just the source that worked. The conversion drops fractions: 1.2346
  // seconds is reported as 1234.
  double seconds = engine::Time::realtimeSinceStartupAsDouble() - load_config_start_time;
  int load_ms = static_cast<int>(seconds * 1000.0);
  if (KitServices::track_config_loaded) KitServices::track_config_loaded(source, load_ms);
}

std::optional<double> AppConfig::SettingsUnscaledDeltaTimeCap() {
  if (!settings) return std::nullopt;
  return settings->unscaled_delta_time_cap;
}

void AppConfig::Reset() {
  // Listeners go first and the state is later assigned directly, so no handler hears of the reset.
  OnStateChanged.Clear();
  OnConfigInitialized.Clear();
  // A request still under way is stopped before its loader is replaced, and an empty loader is
  // never asked to abort.
  if (config_loader.valid()) config_loader.Abort();
  config_loader = {};
  info.reset();
  ads.clear();
  settings.reset();
  ad_networks.clear();
  platform_name.clear();
  production_app_id = GeneratorConstants::PRODUCTION_APP_ID;
  bundle_id_postfix = BUNDLE_ID_POSTFIX_FREE;
  load_time = 0;
  config_urls.clear();
  url_index = 0;
  retry_timeout = 0;
  app_config_fail_counter = 0;
  load_config_start_time = 0;
  internalState = STATE_LOADING;
  account_ = ACCOUNT_WIMOWORKS;
  using_embedded_config_ = false;
  initializing_app_config_data_ = false;
}

}  // namespace WimoWORKS
