#include "kit/console/debug_console.h"

namespace WimoWORKS {

void DebugConsole::AddSDKVersion(const std::vector<PackageVersion>* versions) {
  if (!versions) return;
  std::string block;
  for (const PackageVersion& v : *versions) block += v.ToString() + "\n";
  sdk_versions.push_back(std::move(block));
}

}  // namespace WimoWORKS
