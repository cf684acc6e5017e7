#pragma once
// Version records of the analytics client package (WimoPulse): its own record first, then the
// partner libraries it brings along.

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/foundation/versions/package_versions.h"

namespace WimoWORKS {

class WimoPulsePackageVersions : public IOnPackageVersionAdd {
 public:
  static inline const std::vector<PackageVersion> packageVersions = {
      {"WimoWORKS WimoPulse", "2.1.19",
       std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::October,
                                   std::chrono::day{13}}},
  };
  void OnPackageVersionAdd() override { PackageVersions::AddToConsole(&packageVersions); }

  // The first and second part of the package's version ("2.1.19" gives 2
  // and 1); 0 when the part is missing or not a number.
  static int32_t GetMajorVersion() { return VersionPart(0); }
  static int32_t GetMinorVersion() { return VersionPart(1); }

 private:
  static int32_t VersionPart(size_t index) {
    const std::string& v = packageVersions.front().version;
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
      start = v.find('.', start);
      if (start == std::string::npos) return 0;
      ++start;
    }
    size_t end = v.find('.', start);
    if (end == std::string::npos) end = v.size();
    int32_t out = 0;
    auto r = std::from_chars(v.data() + start, v.data() + end, out);
    return (r.ec == std::errc() && r.ptr == v.data() + end) ? out : 0;
  }
};

}  // namespace WimoWORKS
