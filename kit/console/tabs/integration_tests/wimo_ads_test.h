#pragma once
// The own ad network adapter's self-test: its classes and its start-up.

#include <map>
#include <string>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class WimoAdsTest : public IntegrationTest {
 public:
  WimoAdsTest() { name = "Wimo Ads"; }
  Result CheckIfPackagesWereAdded() override;
  Result CheckIfPackagesInitialised() override;
};

}  // namespace WimoWORKS
