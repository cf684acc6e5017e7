/*
 * Holds the addresses of the publisher's servers for the whole process and lets command-line
 * options change them. One mutex guards the settings; Get and Set copy them whole, so a caller
 * never sees half a change, but a copy taken earlier does not follow later ones. The configuration
 * addresses are kept with a slash at the end and the others without, in the defaults and through
 * the options alike.
 */
#include "engine/net/publisher_hosts.h"

#include <mutex>

namespace engine {

namespace {
std::mutex g_mu;
PublisherHostSettings g_settings = PublisherHosts::Defaults();

bool IsHttpUrl(const std::string& v) {
  return (v.starts_with("http://") && v.size() > 7) || (v.starts_with("https://") && v.size() > 8);
}

std::string WithSlash(std::string v) {
  if (!v.ends_with("/")) v += "/";
  return v;
}

std::string WithoutSlash(std::string v) {
  while (v.ends_with("/")) v.pop_back();
  return v;
}
}  // namespace

PublisherHostSettings PublisherHosts::Defaults() {
  PublisherHostSettings s;
  s.config_primary = "https://config.wimoworks.com/app_config/";
  s.config_fallback = "https://config-backup.wimoworks.com/app_config/";
  s.web_api = "https://api.wimoworks.com";
  s.analytics_config = "https://pulse.wimoworks.com";
  // The saved-data manager runs on the web API's server.
  s.saved_data_manager = "https://api.wimoworks.com";
  return s;
}

PublisherHostSettings PublisherHosts::Get() {
  std::lock_guard<std::mutex> l(g_mu);
  return g_settings;
}

// Stores the settings as given, without the address check or slash handling that ApplyOption does.
void PublisherHosts::Set(const PublisherHostSettings& settings) {
  std::lock_guard<std::mutex> l(g_mu);
  g_settings = settings;
}

PublisherHostSettings PublisherHosts::Local(const std::string& base) {
  std::string b = WithoutSlash(base);
  PublisherHostSettings s;
  s.config_primary = b + "/app_config/";
  s.config_fallback = b + "/app_config_fallback/";
  s.web_api = b;
  s.analytics_config = b;
  s.saved_data_manager = b;
  return s;
}

// ApplyOption relies on this list: a name added here without a branch of its own there would fall
// into the last else and replace every host.
bool PublisherHosts::IsOption(std::string_view name) {
  return name == "--config-host" || name == "--config-fallback-host" || name == "--web-api-host" ||
         name == "--analytics-host" || name == "--saved-data-host" || name == "--local-backend";
}

// Checks name and value before taking the lock, so a refused option changes nothing. The error
// text is optional and is left alone on success.
bool PublisherHosts::ApplyOption(std::string_view name, const std::string& value,
                                 std::string* error) {
  if (!IsOption(name)) {
    if (error) *error = "unknown option " + std::string(name);
    return false;
  }
  if (!IsHttpUrl(value)) {
    if (error)
      *error = std::string(name) + " takes an http:// or https:// address, not \"" + value + "\"";
    return false;
  }
  std::lock_guard<std::mutex> l(g_mu);
  if (name == "--config-host")
    g_settings.config_primary = WithSlash(value);
  else if (name == "--config-fallback-host")
    g_settings.config_fallback = WithSlash(value);
  else if (name == "--web-api-host")
    g_settings.web_api = WithoutSlash(value);
  else if (name == "--analytics-host")
    g_settings.analytics_config = WithoutSlash(value);
  else if (name == "--saved-data-host")
    g_settings.saved_data_manager = WithoutSlash(value);
  else
    g_settings = Local(value);
  return true;
}

const char* PublisherHosts::OptionsHelp() {
  return "  --config-host URL           primary configuration server (ends in /)\n"
         "  --config-fallback-host URL  fallback configuration server\n"
         "  --web-api-host URL          publisher web API\n"
         "  --analytics-host URL        analytics configuration service\n"
         "  --saved-data-host URL       saved-data manager server\n"
         "  --local-backend URL         every host on one local publisher backend\n";
}

}  // namespace engine
