/*
 * Tests the SuperAwesome ad network in three steps, each handing its class names or the network's
 * service id to the shared checks and returning their result unchanged: classes present, first
 * keys loaded through `network_ids`, network initialised.
 */
#include "kit/console/tabs/integration_tests/super_awesome_test.h"

#include "kit/ads/ad_service.h"
#include "kit/console/tabs/integration_tests/integration_test_checks.h"

namespace WimoWORKS {

IntegrationTest::Result SuperAwesomeTest::CheckIfPackagesWereAdded() {
  return IntegrationTestChecks::ClassesPresent(
      {"WimoWORKS.SuperAwesomeWrapper", "tv.superawesome.sdk.publisher.AwesomeAds"});
}

IntegrationTest::Result SuperAwesomeTest::CheckIfConfigsWereLoaded() {
  return IntegrationTestChecks::FirstKeysLoaded(AdService::SERVICE_SUPER_AWESOME, network_ids);
}

IntegrationTest::Result SuperAwesomeTest::CheckIfPackagesInitialised() {
  return IntegrationTestChecks::AdNetworkInitialised(AdService::SERVICE_SUPER_AWESOME);
}

}  // namespace WimoWORKS
