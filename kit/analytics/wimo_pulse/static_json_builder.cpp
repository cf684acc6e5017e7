#include "kit/analytics/wimo_pulse/static_json_builder.h"

#include <charconv>

namespace WimoWORKS::WimoPulse {

namespace {
inline bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }
}  // namespace

void StaticJsonBuilder::AppendEscaped(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!NeedsEscape(c)) continue;
    out.append(text.data() + start, i - start);
    start = i + 1;
    switch (c) {
      case '"':
        out.append("\\\"", 2);
        break;
      case '\\':
        out.append("\\\\", 2);
        break;
      case '\n':
        out.append("\\n", 2);
        break;
      case '\r':
        out.append("\\r", 2);
        break;
      case '\t':
        out.append("\\t", 2);
        break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(u, 6);
      }
    }
  }
  out.append(text.data() + start, text.size() - start);
}

void StaticJsonBuilder::Reset() {
  if (!created) {
    stringBuilder.reserve(STRING_BUILDER_LENGTH);
    created = true;
  }
  stringBuilder.clear();
  isFirst = true;
}

void StaticJsonBuilder::AddObjectStart() {
  stringBuilder.push_back('{');
  isFirst = true;
}

void StaticJsonBuilder::AddObjectEnd() {
  stringBuilder.push_back('}');
  isFirst = false;
}

std::string& StaticJsonBuilder::AddKey(std::string_view key) {
  if (!isFirst) stringBuilder.push_back(',');
  isFirst = false;
  stringBuilder.push_back('"');
  AppendEscaped(stringBuilder, key);
  stringBuilder.append("\":", 2);
  return stringBuilder;
}

void StaticJsonBuilder::AppendQuoted(std::string_view text) {
  stringBuilder.push_back('"');
  AppendEscaped(stringBuilder, text);
  stringBuilder.push_back('"');
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, const NullableString& value) {
  if (value.IsNull()) return;
  AddKey(key);
  AppendQuoted(value.Value());
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key,
                                        const std::optional<std::string>& value) {
  if (!value) return;
  AddKey(key);
  AppendQuoted(*value);
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, const char* value) {
  if (!value) return;
  AddKey(key);
  AppendQuoted(value);
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, std::string_view value) {
  AddKey(key);
  AppendQuoted(value);
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, int64_t value) {
  AddKey(key);
  char digits[24];
  auto r = std::to_chars(digits, digits + sizeof digits, value);
  stringBuilder.push_back('"');
  stringBuilder.append(digits, static_cast<size_t>(r.ptr - digits));
  stringBuilder.push_back('"');
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, int32_t value) {
  AddKeyValuePair(key, static_cast<int64_t>(value));
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, std::optional<int32_t> value) {
  if (value) AddKeyValuePair(key, static_cast<int64_t>(*value));
}

void StaticJsonBuilder::AddJsonString(std::string_view key, const NullableString& json) {
  if (json.IsNull()) return;
  AddKey(key);
  stringBuilder.append(json.Value());
}

const std::string& StaticJsonBuilder::CreateFromDictionary(const EventParameters& dictionary) {
  Reset();
  AddObjectStart();
  for (const auto& [k, v] : dictionary) AddKeyValuePair(k, v);
  AddObjectEnd();
  return stringBuilder;
}

}  // namespace WimoWORKS::WimoPulse
