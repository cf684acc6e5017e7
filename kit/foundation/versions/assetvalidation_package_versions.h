/*
 * Keeps the package's version records in a static vector and passes its address to the console
 * when asked.
 */
#pragma once
// Version records of the asset-validation package.

#include <vector>

#include "kit/foundation/versions/package_versions.h"

namespace WimoWORKS {

class assetvalidationPackageVersions : public IOnPackageVersionAdd {
 public:
  static inline const std::vector<PackageVersion> packageVersions = {
      {"WimoWORKS AssetValidation", "0.0.45",
       std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::April,
                                   std::chrono::day{23}}},
  };
  // Only a pointer is handed over; the static vector outlives this provider object.
  void OnPackageVersionAdd() override { PackageVersions::AddToConsole(&packageVersions); }
};

}  // namespace WimoWORKS
