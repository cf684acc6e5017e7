/*
 * Tests whether a parsed URI is the configured link, ignoring slashes around the route.
 */
#include "kit/foundation/deeplinking/deep_link_data.h"

#include <cctype>

namespace WimoWORKS {

namespace {
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::string DeepLinkData::TrimSlashes(const std::string& text) {
  size_t b = text.find_first_not_of('/');
  if (b == std::string::npos) return "";
  size_t e = text.find_last_not_of('/');
  return text.substr(b, e - b + 1);
}

// Only the configured side is lowered, so a URI scheme or authority holding capitals never
// matches; routes are case-sensitive.
bool DeepLinkData::Equals(const Uri& uri) const {
  return Lower(scheme) == uri.scheme && Lower(authority) == uri.Authority() &&
         TrimSlashes(route) == TrimSlashes(uri.path);
}

}  // namespace WimoWORKS
