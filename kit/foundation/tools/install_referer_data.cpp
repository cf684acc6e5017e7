/*
 * Splits an install referrer into key and value pairs, keeps three of them as fields and stores
 * these as JSON under one saved-data key, from which TryGetFromSavedData reads them back.
 * Constructing from a present referrer is therefore also a write; the reader starts from the
 * default constructor, which stores nothing.
 */
#include "kit/foundation/tools/install_referer_data.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/utf8.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX becomes its byte; '+' and malformed escapes stay as written.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, 'A', while the '%' ending
    // "50%" is copied.
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A null or non-string member reads as absent. The contains test comes first because operator[] on
// a const object must not be given a missing key.
std::optional<std::string> Field(const nlohmann::json& j, const char* key) {
  if (j.contains(key) && j[key].is_string()) return j[key].get<std::string>();
  return std::nullopt;
}

}  // namespace

InstallRefererData::InstallRefererData(const std::optional<std::string>& referrerData) {
  if (!referrerData) return;
  // Decoding comes before splitting, so escaped separators count too:
  // "utm_source%3Da%26utm_medium%3Db" reads as two pairs.
  std::string text = Utf8::Valid(Unescape(*referrerData));
  std::map<std::string, std::string> pairs;
  size_t start = 0;
  for (;;) {
    size_t amp = text.find('&', start);
    // Without a further '&' the length is npos minus start, which still reaches the end of the
    // text.
    std::string piece = text.substr(start, amp - start);
    size_t eq = piece.find('=');
    std::string key = piece.substr(0, eq);
    std::string value;
    if (eq != std::string::npos) {
      size_t next = piece.find('=', eq + 1);
      // The value stops at a second '=': "a=b=c" gives key "a" and value "b".
      value = piece.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
    }
    // emplace leaves an existing entry alone; assigning through operator[] would keep the last
    // value instead.
    pairs.emplace(key, value);
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  auto take = [&](const char* key) -> std::optional<std::string> {
    auto it = pairs.find(key);
    if (it == pairs.end()) return std::nullopt;
    return it->second;
  };
  name = take(NAME_KEY);
  medium = take(MEDIUM_KEY);
  source = take(SOURCE_KEY);
  // Runs even when none of the three keys was found; the record then holds three nulls.
  SavedData::SetJSON(SAVED_DATA_KEY, ToJson());
}

std::string InstallRefererData::ToJson() const {
  nlohmann::ordered_json j;
  j["name"] = name ? nlohmann::ordered_json(*name) : nlohmann::ordered_json(nullptr);
  j["medium"] = medium ? nlohmann::ordered_json(*medium) : nlohmann::ordered_json(nullptr);
  j["source"] = source ? nlohmann::ordered_json(*source) : nlohmann::ordered_json(nullptr);
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool InstallRefererData::TryGetFromSavedData(std::optional<InstallRefererData>* result) {
  *result = std::nullopt;
  if (!SavedData::HasKey(SAVED_DATA_KEY)) return false;
  nlohmann::json j = nlohmann::json::parse(SavedData::GetJSON(SAVED_DATA_KEY), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Logging::WimoLogger::LogError("InstallRefererData: stored record is not valid JSON");
    return false;
  }
  InstallRefererData d;
  d.name = Field(j, "name");
  d.medium = Field(j, "medium");
  d.source = Field(j, "source");
  *result = d;
  return true;
}

std::string InstallRefererData::ToString() const {
  return "Name: '" + name.value_or("") + "', medium: '" + medium.value_or("") + "', source: '" +
         source.value_or("") + "'";
}

}  // namespace WimoWORKS
