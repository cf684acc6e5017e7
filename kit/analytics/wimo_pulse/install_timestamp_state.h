#pragma once

#include <cstdint>

namespace WimoWORKS::WimoPulse {

// Where the install time comes from.
enum class InstallTimestampState : int32_t { Device = 0, WaitingForConfig = 1, Cached = 2 };

}  // namespace WimoWORKS::WimoPulse
