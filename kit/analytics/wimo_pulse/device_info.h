#pragma once
// The device classifier of this build (always the Android one), made on
// first use. Main thread.

#include <memory>

#include "kit/analytics/wimo_pulse/i_device_info.h"

namespace WimoWORKS::WimoPulse {

class DeviceInfo {
 public:
  static DeviceInfo& Instance();
  DeviceType GetDeviceType() { return info->GetDeviceType(); }
  // Forgets the instance, so the next use classifies again (tests).
  static void Reset();

 private:
  DeviceInfo();
  std::unique_ptr<IDeviceInfo> info;
  static inline std::unique_ptr<DeviceInfo> instance;
};

}  // namespace WimoWORKS::WimoPulse
