/*
 * Converts between the forms in which the app meets bundle ids, version numbers, dates, system
 * languages and optional numbers. Most functions depend only on their arguments and the engine's
 * application values, and answer bad input with a fallback instead of an error. Date parsing tries
 * one culture after another and passes the result through GetValidatedDate, which rejects or
 * corrects dates too far ahead. Two static values are shared between calls: the culture that last
 * matched in the full search, and the source of the device language code. Reset drops both.
 */
#include "kit/foundation/system_utils.h"

#include <charconv>
#include <chrono>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "kit/foundation/generator_constants.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {

using Logging::WimoLogger;

// A row's position in the table is the language's numeric value, so rows must not be reordered.
struct Language {
  const char* name;
  const char* code;
};

// The engine's system languages in value order, with their ISO codes.
constexpr Language kLanguages[] = {
    {"Afrikaans", "af"},
    {"Arabic", "ar"},
    {"Basque", "eu"},
    {"Belarusian", "be"},
    {"Bulgarian", "bg"},
    {"Catalan", "ca"},
    {"Chinese", "zh"},
    {"Czech", "cs"},
    {"Danish", "da"},
    {"Dutch", "nl"},
    {"English", "en"},
    {"Estonian", "et"},
    {"Faroese", "fo"},
    {"Finnish", "fi"},
    {"French", "fr"},
    {"German", "de"},
    {"Greek", "el"},
    {"Hebrew", "he"},
    {"Hungarian", "hu"},
    {"Icelandic", "is"},
    {"Indonesian", "id"},
    {"Italian", "it"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Latvian", "lv"},
    {"Lithuanian", "lt"},
    {"Norwegian", "no"},
    {"Polish", "pl"},
    {"Portuguese", "pt"},
    {"Romanian", "ro"},
    {"Russian", "ru"},
    {"SerboCroatian", "sr"},
    {"Slovak", "sk"},
    {"Slovenian", "sl"},
    {"Spanish", "es"},
    {"Swedish", "sv"},
    {"Thai", "th"},
    {"Turkish", "tr"},
    {"Ukrainian", "uk"},
    {"Vietnamese", "vi"},
    {"ChineseSimplified", "en"},
    {"ChineseTraditional", "en"},
    {"Hindi", "en"},
    {"Unknown", "en"},
};
// Index of the table's last row. SystemLanguageValue searches up to and including it, so it has to
// move when rows are added.
constexpr int kUnknownLanguage = 43;

// Gives at least one part, even for an empty text, which lets callers read parts[0] unchecked.
// Neighbouring separators give empty parts.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// Succeeds only when the whole text is a number that fits an int. "12a" fails, yet leaves 12 in
// *out, so use the result only on success.
bool ParseInt(const std::string& s, int* out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool TryDate(const CultureInfo& c, const std::string& text, DateTime* out) {
  std::string error;
  if (c.TryParseDateTime(text, out, &error)) return true;
  WimoLogger::Log("DateTime parse failed with error: " + error);
  return false;
}

}  // namespace

std::string SystemUtils::GetBundleID(const std::optional<std::string>& bundle_id) {
  if (engine::Application::platform() == "WindowsPlayer") return "fake.windows.bundleid";
  std::string id = bundle_id ? *bundle_id : engine::Application::identifier();
  // Removes one leading prefix: "air.com.example.app" becomes "com.example.app".
  if (id.starts_with("air.")) id.erase(0, 4);
  return id;
}

bool SystemUtils::IsBundleIdValid() {
  // Both sides go through GetBundleID, so an "air." prefix on either one makes no difference to
  // the comparison.
  return GetBundleID(engine::Application::identifier()) ==
         GetBundleID(std::string(GeneratorConstants::BUNDLE_ID));
}

int SystemUtils::ConvertVersionStringToCode(const std::string& version) {
  std::vector<std::string> parts = Split(version, '.');
  int first = 0;
  // A leading number above 1000000 is taken to be a finished code and returned unchanged.
  if (ParseInt(parts[0], &first) && first > 1000000) return first;
  if (parts.size() != 3) return 0;
  // Padding gives the second and third part three digits each: "1.2.3" becomes "1002003", so codes
  // compare in version order. Text that is not a number, or overflows an int, gives 0.
  for (size_t i = 1; i < 3; ++i)
    if (parts[i].size() < 3) parts[i].insert(0, 3 - parts[i].size(), '0');
  int code = 0;
  return ParseInt(parts[0] + parts[1] + parts[2], &code) ? code : 0;
}

// Splits the code back into its parts, 1002003 giving "1_2_3". The underscores mean
// ConvertVersionStringToCode does not read this form back; it returns 0 for it.
std::string SystemUtils::ConvertVersionCodeToString(int code) {
  return std::to_string(code / 1000000) + "_" + std::to_string((code / 1000) % 1000) + "_" +
         std::to_string(code % 1000);
}

DateTime SystemUtils::DateTimeParse(const std::string& _date_string, DateTime _default_date_time) {
  DateTime parsed;
  if (TryDate(CultureInfo::CurrentCulture(), _date_string, &parsed))
    return GetValidatedDate(parsed, _default_date_time);
  // The culture that matched in an earlier search goes before the full list, which spares a failed
  // attempt and a log line for each culture ahead of it.
  if (current_culture && TryDate(*current_culture, _date_string, &parsed))
    return GetValidatedDate(parsed, _default_date_time);
  for (const CultureInfo& c : CultureInfo::GetCultures()) {
    if (TryDate(c, _date_string, &parsed)) {
      // Keeps the address of the list's element, so that element must outlive this call.
      current_culture = &c;
      return GetValidatedDate(parsed, _default_date_time);
    }
  }
  return _default_date_time;
}

DateTime SystemUtils::DateTimeParse(const std::string& _date_string) {
  return DateTimeParse(_date_string, engine::Time::LocalNow());
}

// Treats a date at or past the limit as one whose day and month were read the wrong way round.
// With a limit in mid-March 2024, 3 April 2024 is swapped to 4 March 2024 and returned.
DateTime SystemUtils::GetValidatedDate(DateTime _date_to_validate, DateTime _default_date_time) {
  using namespace std::chrono;
  const DateTime limit = engine::Time::LocalNow() + seconds(MAX_DATE_DIFF_SECONDS);
  if (_date_to_validate < limit) return _date_to_validate;
  auto day_point = floor<days>(_date_to_validate);
  year_month_day ymd{day_point};
  unsigned old_day = static_cast<unsigned>(ymd.day());
  unsigned old_month = static_cast<unsigned>(ymd.month());
  year_month_day swapped{ymd.year(), month{old_day}, day{old_month}};
  // A day above 12 cannot serve as a month, so such a date has no alternative.
  if (!swapped.ok()) {
    WimoLogger::Log(
        "GetValidatedDate failed to retrieve alternative date with error: Year, Month, and Day "
        "parameters describe an un-representable DateTime.");
    return _default_date_time;
  }
  // The time of day is carried over to the swapped date.
  DateTime alternative = sys_days(swapped) + (_date_to_validate - day_point);
  DateTime earlier = std::min(_date_to_validate, alternative);
  // The original date already failed the limit, so only the alternative can pass here.
  return earlier < limit ? earlier : _default_date_time;
}

std::string SystemUtils::GetSystemLanguageISOCode() {
  return GetLanguageISOCode(SystemLanguageValue(engine::Application::systemLanguage()));
}

std::string SystemUtils::GetSystemLanguageBCPCode() {
  return device_language_source ? device_language_source() : "";
}

std::string SystemUtils::GetLanguageISOCode(int system_language) {
  // Values from 40 on, such as Hindi at 42, give "en" without a look at the table, as do negative
  // ones.
  if (system_language < 0 || system_language > 39) return "en";
  return kLanguages[system_language].code;
}

int SystemUtils::SystemLanguageValue(const std::string& name) {
  for (int i = 0; i <= kUnknownLanguage; ++i)
    if (name == kLanguages[i].name) return i;
  return kUnknownLanguage;
}

// No value gives an empty text, which keeps it distinct from zero; ConvertDoubleNullableToDouble
// turns both into 0.
std::string SystemUtils::ConvertDoubleNullableToString(std::optional<double> value) {
  return value ? CultureInfo::CurrentCulture().FormatRoundTrip(*value) : "";
}

double SystemUtils::ConvertDoubleNullableToDouble(std::optional<double> value) {
  return value.value_or(0.0);
}

std::string SystemUtils::ConvertIntegerNullableToString(std::optional<int> value) {
  return value ? std::to_string(*value) : "";
}

int SystemUtils::ConvertIntegerNullableToInteger(std::optional<int> value) {
  return value.value_or(0);
}

void SystemUtils::Reset() {
  current_culture = nullptr;
  device_language_source = nullptr;
}

}  // namespace WimoWORKS
