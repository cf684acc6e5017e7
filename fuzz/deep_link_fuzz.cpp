// Deep-link URIs and their query: a parsed URI is in escaped form, written
// out it parses to the same parts, and every query value comes back from
// the query text it was found in.

#include <cctype>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "kit/foundation/deeplinking/uri.h"
#include "kit/foundation/deeplinking/uri_extensions.h"

using namespace WimoWORKS;

namespace {

// Accepts printable ASCII without the listed delimiters. A space or a byte of UTF-8 text fails,
// while its percent form, such as %20, passes.
bool Escaped(const std::string& s) {
  for (unsigned char c : s)
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
        c == '`' || c == '{' || c == '|' || c == '}')
      return false;
  return true;
}

// The unsigned type matters: std::isupper is undefined for negative values, which bytes from 0x80
// up can be as plain char.
bool Lower(const std::string& s) {
  for (unsigned char c : s)
    if (std::isupper(c)) return false;
  return true;
}

std::string Text(const Uri& u) {
  return u.scheme + "://" + u.Authority() + u.path + u.query + u.fragment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  (void)Uri::UnescapeDataString(text);
  auto uri = Uri::TryParseAbsolute(text);
  // Refusing a text is a valid outcome; the properties below hold for parsed URIs only.
  if (!uri) return 0;
  FUZZ_CHECK(!uri->scheme.empty() && Lower(uri->scheme) && Lower(uri->host));
  FUZZ_CHECK(!uri->path.empty() && uri->path[0] == '/');
  FUZZ_CHECK(uri->query.empty() || uri->query[0] == '?');
  FUZZ_CHECK(uri->fragment.empty() || uri->fragment[0] == '#');
  FUZZ_CHECK(Escaped(uri->path) && Escaped(uri->query));
  // An empty port passes, as the loop then has nothing to check.
  for (char c : uri->port) FUZZ_CHECK(c >= '0' && c <= '9');

  auto again = Uri::TryParseAbsolute(Text(*uri));
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->scheme == uri->scheme && again->host == uri->host && again->port == uri->port &&
             again->path == uri->path && again->query == uri->query &&
             again->fragment == uri->fragment);

  auto query = UriExtensions::ParseQueryString(*uri);
  if (query) {
    std::string pq = uri->PathAndQuery();
    for (const auto& [name, value] : *query) {
      FUZZ_CHECK(!name.empty() && !value.empty());
      // Names and values must keep their escaped form: for "/a?b=%20" the pair "b=%20" is found,
      // where a decoded space would not be.
      FUZZ_CHECK(pq.find(name + "=" + value) != std::string::npos);
      (void)Uri::UnescapeDataString(value);
    }
  }
  return 0;
}
