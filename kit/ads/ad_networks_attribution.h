#pragma once
// Ad network attribution; a platform without it (Android) does nothing.

namespace WimoWORKS {

class AdNetworksAttribution {
 public:
  static void Register() {}
  static void UpdateConversionValue(int /*conversion_value*/) {}
};

}  // namespace WimoWORKS
