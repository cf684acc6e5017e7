#pragma once

#include <string>

namespace WimoWORKS {

class GoogleAnalytics {
 public:
  // Kept for the scenes that report their page; sends nothing.
  static void TrackPageview(const std::string&) {}
};

}  // namespace WimoWORKS
