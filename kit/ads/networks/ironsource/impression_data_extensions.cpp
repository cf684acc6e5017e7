/*
 * Copies an SDK impression into the kit's record, with the platform fixed to "IronSource" and the
 * currency to "USD".
 */
#include "kit/ads/networks/ironsource/impression_data_extensions.h"

namespace WimoWORKS::IronSourceMediation::Extensions {

ImpressionData ImpressionDataExtensions::ToBaseImpressionData(
    const engine::sdk::ironsource::ImpressionData& data) {
  ImpressionData out;
  out.impression_id = data.AuctionId;
  out.ad_placement = data.Placement;
  out.ad_platform = "IronSource";
  out.ad_source = data.AdNetwork;
  out.ad_unit_id = data.InstanceId;
  out.ad_unit_name = data.InstanceName;
  out.ad_format = data.AdFormat;
  out.currency = "USD";
  // An impression without revenue is recorded as 0 and can no longer be told from one that earned
  // nothing.
  out.value = data.Revenue.value_or(0);
  return out;
}

}  // namespace WimoWORKS::IronSourceMediation::Extensions
