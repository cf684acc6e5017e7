#include "kit/foundation/saved_data/saved_data_parser_pairs.h"

#include <cstdint>
#include <cstring>

namespace WimoWORKS {

namespace {

// A strict JSON reader (RFC 8259) that streams the record straight into
// pairs and skips every other member. Its messages name the position and the
// fault, never the content.
class RecordReader {
 public:
  RecordReader(const std::string& text, SavedDataParserPairs& out)
      : p_(text.data()), begin_(text.data()), end_(text.data() + text.size()), out_(out) {}

  bool Read() {
    SkipSpace();
    if (p_ == end_) return Fail("unexpected end of input; expected '{'");
    if (*p_ != '{') return Shape("the file is not an object");
    if (!ReadTop()) return false;
    SkipSpace();
    if (p_ != end_) return Fail("unexpected character after the end of the record");
    return true;
  }

  std::string error;

 private:
  static constexpr int kMaxDepth = 512;

  bool ReadTop() {
    ++p_;  // '{'
    SkipSpace();
    if (Peek('}')) return ++p_, true;
    for (;;) {
      std::string key;
      if (!ReadKey(&key)) return false;
      if (key == "pairs") {
        if (!ReadPairs()) return false;
      } else if (!SkipValue(1)) {
        return false;
      }
      if (!NextMember('}')) return false;
      if (done_) return done_ = false, true;
    }
  }

  bool ReadPairs() {
    SkipSpace();
    if (Literal("null")) return true;
    if (p_ == end_) return Fail("unexpected end of input");
    if (*p_ != '[') {
      if (!SkipValue(1)) return false;
      return Shape("\"pairs\" is not a list");
    }
    ++p_;
    SkipSpace();
    if (Peek(']')) return ++p_, true;
    for (;;) {
      SkipSpace();
      if (p_ == end_) return Fail("unexpected end of input");
      if (*p_ != '{') return Shape(PairWhere() + " is not an object");
      if (!ReadPair()) return false;
      SkipSpace();
      if (p_ == end_) return Fail("unexpected end of input; expected ',' or ']'");
      if (*p_ == ']') return ++p_, true;
      if (*p_ != ',') return Fail("expected ',' or ']'");
      ++p_;
    }
  }

  bool ReadPair() {
    ++p_;  // '{'
    SavedDataParserPair pair;
    bool has_k = false, has_v = false;
    SkipSpace();
    if (!Peek('}')) {
      for (;;) {
        std::string key;
        if (!ReadKey(&key)) return false;
        SkipSpace();
        bool is_k = key == "k", is_v = key == "v";
        if (is_k || is_v) {
          if (p_ == end_) return Fail("unexpected end of input");
          if (*p_ != '"') {
            if (!SkipValue(2)) return false;
            return Shape(PairWhere() + " has a field that is not text");
          }
          if (!ReadString(is_k ? &pair.k : &pair.v)) return false;
          (is_k ? has_k : has_v) = true;
        } else if (!SkipValue(2)) {
          return false;
        }
        if (!NextMember('}')) return false;
        if (done_) break;
      }
      done_ = false;
    } else {
      ++p_;
    }
    if (!has_k) return Shape(PairWhere() + " has no key");
    if (!has_v) return Shape(PairWhere() + " has no value");
    out_.pairs.push_back(std::move(pair));
    return true;
  }

  // A member name and its colon.
  bool ReadKey(std::string* key) {
    SkipSpace();
    if (p_ == end_) return Fail("unexpected end of input; expected a member name");
    if (*p_ != '"') return Fail("expected a member name");
    if (!ReadString(key)) return false;
    SkipSpace();
    if (!Peek(':')) return Fail("expected ':'");
    ++p_;
    return true;
  }

  // After a member: ',' goes on, `close` ends (sets done_).
  bool NextMember(char close) {
    SkipSpace();
    if (p_ == end_)
      return Fail(std::string("unexpected end of input; expected ',' or '") + close + "'");
    if (*p_ == close) return ++p_, done_ = true, true;
    if (*p_ != ',') return Fail(std::string("expected ',' or '") + close + "'");
    ++p_;
    return true;
  }

  bool SkipValue(int depth) {
    if (depth > kMaxDepth) return Fail("nesting too deep");
    SkipSpace();
    if (p_ == end_) return Fail("unexpected end of input; expected a value");
    switch (*p_) {
      case '"':
        return ReadString(nullptr);
      case '{': {
        ++p_;
        SkipSpace();
        if (Peek('}')) return ++p_, true;
        for (;;) {
          std::string key;
          if (!ReadKey(&key) || !SkipValue(depth + 1) || !NextMember('}')) return false;
          if (done_) return done_ = false, true;
        }
      }
      case '[': {
        ++p_;
        SkipSpace();
        if (Peek(']')) return ++p_, true;
        for (;;) {
          if (!SkipValue(depth + 1)) return false;
          SkipSpace();
          if (p_ == end_) return Fail("unexpected end of input; expected ',' or ']'");
          if (*p_ == ']') return ++p_, true;
          if (*p_ != ',') return Fail("expected ',' or ']'");
          ++p_;
        }
      }
      case 't':
        return Literal("true") || Fail("invalid literal");
      case 'f':
        return Literal("false") || Fail("invalid literal");
      case 'n':
        return Literal("null") || Fail("invalid literal");
      default:
        return SkipNumber();
    }
  }

