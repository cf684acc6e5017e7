#pragma once

#include <cstdint>

namespace WimoWORKS {

// The persistent on/off settings of the game's settings screen.
enum class IndicatorType : int32_t { Music = 0, Sounds = 1, Vibration = 2, Notifications = 3 };

}  // namespace WimoWORKS
