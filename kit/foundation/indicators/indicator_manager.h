#pragma once
// The four setting indicators, made on first use (Vibration starts not
// enabled, the others enabled; all start on). Main thread; the saved data
// must have been initialised before the first use.

#include <map>
#include <memory>

#include "engine/core/static_reset.h"
#include "kit/foundation/indicators/indicator_controller.h"

namespace WimoWORKS {

class IndicatorManager {
 public:
  // Null, with the error "Indicator not added to list" logged, for a type
  // outside the map.
  static IndicatorController* GetController(IndicatorType type);
  static std::map<IndicatorType, std::unique_ptr<IndicatorController>>& indicators();
  // Forgets the controllers; the next use reads the store again (tests).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
};

}  // namespace WimoWORKS
