#pragma once

#include <string>

namespace WimoWORKS {

class PlatformUtils {
 public:
  // The build platform's name: "android" in this build. The argument is unused.
  static std::string GetCurrentPlatformName(const std::string& _default_value = "");
};

}  // namespace WimoWORKS
