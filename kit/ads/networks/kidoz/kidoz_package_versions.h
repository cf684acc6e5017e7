#pragma once
// Version records of the Kidoz package: its own record first, then the partner
// libraries it brings along.

#include <vector>

#include "kit/foundation/versions/package_versions.h"

namespace WimoWORKS {

class KidozPackageVersions : public IOnPackageVersionAdd {
 public:
  static inline const std::vector<PackageVersion> packageVersions = {
      {"WimoWORKS Kidoz", "2.2.0",
       std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::December,
                                   std::chrono::day{2}}},
      {"Kidoz SDK", "10.1.5"},
      {"Green Robot Event Bus", "3.3.1"},
  };
  void OnPackageVersionAdd() override { PackageVersions::AddToConsole(&packageVersions); }
};

}  // namespace WimoWORKS
