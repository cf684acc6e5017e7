#pragma once
// Version records of the Singular package: its own record first, then the partner
// libraries it brings along.

#include <vector>

#include "kit/foundation/versions/package_versions.h"

namespace WimoWORKS {

class SingularPackageVersions : public IOnPackageVersionAdd {
 public:
  static inline const std::vector<PackageVersion> packageVersions = {
      {"WimoWORKS SingularKids", "2.2.2",
       std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::September,
                                   std::chrono::day{23}}},
      {"Vexa Singular Plugin", "5.4.1-KIDS"},
      {"Singular SDK", "12.9.1"},
  };
  void OnPackageVersionAdd() override { PackageVersions::AddToConsole(&packageVersions); }
};

}  // namespace WimoWORKS
