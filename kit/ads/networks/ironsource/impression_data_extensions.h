#pragma once
// The SDK's impression data as the kit's impression record.

#include "engine/sdk/ironsource/iron_source_sdk.h"
#include "kit/analytics/impression_data.h"

namespace WimoWORKS::IronSourceMediation::Extensions {

class ImpressionDataExtensions {
 public:
  static ImpressionData ToBaseImpressionData(const engine::sdk::ironsource::ImpressionData& data);
};

}  // namespace WimoWORKS::IronSourceMediation::Extensions
