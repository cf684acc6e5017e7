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
#include <cstring>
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
  // `,` unless first, then `"key":`.
  void AddKey(std::string_view key);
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
  std::string_view CreateFromDictionary(const EventParameters& dictionary);
  // The text written since the last Reset.
  std::string_view GetJsonString() const { return std::string_view(stringBuilder.data(), length); }

  // Appends `text` as the inside of a JSON string.
  static void AppendEscaped(std::string& out, std::string_view text);

 private:
  // The buffer is kept at its full size; `length` is the text's end.
  void Put(char c) {
    if (length == stringBuilder.size()) Grow(1);
    stringBuilder[length++] = c;
  }
  void Put(const char* p, size_t n) {
    if (length + n > stringBuilder.size()) Grow(n);
    std::memcpy(stringBuilder.data() + length, p, n);
    length += n;
  }
  void Put(std::string_view v) { Put(v.data(), v.size()); }
  void PutEscaped(std::string_view text);
  void PutKey(std::string_view key, bool openValueQuote);
  void PutStringMember(std::string_view key, std::string_view value);
  void PutNumber(int64_t value);
  void Grow(size_t more);

  std::string stringBuilder;
  size_t length = 0;
  bool isFirst = true;
};

}  // namespace WimoWORKS::WimoPulse
