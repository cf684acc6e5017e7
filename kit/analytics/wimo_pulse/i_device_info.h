#pragma once

#include "kit/analytics/wimo_pulse/wimo_pulse_types.h"

namespace WimoWORKS::WimoPulse {

// A platform's device classifier.
class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
  virtual DeviceType GetDeviceType() = 0;
};

}  // namespace WimoWORKS::WimoPulse
