#pragma once
// Version records of the intro scene package: its own record first, then the partner
// libraries it brings along.

#include <vector>

#include "kit/foundation/versions/package_versions.h"

namespace WimoWORKS {

class WimoWorksIntroPackageVersions : public IOnPackageVersionAdd {
 public:
  static inline const std::vector<PackageVersion> packageVersions = {
      {"WimoWORKS Intro Skeleton", "2.1.1",
       std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::March,
                                   std::chrono::day{12}}},
  };
  void OnPackageVersionAdd() override { PackageVersions::AddToConsole(&packageVersions); }
};

}  // namespace WimoWORKS
