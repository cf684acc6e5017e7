#pragma once
// Checks the ad networks and the consent package of the build against the
// publishing account (keys read by the first-row rule).

#include <optional>
#include <string>
#include <vector>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class CompliantIntegrationTest : public IntegrationTest {
 public:
  IntegrationTestReport TestIntegration() override;
};

}  // namespace WimoWORKS
