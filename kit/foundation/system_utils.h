#pragma once
// Bundle id, version codes, tolerant date parsing and the device language.
// Parsing never throws: failures are logged and the default returned.
// Main thread.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/static_reset.h"
#include "kit/foundation/culture_info.h"

namespace WimoWORKS {

class SystemUtils {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static constexpr long long MAX_DATE_DIFF_SECONDS = 604800;  // seven days
  // The culture that last parsed a date; null at start.
  static inline const CultureInfo* current_culture = nullptr;

  // `bundle_id` (the platform's identifier when absent) without a leading
  // "air."; always "fake.windows.bundleid" on the Windows player.
  static std::string GetBundleID(const std::optional<std::string>& bundle_id = std::nullopt);
  // The running app's bundle id equals the one the kit was built for.
  static bool IsBundleIdValid();

  // "x.y.z" gives x*1000000 + y*1000 + z; a text that already is a code is
  // returned as is; anything else gives 0.
  static int ConvertVersionStringToCode(const std::string& version);
  // 1002003 gives "1_2_3".
  static std::string ConvertVersionCodeToString(int code);

  static DateTime DateTimeParse(const std::string& _date_string, DateTime _default_date_time);
  // With the current local time as the default.
  static DateTime DateTimeParse(const std::string& _date_string);
  // Repairs a date whose day and month were swapped by a culture mismatch;
  // a date a week or more ahead of now that cannot be repaired gives the default.
  static DateTime GetValidatedDate(DateTime _date_to_validate, DateTime _default_date_time);

  // Two-letter code of the device language (the engine's language name).
  static std::string GetSystemLanguageISOCode();
  // The device's language tag as the native tools library reports it ("" while
  // no library answers).
  static std::string GetSystemLanguageBCPCode();
  // Where that tag comes from; set by the native tools when they are wired.
  static inline std::function<std::string()> device_language_source;
  // Two-letter code for the engine's system-language value; above 39 gives "en".
  static std::string GetLanguageISOCode(int system_language);
  // The engine's system-language value for a language name (43, unknown, when
  // the name is not one of the engine's).
  static int SystemLanguageValue(const std::string& name);

  static std::string ConvertDoubleNullableToString(std::optional<double> value);
  static double ConvertDoubleNullableToDouble(std::optional<double> value);
  static std::string ConvertIntegerNullableToString(std::optional<int> value);
  static int ConvertIntegerNullableToInteger(std::optional<int> value);
};

}  // namespace WimoWORKS
