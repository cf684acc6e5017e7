#pragma once
// The analytics client's self-test: its build flag and its start-up.

#include <map>
#include <string>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class WimoPulseTest : public IntegrationTest {
 public:
  WimoPulseTest();
  Result CheckIfScriptingSymbolsWereAdded() override;
  Result CheckIfPackagesInitialised() override;
};

}  // namespace WimoWORKS
