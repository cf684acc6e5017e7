/*
 * Builds the controllers on first access and hands out plain pointers to them. Lookups go through
 * indicators(), so no caller has to set the map up first, and the map stays the owner of each
 * controller.
 */
#include "kit/foundation/indicators/indicator_manager.h"

#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {
std::map<IndicatorType, std::unique_ptr<IndicatorController>> g_indicators;
bool g_made = false;
}  // namespace

std::map<IndicatorType, std::unique_ptr<IndicatorController>>& IndicatorManager::indicators() {
  if (!g_made) {
    g_made = true;
    using F = IndicatorController;
    // `initial` counts only while nothing is stored for the type; a stored integer wins over it.
    auto add = [](IndicatorType t, int32_t initial) {
      g_indicators[t] = std::make_unique<IndicatorController>(t, initial);
    };
    add(IndicatorType::Music, F::enabled | F::value);
    add(IndicatorType::Sounds, F::enabled | F::value);
    // Bit 2 alone: the value is on while the setting is not offered.
    add(IndicatorType::Vibration, F::value);
    add(IndicatorType::Notifications, F::enabled | F::value);
  }
  return g_indicators;
}

IndicatorController* IndicatorManager::GetController(IndicatorType type) {
  auto& map = indicators();
  auto it = map.find(type);
  if (it == map.end()) {
    Logging::WimoLogger::LogError("Indicator not added to list");
    return nullptr;
  }
  return it->second.get();
}

// Destroys the controllers, so pointers got from GetController before this call must not be used
// afterwards.
void IndicatorManager::Reset() {
  g_indicators.clear();
  g_made = false;
}

}  // namespace WimoWORKS
