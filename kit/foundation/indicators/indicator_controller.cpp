/*
 * Holds one setting's flags in memory with a write-through copy in the saved data. Both setters go
 * through SetFlag, and its result decides whether an event is raised, so a handler that reads the
 * state back already finds the new value.
 */
#include "kit/foundation/indicators/indicator_controller.h"

#include "kit/foundation/saved_data/saved_data.h"

namespace WimoWORKS {

// The key must be built before the state, whose initialiser reads the store with it; the members'
// declaration order in the class ensures this.
IndicatorController::IndicatorController(IndicatorType type, int32_t initial)
    : saved_data_key(INDICATOR_SAVE_PREFIX + TypeName(type)),
      state(SavedData::GetInt(saved_data_key, initial)) {}

std::string IndicatorController::TypeName(IndicatorType type) {
  switch (type) {
    case IndicatorType::Music:
      return "Music";
    case IndicatorType::Sounds:
      return "Sounds";
    case IndicatorType::Vibration:
      return "Vibration";
    case IndicatorType::Notifications:
      return "Notifications";
  }
  // A value outside the enum still gets its own key: 7 gives "WimoIndicator_7".
  return std::to_string(static_cast<int32_t>(type));
}

void IndicatorController::SetEnabled(bool on) {
  if (SetFlag(enabled, on)) OnEnabledChanged.Invoke(on);
}

void IndicatorController::SetValue(bool on) {
  if (SetFlag(value, on)) OnValueChanged.Invoke(on);
}

bool IndicatorController::SetFlag(IndicatorSaveFlags flag, bool on) {
  if (((state & flag) != 0) == on) return false;
  // Only the given bit changes: state 3 with `enabled` turned off becomes 3 & ~1 = 2, so the value
  // survives.
  state = on ? (state | flag) : (state & ~flag);
  SavedData::SetInt(saved_data_key, state);
  return true;
}

}  // namespace WimoWORKS
