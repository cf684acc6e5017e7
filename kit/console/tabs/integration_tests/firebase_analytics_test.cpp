/*
 * Supplies the Firebase checks that the base class's run calls: two class names looked up by the
 * shared helper, the build flag, and the wrapper's own initialised state.
 */
#include "kit/console/tabs/integration_tests/firebase_analytics_test.h"

#include "kit/analytics/firebase_wrapper.h"
#include "kit/console/tabs/integration_tests/integration_test_checks.h"

namespace WimoWORKS {

FirebaseAnalyticsTest::FirebaseAnalyticsTest() {
  name = "Firebase Analytics";
  needed_scripting_symbols = {"GEN_FIREBASE_ANALYTICS"};
}

IntegrationTest::Result FirebaseAnalyticsTest::CheckIfPackagesWereAdded() {
  return IntegrationTestChecks::ClassesPresent(
      {"WimoWORKS.FirebaseWrapper", "Firebase.Analytics.FirebaseAnalytics"});
}

IntegrationTest::Result FirebaseAnalyticsTest::CheckIfScriptingSymbolsWereAdded() {
  // Refills the list that GetScriptingSymbolsResults compares with the needed symbols. The check
  // itself succeeds either way, so the flag's state is reported there.
  scripting_define_symbols = IntegrationTestChecks::DefinedSymbols({"GEN_FIREBASE_ANALYTICS"});
  return Result::Succeeded;
}

IntegrationTest::Result FirebaseAnalyticsTest::CheckIfPackagesInitialised() {
  return FirebaseWrapper::is_initialized() ? Result::Succeeded : Result::Failed;
}

}  // namespace WimoWORKS
