/*
 * Restores a stored A/B assignment at start-up: a first run waits in the initializing state, a
 * stored test id of 0 disables testing, and any other id brings back its variant.
 */
#include "kit/foundation/ab_testing.h"

#include "kit/foundation/saved_data.h"

namespace WimoWORKS {

void ABTesting::Init() {
  if (SavedData::first_run) {
    state = STATE_INITIALIZING;
    return;
  }
  test_id = SavedData::GetInt("ab_test_id", 0);
  if (test_id == 0) {
    state = STATE_DISABLED;
    return;
  }
  state = STATE_ENABLED;
  variant_id = SavedData::GetInt("ab_test_variant_id", 0);
  if (SavedData::pairs.count("ab_test_variant_parameters"))
    variant_parameters = SavedData::GetString("ab_test_variant_parameters");
}

}  // namespace WimoWORKS
