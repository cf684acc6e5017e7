#pragma once
// Version records of the Firebase Analytics package: its own record first, then the partner
// libraries it brings along.

#include <vector>

#include "kit/foundation/versions/package_versions.h"

namespace WimoWORKS {

class FirebaseAnalyticsPackageVersions : public IOnPackageVersionAdd {
 public:
  static inline const std::vector<PackageVersion> packageVersions = {
      {"WimoWORKS FirebaseAnalytics", "2.3.1",
       std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::October,
                                   std::chrono::day{28}}},
      {"Firebase Analytics Vexa SDK", "13.4.0"},
  };
  void OnPackageVersionAdd() override { PackageVersions::AddToConsole(&packageVersions); }
};

}  // namespace WimoWORKS
