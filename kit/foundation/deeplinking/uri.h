#pragma once
// An absolute URI split into its parts, as deep links arrive. Parsing never
// throws. The scheme and host are kept in lower case; characters that may
// not stand in a URI (blanks, quotes, non-ASCII bytes, ...) are
// percent-escaped, so path and query are always in escaped form.

#include <optional>
#include <string>

namespace WimoWORKS {

class Uri {
 public:
  // Nullopt for text that is not an absolute URI.
  static std::optional<Uri> TryParseAbsolute(const std::string& text);

  std::string scheme;    // "vexadl"
  std::string host;      // "mylink"
  std::string port;      // digits, empty when not given
  std::string path;      // "/shop" ("/" when the link names none)
  std::string query;     // "?item=ball", or empty
  std::string fragment;  // "#top", or empty

  // host, plus ":" and the port when one was given.
  std::string Authority() const { return port.empty() ? host : host + ":" + port; }
  std::string PathAndQuery() const { return path + query; }

  // Percent-decoding of %XX sequences; other text is kept ("+" stays "+").
  static std::string UnescapeDataString(const std::string& text);
};

}  // namespace WimoWORKS
