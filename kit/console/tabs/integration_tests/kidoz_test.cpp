/*
 * Checks the Kidoz adapter by passing its class names and network id to the shared checks, leaving
 * the symbol check at the base's default success.
 */
#include "kit/console/tabs/integration_tests/kidoz_test.h"

#include "kit/ads/ad_service.h"
#include "kit/console/tabs/integration_tests/integration_test_checks.h"

namespace WimoWORKS {

IntegrationTest::Result KidozTest::CheckIfPackagesWereAdded() {
  return IntegrationTestChecks::ClassesPresent({"WimoWORKS.KidozWrapper", "KidozSDK.Kidoz"});
}

// Either key1 or key1_no_comp is enough here, unlike IronSourceTest, which needs three.
IntegrationTest::Result KidozTest::CheckIfConfigsWereLoaded() {
  return IntegrationTestChecks::FirstKeysLoaded(AdService::SERVICE_KIDOZ, network_ids);
}

IntegrationTest::Result KidozTest::CheckIfPackagesInitialised() {
  return IntegrationTestChecks::AdNetworkInitialised(AdService::SERVICE_KIDOZ);
}

}  // namespace WimoWORKS
