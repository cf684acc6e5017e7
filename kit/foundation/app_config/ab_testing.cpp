/*
 * Assigns a new player to an A/B test and restores that choice on later runs. Init leaves a first
 * run in the initializing state, which is the only state AssignTest acts on; AssignTest then ends
 * in enabled with the choice saved, or in disabled. It reads the settings and country held by
 * AppConfig, so both must be in place before it is called.
 */
#include "kit/foundation/app_config/ab_testing.h"

#include <random>
#include <string_view>

#include "engine/core/time.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

void ABTesting::SetState(int value) {
  if (internalState == value) return;
  internalState = value;
  OnStateChanged.Invoke(value);
}

void ABTesting::Init() {
  if (SavedData::first_run) {
    SetState(STATE_INITIALIZING);
    return;
  }
  test_id = SavedData::GetInt(KEY_AB_TEST_ID, 0);
  if (test_id == 0) {
    SetState(STATE_DISABLED);
    return;
  }
  SetState(STATE_ENABLED);
  variant_id = SavedData::GetInt(KEY_AB_TEST_VARIANT_ID, 0);
  // Cleared first so that a missing key leaves no parameters rather than those of an earlier call.
  variant_parameters.reset();
  if (SavedData::HasKey(KEY_AB_TEST_VARIANT_PARAMETERS))
    variant_parameters = SavedData::GetString(KEY_AB_TEST_VARIANT_PARAMETERS);
}

bool ABTesting::CountriesStringHasCurrentCountry(const std::string& _countries_str) {
  if (_countries_str.empty()) return false;
  if (_countries_str == "ALL") return true;
  const std::string country = AppConfig::info ? AppConfig::info->country : "";
  std::string_view rest = _countries_str;
  while (true) {
    // With country "US", "DE;US" is cut at 2, "DE" fails, three characters are dropped, and the
    // remaining "US" has no separator, so it is compared whole and matches.
    size_t cut = rest.find(';');
    if (rest.substr(0, cut) == country) return true;
    if (cut == std::string_view::npos) return false;
    rest.remove_prefix(cut + 1);
  }
}

void ABTesting::AssignTest() {
  if (state() != STATE_INITIALIZING) return;
  if (AppConfig::settings) {
    const AppConfigABTests& ab = AppConfig::settings->ab_tests;
    // One generator per assignment, seeded from the clock.
    std::mt19937_64 generator(static_cast<uint64_t>(engine::Time::UtcMilliseconds()));
    // Dropping 11 of the 64 bits leaves 53, which a double holds exactly, so the largest draw
    // stays below 1 instead of rounding up to it.
    const double r = static_cast<double>(generator() >> 11) * 0x1.0p-53;  // [0, 1)
    // Evaluated for the current country; eligibility is decided per test.
    (void)CountriesStringHasCurrentCountry(ab.enabled_countries);
    // With eligible percentages 0.1 and 0.2, a draw of 0.25 passes the first sum and falls below
    // 0.3, giving index 1; a draw of 0.5 gives -1.
    int chosen = ChooseTest(ab.tests, r);
    if (chosen >= 0) {
      const AppConfigABTest& test = ab.tests[static_cast<size_t>(chosen)];
      if (test.variants.empty()) {
        Logging::WimoLogger::LogWarning("ABTesting: test " + std::to_string(test.test_id) +
                                        " has no variants, no test is assigned");
      } else {
        // Both bounds are inclusive, hence the minus 1; the empty case is handled above because 0
        // - 1 would wrap to a huge index.
        std::uniform_int_distribution<size_t> pick(0, test.variants.size() - 1);
        const AppConfigABTestVariant& variant = test.variants[pick(generator)];
        test_id = test.test_id;
        variant_id = variant.variant_id;
        variant_parameters = variant.parameters;
        SavedData::SetInt(KEY_AB_TEST_ID, test_id);
        SavedData::SetInt(KEY_AB_TEST_VARIANT_ID, variant_id);
        SavedData::SetString(KEY_AB_TEST_VARIANT_PARAMETERS, variant.parameters);
        // Comes after the fields and the saved values, so a state listener finds the finished
        // assignment.
        SetState(STATE_ENABLED);
        Logging::WimoLogger::Log("ABTesting selected test: " + std::to_string(test_id) +
                                 ", variant: " + std::to_string(variant_id));
        return;
      }
    }
  }
  // Reached without settings, without a chosen test or with a test that has no variants. Nothing
  // was saved on these paths.
  SetState(STATE_DISABLED);
}

void ABTesting::Reset() {
  OnStateChanged.Clear();
  // Written directly, not through SetState, so that resetting raises no event.
  internalState = STATE_DISABLED;
  test_id = 0;
  variant_id = 0;
  variant_parameters.reset();
}

}  // namespace WimoWORKS