  bool SkipNumber() {
    const char* s = p_;
    auto digits = [&] {
      const char* d = p_;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ > d;
    };
    if (p_ < end_ && *p_ == '-') ++p_;
    if (p_ < end_ && *p_ == '0') {
      ++p_;
    } else if (!digits()) {
      p_ = s;
      return Fail("invalid value");
    }
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      if (!digits()) return Fail("invalid number; expected a digit after '.'");
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return Fail("invalid number; expected a digit in the exponent");
    }
    return true;
  }

  // A string at p_ (on its opening quote); into `out` unless null.
  bool ReadString(std::string* out) {
    ++p_;
    for (;;) {
      const char* run = p_;
      while (p_ < end_) {
        unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      if (out) out->append(run, p_);
      if (p_ == end_) return Fail("invalid string: missing closing quote");
      unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') return ++p_, true;
      if (c < 0x20) return Fail("invalid string: control character must be escaped");
      if (c >= 0x80) {
        size_t n = Utf8Length();
        if (n == 0) return Fail("invalid string: ill-formed UTF-8 byte");
        if (out) out->append(p_, n);
        p_ += n;
        continue;
      }
      // Escape sequence.
      if (end_ - p_ < 2) return Fail("invalid string: missing closing quote");
      char e = p_[1];
      p_ += 2;
      char simple = 0;
      switch (e) {
        case '"':
          simple = '"';
          break;
        case '\\':
          simple = '\\';
          break;
        case '/':
          simple = '/';
          break;
        case 'b':
          simple = '\b';
          break;
        case 'f':
          simple = '\f';
          break;
        case 'n':
          simple = '\n';
          break;
        case 'r':
          simple = '\r';
          break;
        case 't':
          simple = '\t';
          break;
        case 'u':
          break;
        default:
          p_ -= 2;
          return Fail("invalid string: forbidden character after backslash");
      }
      if (simple) {
        if (out) *out += simple;
        continue;
      }
      uint32_t cp = 0;
      if (!Hex4(&cp)) return false;
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        uint32_t low = 0;
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
          return Fail(
              "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
        p_ += 2;
        if (!Hex4(&low)) return false;
        if (low < 0xDC00 || low > 0xDFFF)
          return Fail(
              "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        return Fail("invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
      }
      if (out) AppendUtf8(out, cp);
    }
  }

  bool Hex4(uint32_t* cp) {
    if (end_ - p_ < 4) return Fail("invalid string: '\\u' must be followed by 4 hex digits");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      char h = p_[i];
      v <<= 4;
      if (h >= '0' && h <= '9')
        v |= h - '0';
      else if (h >= 'a' && h <= 'f')
        v |= h - 'a' + 10;
      else if (h >= 'A' && h <= 'F')
        v |= h - 'A' + 10;
      else
        return Fail("invalid string: '\\u' must be followed by 4 hex digits");
    }
    p_ += 4;
    *cp = v;
    return true;
  }

  static void AppendUtf8(std::string* out, uint32_t cp) {
    if (cp < 0x80) {
      *out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      *out += static_cast<char>(0xC0 | (cp >> 6));
      *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *out += static_cast<char>(0xE0 | (cp >> 12));
      *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *out += static_cast<char>(0xF0 | (cp >> 18));
      *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Length of the valid UTF-8 sequence at p_, or 0.
  size_t Utf8Length() const {
    unsigned char c = static_cast<unsigned char>(*p_);
    size_t n;
    uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF)
      n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
      n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
      n = 4, cp = c & 0x07;
    else
      return 0;
    if (static_cast<size_t>(end_ - p_) < n) return 0;
    for (size_t k = 1; k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(p_[k]);
      if ((cc & 0xC0) != 0x80) return 0;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      return 0;
    return n;
  }

  bool Literal(const char* word) {
    size_t n = std::strlen(word);
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }
  bool Peek(char c) const { return p_ < end_ && *p_ == c; }
  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\t' || *p_ == '\r')) ++p_;
  }
  std::string PairWhere() const { return "pair " + std::to_string(out_.pairs.size()); }

  std::string Position() const {
    size_t line = 1, column = 1;
    for (const char* c = begin_; c < p_ && c < end_; ++c) {
      if (*c == '\n')
        line += 1, column = 1;
      else
        ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }
  bool Fail(const std::string& what) {
    error = "parse error at " + Position() + ": syntax error - " + what;
    return false;
  }
  bool Shape(const std::string& what) {
    error = "invalid saved-data record at " + Position() + ": " + what;
    return false;
  }

  const char* p_;
  const char* begin_;
  const char* end_;
  SavedDataParserPairs& out_;
  bool done_ = false;
};

}  // namespace

std::optional<SavedDataParserPairs> SavedDataParserPairs::Parse(const std::string& text,
                                                                std::string* error) {
  SavedDataParserPairs record;
  RecordReader reader(text, record);
  if (!reader.Read()) {
    if (error) *error = reader.error;
    return std::nullopt;
  }
  return record;
}

OrderedStringMap SavedDataParserPairs::ToDictionary() const {
  OrderedStringMap map;
  for (const auto& p : pairs) map.Set(p.k, p.v);
  return map;
}

}  // namespace WimoWORKS
