#pragma once
// What is left of the old page and event reporting: the configuration gate
// that decides whether Firebase Analytics may collect. The other operations
// send nothing. Main thread.

#include <optional>
#include <string>

namespace WimoWORKS {

class GoogleAnalytics {
 public:
  // False without applied settings, with ga_disabled, with an empty
  // ga_disabled_countries, or when the configured country is in that ';' list
  // (letter case ignored); true otherwise.
  static bool CanSendEvent();

  // Kept for the scenes that report their page; sends nothing.
  static void TrackPageview(const std::string&) {}
  static void TrackEvent(const std::string& /*category*/, const std::string& /*action*/,
                         const std::string& /*label*/, int /*value*/) {}
  static void TrackGlobalSession() {}
  static std::optional<std::string> GenerateUserAgent() { return std::nullopt; }
};

}  // namespace WimoWORKS
