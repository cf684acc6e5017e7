#pragma once
// Version records of the ironSource mediation package: its own record first, then the partner
// libraries it brings along.

#include <vector>

#include "kit/foundation/versions/package_versions.h"

namespace WimoWORKS::IronSourceMediation {

class IronSourceMediationPackageVersions : public ::WimoWORKS::IOnPackageVersionAdd {
 public:
  static inline const std::vector<::WimoWORKS::PackageVersion> packageVersions = {
      {"WimoWORKS IronSourceMediation", "2.3.2",
       std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::December,
                                   std::chrono::day{1}}},
      {"IronSource SDK", "9.2.0"},
      {"AdMob SDK", "24.8.0"},
      {"IS AdMob Adapter", "5.3.0"},
      {"VexaAds SDK", "4.16.4"},
      {"IS VexaAds Adapter", "5.3.0"},
      {"Vungle SDK", "7.6.1"},
      {"IS Vungle Adapter", "5.2.0"},
  };
  void OnPackageVersionAdd() override {
    ::WimoWORKS::PackageVersions::AddToConsole(&packageVersions);
  }
};

}  // namespace WimoWORKS::IronSourceMediation
