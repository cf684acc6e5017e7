#pragma once
// The mark of one route handler: the path it serves ("" for a link
// without path).

#include <string>

namespace WimoWORKS {

class DLRouteAttribute {
 public:
  DLRouteAttribute() = default;
  explicit DLRouteAttribute(std::string _route) : route(std::move(_route)) {}
  std::string route;
};

}  // namespace WimoWORKS
