#pragma once
// Version records of the Firebase core package: its own record first, then the partner
// libraries it brings along.

#include <vector>

#include "kit/foundation/versions/package_versions.h"

namespace WimoWORKS {

class FirebaseCorePackageVersions : public IOnPackageVersionAdd {
 public:
  static inline const std::vector<PackageVersion> packageVersions = {
      {"WimoWORKS Firebase", "2.3.2",
       std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::October,
                                   std::chrono::day{28}}},
      {"Google Firebase Vexa SDK", "13.4.0"},
      {"com.google.firebase:firebase-analytics", "23.0.0"},
      {"com.google.firebase:firebase-common", "22.0.1"},
      {"com.google.android.gms:play-services-base", "18.9.0"},
  };
  void OnPackageVersionAdd() override { PackageVersions::AddToConsole(&packageVersions); }
};

}  // namespace WimoWORKS
