/*
 * Checks the Singular package and adds a verdict on whether the app's account may carry it.
 * TestIntegration runs the base sequence, which uses the overrides below, then appends the account
 * line and recomputes the header. Key data comes from the live SDK object instead of the app
 * configuration.
 */
#include "kit/console/tabs/integration_tests/singular_test.h"

#include <stdexcept>

#include "engine/sdk/singular/singular_sdk.h"
#include "kit/analytics/singular_wrapper.h"
#include "kit/console/tabs/integration_tests/integration_test_checks.h"
#include "kit/foundation/app_config/app_config.h"

namespace WimoWORKS {

SingularTest::SingularTest() {
  name = "Singular";
  needed_scripting_symbols = {"GEN_SINGULAR"};
}

const char* SingularTest::AccountName(int account) {
  switch (account) {
    case AppConfig::ACCOUNT_DAPPLE_WICK:
      return "Dapple Wick";
    case AppConfig::ACCOUNT_HARBOLT:
      return "Harbolt";
    case AppConfig::ACCOUNT_VELMORA:
      return "Velmora";
    default:
      return "WimoWORKS";
  }
}

IntegrationTestReport SingularTest::TestIntegration() {
  IntegrationTestReport report = IntegrationTest::TestIntegration();
  const int account = AppConfig::account();
  // The range is inclusive and relies on the numeric order of the account constants, so reordering
  // them or inserting one changes who is allowed.
  const bool allowed =
      account >= AppConfig::ACCOUNT_WIMOWORKS && account <= AppConfig::ACCOUNT_HARBOLT;
  std::string text = "Package added to ";
  text += AccountName(account);
  text += " game";
  report.push_back({std::move(text), allowed ? Result::Succeeded : Result::Failed});
  // The header stays Succeeded only if both parts did; a Warning from the base becomes Failed
  // here.
  report[0].result =
      report[0].result == Result::Succeeded && allowed ? Result::Succeeded : Result::Failed;
  return report;
}

IntegrationTest::Result SingularTest::CheckIfPackagesWereAdded() {
  return IntegrationTestChecks::ClassesPresent({"WimoWORKS.SingularWrapper", "SingularSDK"});
}

// The result does not depend on the symbol. The list filled here serves
// GetScriptingSymbolsResults, which reports the needed symbol on its own line.
IntegrationTest::Result SingularTest::CheckIfScriptingSymbolsWereAdded() {
  scripting_define_symbols = IntegrationTestChecks::DefinedSymbols({"GEN_SINGULAR"});
  return Result::Succeeded;
}

IntegrationTest::Result SingularTest::CheckIfConfigsWereLoaded() {
  engine::sdk::singular::SingularSDK* sdk = engine::sdk::singular::SingularSDK::Instance();
  // The controller catches this and shows the message as the test's failure report.
  if (!sdk) throw std::runtime_error("There is no Singular SDK object");
  const std::string key = sdk->SingularAPIKey();
  if (sdk->SingularAPISecret().empty() || key.empty()) return Result::Failed;
  // The secret is never shown, whatever its length.
  std::string secret_line = "API Secret: ";
  secret_line += MASKED_SECRET;
  std::string key_line = "API Key: ";
  key_line += key;
  network_ids = {std::move(secret_line), std::move(key_line)};
  return Result::Succeeded;
}

IntegrationTest::Result SingularTest::CheckIfPackagesInitialised() {
  return SingularWrapper::is_initialized() ? Result::Succeeded : Result::Failed;
}

}  // namespace WimoWORKS
