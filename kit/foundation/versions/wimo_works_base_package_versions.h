/*
 * Keeps the base package's name, version and date in one static list and passes its address to
 * PackageVersions when OnPackageVersionAdd runs.
 */
#pragma once
// Version records of the kit's base package.

#include <vector>

#include "kit/foundation/versions/package_versions.h"

namespace WimoWORKS {

class WimoWorksBasePackageVersions : public IOnPackageVersionAdd {
 public:
  static inline const std::vector<PackageVersion> packageVersions = {
      {"WimoWORKS Base", "2.1.111",
       std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::December,
                                   std::chrono::day{17}}},
  };
  // The vector is static, so the pointer outlives this object.
  void OnPackageVersionAdd() override { PackageVersions::AddToConsole(&packageVersions); }
};

}  // namespace WimoWORKS
