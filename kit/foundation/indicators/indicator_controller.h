#pragma once
// One setting indicator: whether the setting is offered (enabled) and its
// value, both kept as bits of one integer in the saved data under
// "WimoIndicator_" + the type's name. A change of either flag is stored
// first, then its event is raised; setting a flag to what it is does
// nothing. Bits other than the two flags are kept. Main thread; the saved
// data must have been initialised.

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "kit/foundation/indicators/indicator_type.h"

namespace WimoWORKS {

class IndicatorController {
 public:
  enum IndicatorSaveFlags : int32_t { enabled = 1, value = 2 };

  static constexpr const char* INDICATOR_SAVE_PREFIX = "WimoIndicator_";
  static constexpr int32_t DEFAULT_STATE = enabled | value;

  // Reads the stored flags, `initial` when nothing is stored.
  IndicatorController(IndicatorType type, int32_t initial = DEFAULT_STATE);

  static std::string TypeName(IndicatorType type);

  bool Enabled() const { return (state & enabled) != 0; }
  void SetEnabled(bool on);
  bool Value() const { return (state & value) != 0; }
  void SetValue(bool on);
  // Whether the flag changed; a change is stored at once.
  bool SetFlag(IndicatorSaveFlags flag, bool on);

  std::string saved_data_key;
  int32_t state = DEFAULT_STATE;
  engine::Event<bool> OnValueChanged;
  engine::Event<bool> OnEnabledChanged;
};

}  // namespace WimoWORKS
