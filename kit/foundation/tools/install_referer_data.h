#pragma once
// The campaign that brought the install, read from the install referrer
// ("utm_campaign", "utm_medium", "utm_source") and kept in the saved data.
// Main thread.

#include <optional>
#include <string>

namespace WimoWORKS {

class InstallRefererData {
 public:
  static constexpr const char* NAME_KEY = "utm_campaign";
  static constexpr const char* MEDIUM_KEY = "utm_medium";
  static constexpr const char* SOURCE_KEY = "utm_source";
  static constexpr const char* SAVED_DATA_KEY = "install_referrer_json";

  InstallRefererData() = default;
  // Decodes and reads the referrer and stores the record; an absent referrer
  // leaves the fields absent and stores nothing. A piece without "=" reads as
  // a key with an empty value; a repeated key keeps its first value. Decoded
  // bytes that are not UTF-8 read as U+FFFD each, so any referrer gives a
  // record that is stored and reads back equal. Never throws.
  explicit InstallRefererData(const std::optional<std::string>& referrerData);

  // The stored record, when the saved data holds one that reads back.
  static bool TryGetFromSavedData(std::optional<InstallRefererData>* result);

  std::string ToJson() const;
  std::string ToString() const;

  std::optional<std::string> name;
  std::optional<std::string> medium;
  std::optional<std::string> source;
};

}  // namespace WimoWORKS
