/*
 * Collects one failed line per broken account rule and derives the header from whether any were
 * added. The rules for the mediated networks apply while the mediation itself is enabled; the
 * consent rule stands apart from it.
 */
#include "kit/console/tabs/integration_tests/compliant_integration_test.h"

#include "engine/core/application.h"
#include "kit/foundation/app_config/app_config.h"

namespace WimoWORKS {

IntegrationTestReport CompliantIntegrationTest::TestIntegration() {
  IntegrationTestReport report{{"", Result::Succeeded}};
  const int account = AppConfig::account();
  const bool velmora = account == AppConfig::ACCOUNT_VELMORA;
  const bool wimoworks = account == AppConfig::ACCOUNT_WIMOWORKS;
  const bool ios = engine::Application::platform() == "IPhonePlayer";
  auto on = [this](const char* key) { return integration_data.FirstRowEnabled(key); };
  auto violation = [&report](const char* text) { report.push_back({text, Result::Failed}); };
  if (on("ironsource_mediation")) {
    // Pangle passes for Velmora on any platform and for WimoWORKS on iOS; a WimoWORKS build on
    // Android adds the violation.
    if (on("ironsource_mediation_pangle") && !velmora && !(wimoworks && ios))
      violation("Make sure IS Pangle is only allowed on Velmora games and WimoWORKS games for iOS");
    if (on("ironsource_mediation_inmobi") && wimoworks)
      violation("IS inMobi is only allowed on non WimoWORKS");
    if (on("ironsource_mediation_facebook") && !velmora)
      violation("Make sure IS Facebook is only enabled on Velmora games");
    if (on("ironsource_mediation_applovin") && !velmora)
      violation("Make sure IS AppLovin is only enabled on Velmora games");
  }
  if (on("sfbx_consent") && wimoworks)
    violation("SFBX Consent should not be added to WimoWORKS games");
  // The placeholder header is the sole line when nothing was violated, so size 1 means passed.
  // This has to stay after the last rule.
  report[0] = report.size() == 1 ? IntegrationTestResult{"Compliant test passed", Result::Succeeded}
                                 : IntegrationTestResult{"Compliant test failed", Result::Failed};
  return report;
}

}  // namespace WimoWORKS
