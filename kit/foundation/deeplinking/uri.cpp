/*
 * Turns link text into a Uri step by step: trim, scheme, optional authority, then fragment, query
 * and path. Wrong scheme, host or port characters end the parse with nullopt, while odd characters
 * in the path, query or fragment are percent-escaped by Escape and cannot fail it.
 * UnescapeDataString is the counterpart for single values once the query is split; decoding
 * earlier would let an escaped "&" act as a separator.
 */
#include "kit/foundation/deeplinking/uri.h"

#include <cctype>
#include <cstring>

namespace WimoWORKS {

namespace {

bool IsHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
// Needs a character that IsHex accepts; "F" is lowered to "f" and gives 5 + 10 = 15.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// Escapes what may not stand in a URI; keeps valid %XX escapes.
std::string Escape(const std::string& s) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A "%" survives only in front of two hex digits, so "%20" is kept and not doubled to "%2520",
    // while "100%" becomes "100%25".
    bool valid_escape = c == '%' && i + 2 < s.size() && IsHex(s[i + 1]) && IsHex(s[i + 2]);
    bool plain =
        c > 0x20 && c < 0x7f && !std::strchr("\"<>\\^`{|}", c) && (c != '%' || valid_escape);
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::optional<Uri> Uri::TryParseAbsolute(const std::string& input) {
  size_t b = 0, e = input.size();
  while (b < e && std::isspace(static_cast<unsigned char>(input[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(input[e - 1]))) --e;
  const std::string text = input.substr(b, e - b);

  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return std::nullopt;
  }
  Uri uri;
  uri.scheme = Lower(text.substr(0, colon));
  size_t at = colon + 1;
  if (text.compare(at, 2, "//") == 0) {
    at += 2;
    size_t end = text.find_first_of("/?#", at);
    if (end == std::string::npos) end = text.size();
    std::string authority = text.substr(at, end - at);
    if (size_t user = authority.rfind('@'); user != std::string::npos)
      authority = authority.substr(user + 1);
    // In "[::1]" the last colon has a "]" after it and belongs to the host; in "[::1]:80" it does
    // not, and "80" is the port.
    size_t port_colon = authority.rfind(':');
    if (port_colon != std::string::npos && authority.find(']', port_colon) == std::string::npos) {
      std::string port = authority.substr(port_colon + 1);
      authority = authority.substr(0, port_colon);
      if (!port.empty()) {
        // At most five digits may reach std::stoi below, which would throw on overflow.
        if (port.size() > 5) return std::nullopt;
        for (char c : port)
          if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        if (std::stoi(port) > 65535) return std::nullopt;
        uri.port = port;
      }
    }
    // A colon stands only inside a bracketed IPv6 literal ("[::1]").
    bool bracketed = authority.size() >= 2 && authority.front() == '[' && authority.back() == ']';
    for (size_t i = 0; i < authority.size(); ++i) {
      unsigned char u = static_cast<unsigned char>(authority[i]);
      if (u <= 0x20 || u >= 0x7f || std::strchr("\"<>\\^`{|}/?#%", u)) return std::nullopt;
      if (u == ':' && !bracketed) return std::nullopt;
      if ((u == '[' && i != 0) || (u == ']' && i + 1 != authority.size())) return std::nullopt;
    }
    uri.host = Lower(authority);
    at = end;
  }
  // The fragment is cut off first, so a "?" after "#" stays in the fragment and starts no query.
  size_t hash = text.find('#', at);
  std::string before_fragment =
      text.substr(at, hash == std::string::npos ? std::string::npos : hash - at);
  if (hash != std::string::npos) uri.fragment = Escape(text.substr(hash));
  size_t q = before_fragment.find('?');
  uri.path = Escape(before_fragment.substr(0, q));
  if (q != std::string::npos) uri.query = Escape(before_fragment.substr(q));
  // Gives "vexadl:shop" the path "/shop", and a link without a path "/".
  if (uri.path.empty() || uri.path[0] != '/') uri.path = std::string("/").append(uri.path);
  return uri;
}

std::string Uri::UnescapeDataString(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Decodes once only: "%2541" gives "%41", not "A". An incomplete escape such as "%4" is copied
    // as it stands.
    if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace WimoWORKS
