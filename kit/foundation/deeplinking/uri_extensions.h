#pragma once
// Query parameters of a deep link.

#include <map>
#include <optional>
#include <string>

#include "kit/foundation/deeplinking/uri.h"

namespace WimoWORKS {

class UriExtensions {
 public:
  // Every match of the pattern [?&](\w[\w.]*)=([^?&]+) in the escaped path and query:
  // name -> raw (still escaped) value. Nullopt when a name occurs twice.
  static std::optional<std::map<std::string, std::string>> ParseQueryString(const Uri& uri);
};

}  // namespace WimoWORKS
