#pragma once

#include "kit/analytics/wimo_pulse/i_device_info.h"

namespace WimoWORKS::WimoPulse {

// iOS devices always count as phones.
class iOSDeviceInfo : public IDeviceInfo {
 public:
  DeviceType GetDeviceType() override { return DeviceType::phone; }
};

}  // namespace WimoWORKS::WimoPulse
