#pragma once
// Version records of the SuperAwesome package: its own record first, then the partner
// libraries it brings along.

#include <vector>

#include "kit/foundation/versions/package_versions.h"

namespace WimoWORKS {

class SuperAwesomePackageVersions : public IOnPackageVersionAdd {
 public:
  static inline const std::vector<PackageVersion> packageVersions = {
      {"WimoWORKS SuperAwesome", "2.1.3",
       std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::October,
                                   std::chrono::day{31}}},
      {"SuperAwesome (Vexa) SDK", "9.4.0"},
      {"SuperAwesome (Android) SDK", "9.4.0"},
  };
  void OnPackageVersionAdd() override { PackageVersions::AddToConsole(&packageVersions); }
};

}  // namespace WimoWORKS
