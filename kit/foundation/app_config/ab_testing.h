#pragma once
// A/B test assignment.
//
// A new player is put into at most one test of the configuration, and into
// one of its variants, when the first configuration of the first run is
// applied; the assignment is kept in saved data for every later run. Tests
// are eligible when their own country list holds the configuration's country
// (or is "ALL"); their percentages (fractions of 1) add up over the eligible
// tests in list order, and one draw r in [0, 1) picks the first test whose
// running sum is above r. A chosen test without variants assigns nothing.
// Main thread.

#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/static_reset.h"

namespace WimoWORKS {

class ABTesting {
 public:
  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_INITIALIZING = 1;
  static constexpr int STATE_ENABLED = 2;
  static constexpr const char* KEY_AB_TEST_ID = "ab_test_id";
  static constexpr const char* KEY_AB_TEST_VARIANT_ID = "ab_test_variant_id";
  static constexpr const char* KEY_AB_TEST_VARIANT_PARAMETERS = "ab_test_variant_parameters";

  // Raised by the state setter with the new state, only on a change.
  static inline engine::Event<int> OnStateChanged;

  // The assignment; test_id 0 means none.
  static inline int test_id = 0;
  static inline int variant_id = 0;
  static inline std::optional<std::string> variant_parameters;

  static int state() { return internalState; }
  static void SetState(int value);

  // After SavedData.Init: a first run waits for the first configuration; a
  // later run restores the stored assignment.
  static void Init();
  // While a configuration is applied: assigns a test, on a first run only.
  static void AssignTest();
  static void DisableTest() { SetState(STATE_DISABLED); }

  // "ALL", or ";"-separated codes compared with the configuration's country
  // exactly (case-sensitive, nothing trimmed); an empty list gives false.
  static bool CountriesStringHasCurrentCountry(const std::string& _countries_str);

  // The assignment rule: the index of the chosen test for the draw `r`, or
  // -1 when none is chosen.
  template <typename Tests>
  static int ChooseTest(const Tests& tests, double r);

  // Back to the start state (tests).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  static inline int internalState = STATE_DISABLED;
};

template <typename Tests>
int ABTesting::ChooseTest(const Tests& tests, double r) {
  double sum = 0;
  int index = 0;
  for (const auto& test : tests) {
    if (CountriesStringHasCurrentCountry(test.enabled_countries)) {
      sum += test.percentage;
      if (r < sum) return index;
    }
    ++index;
  }
  return -1;
}

}  // namespace WimoWORKS
