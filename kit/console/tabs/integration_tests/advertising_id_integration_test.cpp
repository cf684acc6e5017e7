/*
 * Compares two switches with the account: the generator setting from the integration data and the
 * permission read from the installed package. For the Velmora account a missing one is a warning,
 * for other accounts a present one is a failure. The header then takes the worst result found.
 */
#include "kit/console/tabs/integration_tests/advertising_id_integration_test.h"

#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/tools/wimo_tools.h"

namespace WimoWORKS {

IntegrationTestReport AdvertisingIDIntegrationTest::TestIntegration() {
  results = {{name, Result::Succeeded}};
  const bool velmora = AppConfig::account() == AppConfig::ACCOUNT_VELMORA;

  const bool setting = integration_data.FirstRowEnabled("advertising_id");
  // Equality covers both good cases, on for Velmora and off elsewhere, so the branches below
  // handle a mismatch.
  if (setting == velmora)
    results.push_back(
        {"Advertising ID setting is set correctly in Generator settings", Result::Succeeded});
  else if (velmora)
    results.push_back(
        {"It is recommended to enable Advertising ID in Generator settings for Velmora games",
         Result::Warning});
  else
    results.push_back(
        {"Advertising ID setting should be disabled in Generator settings", Result::Failed});

  // Without the native tools bridge the permission reads as absent.
  WimoTools* tools = WimoTools::instance.get();
  const bool permission = tools && tools->ContainsDataInPackage(AD_ID_PERMISSION);
  if (permission == velmora)
    results.push_back(
        {"AD_ID permission is set correctly in Android Manifest settings", Result::Succeeded});
  else if (velmora)
    results.push_back(
        {"It is recommended to add AD_ID permission in Android Manifest for Velmora games",
         Result::Warning});
  else
    results.push_back(
        {"AD_ID permission should not be present in Android Manifest", Result::Failed});

  for (size_t i = 1; i < results.size(); ++i) {
    if (results[i].result == Result::Warning) results[0].result = Result::Warning;
    if (results[i].result == Result::Failed) {
      results[0].result = Result::Failed;
      break;
    }
  }
  return results;
}

}  // namespace WimoWORKS
