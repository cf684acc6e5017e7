#pragma once
// A small writer of flat JSON objects, used for an event's parameter object
// and for the event object itself. Numbers are written as quoted decimals;
// string values (and keys) are escaped as JSON strings: '"', '\' and control
// characters; every other byte, UTF-8 included, is copied unchanged. Raw JSON
// text (AddJsonString) is copied as it is.
//
// One writer serves many texts: copy a result out before the next Reset.
// Not thread-safe.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/analytics/wimo_pulse/nullable_string.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_types.h"

namespace WimoWORKS::WimoPulse {

class StaticJsonBuilder {
 public:
  static constexpr size_t STRING_BUILDER_LENGTH = 256;

  // Empties the buffer (made with STRING_BUILDER_LENGTH on first use).
  void Reset();
  void AddObjectStart();
  void AddObjectEnd();
  // `,` unless first, then `"key":`; returns the buffer for the value.
  std::string& AddKey(std::string_view key);
  // Nothing for a null value.
  void AddKeyValuePair(std::string_view key, const NullableString& value);
  void AddKeyValuePair(std::string_view key, const std::optional<std::string>& value);
  void AddKeyValuePair(std::string_view key, const char* value);
  void AddKeyValuePair(std::string_view key, std::string_view value);
  void AddKeyValuePair(std::string_view key, int64_t value);
  void AddKeyValuePair(std::string_view key, int32_t value);
  // Nothing when absent.
  void AddKeyValuePair(std::string_view key, std::optional<int32_t> value);
  // Nothing for null text; otherwise the text unquoted, for nested objects.
  void AddJsonString(std::string_view key, const NullableString& json);
  // {"k":"v",...} of the entries in order, null values left out.
  const std::string& CreateFromDictionary(const EventParameters& dictionary);
  const std::string& GetJsonString() const { return stringBuilder; }

  // Appends `text` as the inside of a JSON string.
  static void AppendEscaped(std::string& out, std::string_view text);

 private:
  void AppendQuoted(std::string_view text);
  std::string stringBuilder;
  bool created = false;
  bool isFirst = true;
};

}  // namespace WimoWORKS::WimoPulse
