/*
 * Writes JSON members straight into one reusable buffer. Each member goes through PutKey, which
 * places the comma according to `isFirst`, and then through PutEscaped, PutNumber or a raw copy
 * for the value. Callers start with Reset, open an object, add members and close it; the writer
 * does not check that order. The buffer's size is its capacity and `length` marks the end of the
 * text, so a warm writer overwrites old bytes instead of allocating.
 */
#include "kit/analytics/wimo_pulse/static_json_builder.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace WimoWORKS::WimoPulse {

namespace {

// The bytes a JSON string cannot hold as they are.
constexpr std::array<bool, 256> MakeEscapeTable() {
  std::array<bool, 256> t{};
  // Bytes from 0x80 up stay false, which lets UTF-8 sequences through untouched.
  for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = true;
  t['"'] = true;
  t['\\'] = true;
  return t;
}
constexpr std::array<bool, 256> kEscape = MakeEscapeTable();

// The escape of one byte that needs one; returns its length.
size_t EscapeOf(unsigned char c, char out[6]) {
  switch (c) {
    case '"':
      out[0] = '\\', out[1] = '"';
      return 2;
    case '\\':
      out[0] = '\\', out[1] = '\\';
      return 2;
    case '\n':
      out[0] = '\\', out[1] = 'n';
      return 2;
    case '\r':
      out[0] = '\\', out[1] = 'r';
      return 2;
    case '\t':
      out[0] = '\\', out[1] = 't';
      return 2;
    default: {
      static constexpr char kHex[] = "0123456789abcdef";
      out[0] = '\\', out[1] = 'u', out[2] = '0', out[3] = '0';
      out[4] = kHex[c >> 4], out[5] = kHex[c & 0xF];
      return 6;
    }
  }
}

}  // namespace

void StaticJsonBuilder::AppendEscaped(std::string& out, std::string_view text) {
  // `start` is the first byte not yet copied. Plain runs are appended whole and only the bytes
  // between them are replaced; the append after the loop adds the last run.
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!kEscape[c]) continue;
    out.append(text.data() + start, i - start);
    char esc[6];
    out.append(esc, EscapeOf(c, esc));
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

void StaticJsonBuilder::Grow(size_t more) {
  // At least doubles, so repeated small writes seldom reallocate. From size 256 with 250 used, 20
  // more bytes give 512, while 600 more give 850. The resize may move the buffer, which ends any
  // view from GetJsonString.
  size_t want = std::max(stringBuilder.size() * 2, length + more);
  stringBuilder.resize(std::max(want, STRING_BUILDER_LENGTH));
}

// The same run-by-run scheme as AppendEscaped, but writing to the shared buffer.
void StaticJsonBuilder::PutEscaped(std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!kEscape[c]) continue;
    Put(text.data() + start, i - start);
    char esc[6];
    Put(esc, EscapeOf(c, esc));
    start = i + 1;
  }
  Put(text.data() + start, text.size() - start);
}

void StaticJsonBuilder::PutNumber(int64_t value) {
  // The longest int64 takes 20 characters with its sign, and the two quotes make 22. The end
  // passed to to_chars keeps one byte back for the closing quote.
  char digits[24];
  digits[0] = '"';
  auto r = std::to_chars(digits + 1, digits + sizeof digits - 1, value);
  *r.ptr++ = '"';
  Put(digits, static_cast<size_t>(r.ptr - digits));
}

void StaticJsonBuilder::Reset() {
  // Only the first use allocates; later calls keep the grown buffer and just move the end back to
  // 0.
  if (stringBuilder.empty()) stringBuilder.resize(STRING_BUILDER_LENGTH);
  length = 0;
  isFirst = true;
}

void StaticJsonBuilder::AddObjectStart() {
  Put('{');
  isFirst = true;
}

void StaticJsonBuilder::AddObjectEnd() {
  Put('}');
  // The closed object may itself be a member's value, so a key that follows it needs a comma.
  isFirst = false;
}

void StaticJsonBuilder::AddKey(std::string_view key) {
  PutKey(key, false);
}

void StaticJsonBuilder::PutKey(std::string_view key, bool openValueQuote) {
  // Short plain keys (all of the record's) go out in one piece.
  char piece[48];
  size_t n = 0;
  // The limit keeps `piece` in bounds: 40 key bytes plus a comma, three quotes and a colon make 45
  // of its 48.
  if (key.size() <= 40) {
    if (!isFirst) piece[n++] = ',';
    piece[n++] = '"';
    bool plain = true;
    for (char c : key) {
      if (kEscape[static_cast<unsigned char>(c)]) {
        // Nothing has reached the buffer and `isFirst` is unchanged, so the half-filled piece is
        // simply dropped and the path below writes the key from its start.
        plain = false;
        break;
      }
      piece[n++] = c;
    }
    if (plain) {
      piece[n++] = '"';
      piece[n++] = ':';
      if (openValueQuote) piece[n++] = '"';
      isFirst = false;
      Put(piece, n);
      return;
    }
  }
  if (!isFirst) Put(',');
  isFirst = false;
  Put('"');
  PutEscaped(key);
  Put("\":", 2);
  if (openValueQuote) Put('"');
}

void StaticJsonBuilder::PutStringMember(std::string_view key, std::string_view value) {
  // Opens the value's quote together with the key, so only the closing one is left to add.
  PutKey(key, true);
  PutEscaped(value);
  Put('"');
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, const NullableString& value) {
  // Null leaves the whole member out, while an empty string is still written as "".
  if (value.IsNull()) return;
  PutStringMember(key, value.Value());
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key,
                                        const std::optional<std::string>& value) {
  if (!value) return;
  PutStringMember(key, *value);
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, const char* value) {
  // Must come before the conversion to string_view, which reads the pointer to find its length.
  if (!value) return;
  PutStringMember(key, value);
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, std::string_view value) {
  PutStringMember(key, value);
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, int64_t value) {
  AddKey(key);
  PutNumber(value);
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, int32_t value) {
  // The cast selects the int64_t overload; without it this function would call itself.
  AddKeyValuePair(key, static_cast<int64_t>(value));
}

void StaticJsonBuilder::AddKeyValuePair(std::string_view key, std::optional<int32_t> value) {
  if (value) AddKeyValuePair(key, static_cast<int64_t>(*value));
}

void StaticJsonBuilder::AddJsonString(std::string_view key, const NullableString& json) {
  if (json.IsNull()) return;
  AddKey(key);
  // Copied without quotes or checks, so the caller must supply complete JSON.
  Put(json.Value());
}

std::string_view StaticJsonBuilder::CreateFromDictionary(const EventParameters& dictionary) {
  Reset();
  AddObjectStart();
  for (const auto& [k, v] : dictionary) AddKeyValuePair(k, v);
  AddObjectEnd();
  // The view points into this writer's buffer. Entries a=1 and b=null give {"a":"1"}, and an empty
  // dictionary gives {}.
  return GetJsonString();
}

}  // namespace WimoWORKS::WimoPulse
