#pragma once
// Android device class, computed once from the engine's device facts: an
// emulator model ("sdk", "emulator", "genymotion") is a desktop; a handheld
// whose screen diagonal (pixels over dots per inch) exceeds 6.5 inches is a
// tablet; anything else is a phone.

#include <string>

#include "kit/analytics/wimo_pulse/i_device_info.h"

namespace WimoWORKS::WimoPulse {

class AndroidDeviceInfo : public IDeviceInfo {
 public:
  static constexpr double TABLET_DIAGONAL_INCHES = 6.5;

  AndroidDeviceInfo();
  DeviceType GetDeviceType() override { return type; }

  // The rule, for any device facts.
  static DeviceType Classify(const std::string& model, int width, int height, float dpi,
                             bool handheld);

  DeviceType type = DeviceType::phone;
};

}  // namespace WimoWORKS::WimoPulse
