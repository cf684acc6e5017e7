#pragma once
// The asset validation package's self-test: present whenever it runs.

#include <map>
#include <string>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class assetvalidationTest : public IntegrationTest {
 public:
  assetvalidationTest() { name = "assetvalidation"; }
};

}  // namespace WimoWORKS
