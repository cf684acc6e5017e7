#pragma once
// The build flags ("GEN_" + package) the app was built with. The list is
// written by the configure step from the CMake options of the same names.

#include <string>
#include <vector>

namespace WimoWORKS {

class ScriptingDefineSymbols {
 public:
  // In the order the options are declared.
  static const std::vector<std::string>& Defined();
  static bool IsDefined(const std::string& symbol);
};

}  // namespace WimoWORKS
