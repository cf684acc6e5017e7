#pragma once
// The ironSource mediation adapter's self-test: its class, the build flags
// of the mediated networks the data resource switches on (worked out once,
// at the first run), the app key and placement ids of the configuration
// (kids keys first) and the adapter's start-up.

#include <map>
#include <string>

#include "kit/console/tabs/integration_tests/integration_test.h"

namespace WimoWORKS {

class IronSourceTest : public IntegrationTest {
 public:
  std::map<std::string, std::string> scripting_symbols;
  bool needed_symbols_updated = false;

  IronSourceTest();
  Result CheckIfPackagesWereAdded() override;
  Result CheckIfScriptingSymbolsWereAdded() override;
  Result CheckIfConfigsWereLoaded() override;
  Result CheckIfPackagesInitialised() override;
};

}  // namespace WimoWORKS
