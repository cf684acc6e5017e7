/*
 * Tests the in-house ad network by passing two class names and then its service id to the shared
 * checks, whose results are returned as they come.
 */
#include "kit/console/tabs/integration_tests/wimo_ads_test.h"

#include "kit/ads/ad_service.h"
#include "kit/console/tabs/integration_tests/integration_test_checks.h"

namespace WimoWORKS {

IntegrationTest::Result WimoAdsTest::CheckIfPackagesWereAdded() {
  return IntegrationTestChecks::ClassesPresent(
      {"WimoWORKS.Ads.WimoAdsWrapper", "WimoWORKS.Ads.WimoAds"});
}

IntegrationTest::Result WimoAdsTest::CheckIfPackagesInitialised() {
  return IntegrationTestChecks::AdNetworkInitialised(AdService::SERVICE_WIMOADS);
}

}  // namespace WimoWORKS
