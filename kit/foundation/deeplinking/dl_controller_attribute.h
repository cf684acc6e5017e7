#pragma once
// The link identity a deep-link controller declares: scheme and authority,
// compared exactly (case-sensitive).

#include <cstddef>
#include <string>

#include "kit/foundation/deeplinking/uri.h"

namespace WimoWORKS {

class DLControllerAttribute {
 public:
  DLControllerAttribute() = default;
  DLControllerAttribute(std::string _scheme, std::string _authority)
      : scheme(std::move(_scheme)), authority(std::move(_authority)) {}
  // The identity of a link: its lower-case scheme and authority.
  explicit DLControllerAttribute(const Uri& uri) : scheme(uri.scheme), authority(uri.Authority()) {}

  bool Equals(const DLControllerAttribute& o) const {
    return scheme == o.scheme && authority == o.authority;
  }
  bool operator==(const DLControllerAttribute& o) const { return Equals(o); }
  size_t GetHashCode() const {
    return std::hash<std::string>()(scheme) + std::hash<std::string>()(authority);
  }
  struct Hash {
    size_t operator()(const DLControllerAttribute& a) const { return a.GetHashCode(); }
  };

  std::string scheme = "vexadl";
  std::string authority;
};

}  // namespace WimoWORKS
