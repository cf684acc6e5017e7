#pragma once
// Checks that the default analytics packages are in the build (keys read by
// the any-row rule); the header names the worst result.

#include <optional>
#include <string>
#include <vector>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class DefaultPackagesIntegrationTest : public IntegrationTest {
 public:
  DefaultPackagesIntegrationTest() { name = "Default Packages Test"; }
  IntegrationTestReport TestIntegration() override;
};

}  // namespace WimoWORKS
