#pragma once
// One configured deep link: scheme and authority compared in lower case,
// the route without leading and trailing "/".

#include <string>

#include "kit/foundation/deeplinking/uri.h"

namespace WimoWORKS {

class DeepLinkData {
 public:
  bool enabled = false;
  std::string scheme;
  std::string authority;
  std::string route;

  bool Equals(const Uri& uri) const;
  // `text` without every leading and trailing "/".
  static std::string TrimSlashes(const std::string& text);
};

}  // namespace WimoWORKS
