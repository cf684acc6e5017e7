#pragma once
// Checks that several self-tests share.

#include <initializer_list>
#include <string>
#include <vector>

#include "kit/console/tabs/integration_tests/integration_test.h"
#include "kit/foundation/config/app_config_ad_network.h"

namespace WimoWORKS::IntegrationTestChecks {

using Result = IntegrationTestResult::Result;

// Succeeded when the build holds every class (ClassLookup).
Result ClassesPresent(std::initializer_list<const char*> full_names);
// Succeeded when every symbol is defined in the build.
std::vector<std::string> DefinedSymbols(const std::vector<std::string>& symbols);
// Warning while the ad services are disabled; Succeeded when some bound ad's
// adapter of the network is enabled (an adapter showing an ad is not).
Result AdNetworkInitialised(int network_id);
// The applied configuration's ad networks; raises std::runtime_error before
// a configuration has been applied.
const std::vector<AppConfigAdNetwork>& AppliedAdNetworks();
// The first network of the id with key1 or key1_no_comp set: its set keys
// go into `network_ids`. Failed when there is none.
Result FirstKeysLoaded(int network_id, std::vector<std::string>& network_ids);

}  // namespace WimoWORKS::IntegrationTestChecks
