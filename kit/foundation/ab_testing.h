#pragma once
// A/B test assignment.
//
// TO BE COMPLETED (A/B testing): Init restores or awaits the assignment;
// assigning a test from the configuration is still to come. Main thread.

#include <optional>
#include <string>

namespace WimoWORKS {

class ABTesting {
 public:
  static constexpr int STATE_DISABLED = 0;
  static constexpr int STATE_INITIALIZING = 1;
  static constexpr int STATE_ENABLED = 2;

  static inline int state = STATE_DISABLED;
  static inline int test_id = 0;
  static inline int variant_id = 0;
  static inline std::optional<std::string> variant_parameters;

  // After SavedData.Init: a first run waits for the first configuration; a
  // later run restores the stored assignment.
  static void Init();
};

}  // namespace WimoWORKS
