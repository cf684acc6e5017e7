#pragma once
// Version records of the own ad network package (WimoAds): its own record first, then the partner
// libraries it brings along.

#include <vector>

#include "kit/foundation/versions/package_versions.h"

namespace WimoWORKS {

class WimoAdsPackageVersions : public IOnPackageVersionAdd {
 public:
  static inline const std::vector<PackageVersion> packageVersions = {
      {"WimoWORKS WimoAds", "2.1.23",
       std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::December,
                                   std::chrono::day{8}}},
      {"Google Exoplayer SDK", "2.12.1"},
      {"Android GIF Drawable", "1.2.24"},
  };
  void OnPackageVersionAdd() override { PackageVersions::AddToConsole(&packageVersions); }
};

}  // namespace WimoWORKS
