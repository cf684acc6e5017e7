#pragma once
// The Singular connector's self-test: its classes, its build flag, the key
// and secret the SDK object holds (the secret masked), its start-up, and a
// line naming the publishing account, which passes for accounts 0 to 2.

#include <map>
#include <string>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class SingularTest : public IntegrationTest {
 public:
  static constexpr const char* MASKED_SECRET = "********";

  SingularTest();
  IntegrationTestReport TestIntegration() override;
  Result CheckIfPackagesWereAdded() override;
  Result CheckIfScriptingSymbolsWereAdded() override;
  Result CheckIfConfigsWereLoaded() override;
  Result CheckIfPackagesInitialised() override;

  // The account's name in messages; any value outside 0 to 3 is "WimoWORKS".
  static const char* AccountName(int account);
};

}  // namespace WimoWORKS
