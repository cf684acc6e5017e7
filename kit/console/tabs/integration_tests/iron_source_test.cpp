/*
 * Checks the ironSource adapter from class presence to start-up, with mediation symbols derived
 * from the enabled data rows. The constructor builds a map from row argument to build symbol, and
 * the symbol check picks the needed ones from it. The configuration check fills network_ids with
 * the keys it found or with a list showing which are absent.
 */
#include "kit/console/tabs/integration_tests/iron_source_test.h"

#include <algorithm>

#include "kit/ads/ad_service.h"
#include "kit/console/tabs/integration_tests/integration_test_checks.h"
#include "kit/foundation/class_lookup.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {
constexpr const char* kAdapterClass = "WimoWORKS.IronSourceWrapper";
}

IronSourceTest::IronSourceTest() {
  name = "Iron Source";
  // Both names derive from one network name: "vexa_ads" gives the argument
  // "ironsource_mediation_vexa_ads" and the symbol "GEN_IRONSOURCE_MEDIATION_VEXA_ADS". A new
  // network needs only an entry here.
  for (const char* network : {"admob", "vexa_ads", "vungle", "inmobi", "facebook", "superawesome",
                              "applovin", "loopme", "chartboost"}) {
    std::string argument = "ironsource_mediation_";
    argument += network;
    std::string symbol = "GEN_IRONSOURCE_MEDIATION_";
    // The cast matters because toupper is undefined for negative char values.
    for (const char* c = network; *c; ++c) symbol += char(std::toupper((unsigned char)*c));
    scripting_symbols[argument] = symbol;
  }
}

IntegrationTest::Result IronSourceTest::CheckIfPackagesWereAdded() {
  if (ClassLookup::Has(kAdapterClass)) return Result::Succeeded;
  Logging::WimoLogger::Log(kAdapterClass);
  return Result::Failed;
}

IntegrationTest::Result IronSourceTest::CheckIfScriptingSymbolsWereAdded() {
  // The controller may run the same instance many times; without this flag each run would append
  // the needed symbols again. Rows changed after the first run are therefore not picked up.
  if (!needed_symbols_updated) {
    for (const IntegrationTestData& row : integration_data.data) {
      if (!row.enabled) continue;
      auto it = scripting_symbols.find(row.argument);
      if (it != scripting_symbols.end()) needed_scripting_symbols.push_back(it->second);
    }
    needed_symbols_updated = true;
  }
  // The defined list covers all mapped networks, not just the needed ones, so it can hold symbols
  // that no row asks for. With no needed symbols the check succeeds.
  std::vector<std::string> all;
  for (const auto& [argument, symbol] : scripting_symbols) all.push_back(symbol);
  scripting_define_symbols = IntegrationTestChecks::DefinedSymbols(all);
  for (const std::string& needed : needed_scripting_symbols)
    if (std::find(scripting_define_symbols.begin(), scripting_define_symbols.end(), needed) ==
        scripting_define_symbols.end())
      return Result::Failed;
  return Result::Succeeded;
}

IntegrationTest::Result IronSourceTest::CheckIfConfigsWereLoaded() {
  const auto& networks = IntegrationTestChecks::AppliedAdNetworks();
  // Only the first entry with this id is examined; later ones are ignored even if this one lacks
  // keys.
  auto it = std::find_if(networks.begin(), networks.end(), [](const AppConfigAdNetwork& n) {
    return n.ad_network_id == AdService::SERVICE_IRONSOURCE;
  });
  if (it == networks.end()) {
    network_ids = {"Ad network data is missing from app config."};
    return Result::Failed;
  }
  const AppConfigAdNetworkSettings& s = it->settings;
  auto keys = [this](const std::string& app, const std::string& interstitial,
                     const std::string& rewarded) {
    network_ids = {"App key: " + app, "Interstitial Placement ID: " + interstitial,
                   "Rewarded Placement ID: " + rewarded};
  };
  // All three values must come from the same set. With key1 and key2 set but key3 empty, this set
  // is passed over and the no_comp one is tried; the two are never mixed.
  if (!s.key1.empty() && !s.key2.empty() && !s.key3.empty()) {
    keys(s.key1, s.key2, s.key3);
    return Result::Succeeded;
  }
  if (!s.key1_no_comp.empty() && !s.key2_no_comp.empty() && !s.key3_no_comp.empty()) {
    keys(s.key1_no_comp, s.key2_no_comp, s.key3_no_comp);
    return Result::Succeeded;
  }
  // Lists both sets in full, so an empty value after a label shows which key is absent.
  network_ids = {"Keys are missing from app config!",
                 "Kids App key: " + s.key1,
                 "Kids Interstitial Placement ID: " + s.key2,
                 "Kids Rewarded Placement ID: " + s.key3,
                 "Non kids App key: " + s.key1_no_comp,
                 "Non kids Interstitial Placement ID: " + s.key2_no_comp,
                 "Non kids Rewarded Placement ID: " + s.key3_no_comp};
  return Result::Failed;
}

IntegrationTest::Result IronSourceTest::CheckIfPackagesInitialised() {
  return IntegrationTestChecks::AdNetworkInitialised(AdService::SERVICE_IRONSOURCE);
}

}  // namespace WimoWORKS
