#pragma once
// The base addresses of the publisher's servers, in one settings record.
//
// Every address the kit sends requests to starts with one of these. The
// built-in defaults are the production hosts; the executable's command line
// and tests replace them (for example with a server on 127.0.0.1). Reads and
// writes may happen on any thread.

#include <string>
#include <string_view>

#include "engine/core/static_reset.h"

namespace engine {

struct PublisherHostSettings {
  // Configuration servers, each ending in "/": the request's file name follows.
  std::string config_primary;
  std::string config_fallback;
  // The web API (error events under "/v3/insert/temp_event"); no trailing "/".
  std::string web_api;
  // The analytics configuration service; the kit adds "/api/v1/config".
  std::string analytics_config;
  // The saved-data manager; the kit adds "/saved_data_manager/...".
  std::string saved_data_manager;

  bool operator==(const PublisherHostSettings&) const = default;
};

class PublisherHosts {
 public:
  static PublisherHostSettings Defaults();
  static PublisherHostSettings Get();
  static void Set(const PublisherHostSettings& settings);
  static void Reset() { Set(Defaults()); }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  // Points every host at one server, as the local publisher backend lays
  // them out: base + "/app_config/", base + "/app_config_fallback/", and base
  // itself for the other three. `base` has no trailing "/".
  static PublisherHostSettings Local(const std::string& base);

  // Command-line options: "--config-host", "--config-fallback-host",
  // "--web-api-host", "--analytics-host", "--saved-data-host" (one address
  // each) and "--local-backend" (a base for Local). IsOption says whether a
  // name is one of them; ApplyOption sets it, or gives false and a reason for
  // an address that is not an http or https URL.
  static bool IsOption(std::string_view name);
  static bool ApplyOption(std::string_view name, const std::string& value, std::string* error);
  static const char* OptionsHelp();
};

}  // namespace engine
