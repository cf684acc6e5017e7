#pragma once
// The Kidoz adapter's self-test: its classes, its first key in the
// configuration and its start-up.

#include <map>
#include <string>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class KidozTest : public IntegrationTest {
 public:
  KidozTest() { name = "Kidoz"; }
  Result CheckIfPackagesWereAdded() override;
  Result CheckIfConfigsWereLoaded() override;
  Result CheckIfPackagesInitialised() override;
};

}  // namespace WimoWORKS
