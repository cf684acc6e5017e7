#pragma once
// One ad impression as the adapter that showed it reports it to the trackers.
// Texts a network does not report are absent.

#include <optional>
#include <string>

namespace WimoWORKS {

class ImpressionData {
 public:
  std::optional<std::string> impression_id;  // the mediation's auction id
  std::optional<std::string> ad_placement;
  std::optional<std::string> ad_platform;  // "IronSource", "Kidoz", "SuperAwesome", "WimoAds"
  std::optional<std::string> ad_source;    // the network behind a mediation
  std::optional<std::string> ad_unit_id;
  std::optional<std::string> ad_unit_name;
  std::optional<std::string> ad_format;
  std::optional<std::string> currency;  // ISO 4217 code of value
  double value = 0;                     // revenue of the impression
};

}  // namespace WimoWORKS
