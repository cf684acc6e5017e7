#pragma once
// The Firebase Analytics connector's self-test: its classes, its build flag
// and its start-up.

#include <map>
#include <string>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class FirebaseAnalyticsTest : public IntegrationTest {
 public:
  FirebaseAnalyticsTest();
  Result CheckIfPackagesWereAdded() override;
  Result CheckIfScriptingSymbolsWereAdded() override;
  Result CheckIfPackagesInitialised() override;
};

}  // namespace WimoWORKS
