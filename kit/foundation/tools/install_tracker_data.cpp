/*
 * Makes tracker records from the running app's identity and the clock, or from JSON, and writes
 * them out as JSON. A new record's source joins four parts with DELIMITER, and SourcePart and
 * SourceNumber take such a text apart again by position. Both JSON readers go through FromObject,
 * which accepts absent members but fails the record on one of the wrong type. FromJson hands that
 * failure to its caller, while ListFromJson logs it and goes on with the next record.
 */
#include "kit/foundation/tools/install_tracker_data.h"

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/system_utils.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {

using Json = nlohmann::json;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// True also covers a missing or null member, with *out left as it was, so the caller's initial
// value acts as the default.
bool ReadString(const Json& j, const char* name, std::string* out, std::string* error) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return true;
  if (!it->is_string()) {
    SetError(error, std::string("member \"") + name + "\" is not a string");
    return false;
  }
  *out = it->get<std::string>();
  return true;
}

std::optional<InstallTrackerData> FromObject(const Json& j, std::string* error) {
  if (!j.is_object()) {
    SetError(error, "a record is not a JSON object");
    return std::nullopt;
  }
  std::string source, referrer, keyword, target;
  int64_t timestamp = 0;
  // The chain stops at the first bad member, so the error names that one.
  if (!ReadString(j, "source", &source, error) || !ReadString(j, "referrer", &referrer, error) ||
      !ReadString(j, "keyword", &keyword, error) || !ReadString(j, "target", &target, error))
    return std::nullopt;
  auto it = j.find("timestamp");
  if (it != j.end() && !it->is_null()) {
    // The JSON library holds non-negative integers as unsigned, so one above INT64_MAX would pass
    // the integer test alone and turn negative when converted: 9223372036854775807 is kept,
    // 9223372036854775808 refused. A number with a fraction part, even 1.0, is refused too.
    if (it->is_number_integer() &&
        (!it->is_number_unsigned() || it->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))) {
      timestamp = it->get<int64_t>();
    } else {
      SetError(error, "member \"timestamp\" is not a 64-bit integer");
      return std::nullopt;
    }
  }
  return InstallTrackerData::FromFields(std::move(source), std::move(referrer), std::move(keyword),
                                        std::move(target), timestamp);
}

}  // namespace

// Absent texts become empty ones, and the time is cut to whole seconds: 1999 ms gives 1.
InstallTrackerData::InstallTrackerData(const std::optional<std::string>& keyword,
                                       const std::optional<std::string>& target,
                                       const std::optional<std::string>& referrer)
    : referrer(referrer.value_or("")),
      keyword(keyword.value_or("")),
      target(target.value_or("")),
      timestamp(engine::Time::UtcMilliseconds() / 1000) {
  // With version "1.2.3", test 4 and variant 5, the parts after the bundle id are 1002003, 4 and
  // 5.
  source = SystemUtils::GetBundleID() + DELIMITER +
           std::to_string(SystemUtils::ConvertVersionStringToCode(engine::Application::version())) +
           DELIMITER + std::to_string(ABTesting::test_id) + DELIMITER +
           std::to_string(ABTesting::variant_id);
}

// Takes source and timestamp as given, so a record read back keeps the identity and time it was
// made with.
InstallTrackerData InstallTrackerData::FromFields(std::string source, std::string referrer,
                                                  std::string keyword, std::string target,
                                                  int64_t timestamp) {
  InstallTrackerData d;
  d.source = std::move(source);
  d.referrer = std::move(referrer);
  d.keyword = std::move(keyword);
  d.target = std::move(target);
  d.timestamp = timestamp;
  return d;
}

// Counts parts from 0. An index past the last part, or a negative one, gives an empty text.
std::string InstallTrackerData::SourcePart(int index) const {
  size_t start = 0;
  for (int i = 0;; ++i) {
    size_t end = source.find(DELIMITER, start);
    // Tested before the end of the text is, since the last part has no delimiter behind it.
    if (i == index) return source.substr(start, end == std::string::npos ? end : end - start);
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

// Reads a part as a decimal 32-bit number with blanks around it ignored: " 42 " gives 42, while
// "3000000000" is out of range and gives 0. A caller cannot tell such a 0 from a real one.
int32_t InstallTrackerData::SourceNumber(int index) const {
  std::string part = SourcePart(index);
  size_t b = 0, e = part.size();
  while (b < e && std::isspace(static_cast<unsigned char>(part[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(part[e - 1]))) --e;
  if (b < e && part[b] == '+') ++b;  // from_chars takes '-' but not '+'
  if (b >= e || part[b] == '+') return 0;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(part.data() + b, part.data() + e, value);
  // from_chars succeeds on leading digits alone, so without the pointer test "12x" would read as
  // 12.
  if (ec != std::errc() || ptr != part.data() + e) return 0;
  return value;
}

std::string InstallTrackerData::ToJson() const {
  // ordered_json keeps the members in the order written here; plain json would sort them by name.
  nlohmann::ordered_json j;
  j["source"] = source;
  j["referrer"] = referrer;
  j["keyword"] = keyword;
  j["target"] = target;
  j["timestamp"] = timestamp;
  // Bytes that are not valid UTF-8 are replaced; the default handler would throw on them.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<InstallTrackerData> InstallTrackerData::FromJson(const std::string& json,
                                                               std::string* error) {
  // With exceptions off, bad text, an empty one included, comes back as a discarded value.
  Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded()) {
    SetError(error, "the record is not valid JSON");
    return std::nullopt;
  }
  return FromObject(j, error);
}

std::optional<std::vector<InstallTrackerData>> InstallTrackerData::ListFromJson(
    const std::string& json, std::string* error) {
  Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    SetError(error, "the tracker list is not a JSON array");
    return std::nullopt;
  }
  std::vector<InstallTrackerData> out;
  // A skipped record leaves `error` untouched, so the list can come back shorter, or empty, and
  // still count as a success.
  for (size_t i = 0; i < j.size(); ++i) {
    std::string why;
    if (auto record = FromObject(j[i], &why)) {
      out.push_back(std::move(*record));
    } else {
      Logging::WimoLogger::LogError("InstallTrackerData: skipped tracker record " +
                                    std::to_string(i) + ": " + why);
    }
  }
  return out;
}

}  // namespace WimoWORKS
