#pragma once
// Exercises the framework on scaled game time: it raises a failure before
// 10 s, fails its start-up check until 25 s and passes after that.

#include <optional>
#include <string>
#include <vector>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class DummyTest : public IntegrationTest {
 public:
  DummyTest();
  Result CheckIfPackagesWereAdded() override;
  Result CheckIfScriptingSymbolsWereAdded() override { return Result::Succeeded; }
  Result CheckIfConfigsWereLoaded() override;
  Result CheckIfPackagesInitialised() override;
};

}  // namespace WimoWORKS
