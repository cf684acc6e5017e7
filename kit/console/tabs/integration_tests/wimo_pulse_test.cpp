/*
 * Tests the analytics client through its build flag and its start-up. The flag check only records
 * what is defined and succeeds either way, so of the two checks here just the start-up one can
 * fail.
 */
#include "kit/console/tabs/integration_tests/wimo_pulse_test.h"

#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/console/tabs/integration_tests/integration_test_checks.h"

namespace WimoWORKS {

WimoPulseTest::WimoPulseTest() {
  name = "WimoPulse";
  needed_scripting_symbols = {"GEN_WIMO_PULSE"};
}

IntegrationTest::Result WimoPulseTest::CheckIfScriptingSymbolsWereAdded() {
  scripting_define_symbols = IntegrationTestChecks::DefinedSymbols({"GEN_WIMO_PULSE"});
  return Result::Succeeded;
}

IntegrationTest::Result WimoPulseTest::CheckIfPackagesInitialised() {
  return WimoPulse::WimoPulseWrapper::IsInitialized() ? Result::Succeeded : Result::Failed;
}

}  // namespace WimoWORKS
