/*
 * Answers from the applied configuration whether collection is allowed, refusing as soon as one
 * condition fails.
 */
#include "kit/analytics/google_analytics.h"

#include <cctype>

#include "kit/foundation/app_config/app_config.h"

namespace WimoWORKS {

namespace {

std::string Lower(std::string s) {
  // The unsigned char cast matters because tolower is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool GoogleAnalytics::CanSendEvent() {
  if (!AppConfig::settings) return false;
  const AppConfigSettings& settings = *AppConfig::settings;
  if (settings.ga_disabled) return false;
  // An empty list disables collection; it does not mean that no country is excluded.
  if (settings.ga_disabled_countries.empty()) return false;
  std::string countries = Lower(settings.ga_disabled_countries);
  std::string country = Lower(AppConfig::info ? AppConfig::info->country : "");
  size_t start = 0;
  // Compares whole entries, so "us" matches in "de;us" but "u" does not. Blanks are not trimmed,
  // and an absent country matches only an empty entry.
  for (;;) {
    size_t semi = countries.find(';', start);
    if (countries.compare(start, semi == std::string::npos ? std::string::npos : semi - start,
                          country) == 0)
      return false;
    if (semi == std::string::npos) return true;
    start = semi + 1;
  }
}

}  // namespace WimoWORKS
