/*
 * Shared building blocks that the concrete self-tests call from their check overrides, so each
 * check reduces to a class list, a symbol list or a network id. They keep no state of their own
 * and read the class lookup, the build symbols, the ad services and the applied configuration
 * afresh on each call.
 */
#include "kit/console/tabs/integration_tests/integration_test_checks.h"

#include <stdexcept>

#include "kit/ads/ad_service.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/class_lookup.h"
#include "kit/foundation/scripting_define_symbols.h"

namespace WimoWORKS::IntegrationTestChecks {

Result ClassesPresent(std::initializer_list<const char*> full_names) {
  for (const char* name : full_names)
    if (!ClassLookup::Has(name)) return Result::Failed;
  return Result::Succeeded;
}

// Returns the subset of the given symbols that the build defines, in input order and with
// duplicates kept; an empty result means none is defined.
std::vector<std::string> DefinedSymbols(const std::vector<std::string>& symbols) {
  std::vector<std::string> defined;
  for (const std::string& s : symbols)
    if (ScriptingDefineSymbols::IsDefined(s)) defined.push_back(s);
  return defined;
}

Result AdNetworkInitialised(int network_id) {
  if (AdServices::state() == AdServices::STATE_DISABLED) return Result::Warning;
  for (const auto& ad : AdServices::unique_ads)
    if (ad && ad->ad_service && ad->ad_service->state == AdService::STATE_ENABLED &&
        ad->ad_service->service_id == network_id)
      return Result::Succeeded;
  return Result::Failed;
}

const std::vector<AppConfigAdNetwork>& AppliedAdNetworks() {
  if (!AppConfig::info) throw std::runtime_error("No app config has been applied yet");
  return AppConfig::ad_networks;
}

Result FirstKeysLoaded(int network_id, std::vector<std::string>& network_ids) {
  for (const AppConfigAdNetwork& network : AppliedAdNetworks()) {
    const auto& s = network.settings;
    // A matching network without a usable key does not end the search, so a later entry of the
    // same id can still succeed.
    if (network.ad_network_id != network_id || (s.key1.empty() && s.key1_no_comp.empty())) continue;
    // Cleared only once a match is found: repeated runs don't pile up lines, and a failed lookup
    // leaves the old ones.
    network_ids.clear();
    if (!s.key1.empty()) network_ids.push_back(s.key1);
    if (!s.key1_no_comp.empty()) network_ids.push_back(s.key1_no_comp);
    return Result::Succeeded;
  }
  return Result::Failed;
}

}  // namespace WimoWORKS::IntegrationTestChecks
