/*
 * Sorts the device into desktop, tablet or phone by model name and screen size. The classification
 * happens once, in the AndroidDeviceInfo constructor, when DeviceInfo::Instance first creates its
 * shared object.
 */
#include "kit/analytics/wimo_pulse/device_info.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/core/screen.h"
#include "kit/analytics/wimo_pulse/android_device_info.h"

namespace WimoWORKS::WimoPulse {

AndroidDeviceInfo::AndroidDeviceInfo()
    : type(Classify(engine::SystemInfo::deviceModel, engine::Screen::width(),
                    engine::Screen::height(), engine::Screen::dpi(),
                    engine::SystemInfo::deviceType == engine::DeviceType::Handheld)) {}

// Emulator names are tested first and win over any screen size. A large screen counts as a tablet
// only on a handheld.
DeviceType AndroidDeviceInfo::Classify(const std::string& model, int width, int height, float dpi,
                                       bool handheld) {
  std::string lower = model;
  // std::tolower is undefined for negative values, hence the unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* emulator : {"sdk", "emulator", "genymotion"})
    if (lower.find(emulator) != std::string::npos) return DeviceType::desktop;
  // Widened before multiplying, so large dimensions cannot overflow int.
  int64_t squares = static_cast<int64_t>(width) * width + static_cast<int64_t>(height) * height;
  // A density of 0 gives an infinite diagonal.
  double diagonal = std::sqrt(static_cast<double>(squares)) / static_cast<double>(dpi);
  return handheld && diagonal > TABLET_DIAGONAL_INCHES ? DeviceType::tablet : DeviceType::phone;
}

DeviceInfo::DeviceInfo() : info(std::make_unique<AndroidDeviceInfo>()) {}

DeviceInfo& DeviceInfo::Instance() {
  // std::make_unique cannot reach the private constructor.
  if (!instance) instance.reset(new DeviceInfo());
  return *instance;
}

// References from Instance() dangle after this.
void DeviceInfo::Reset() {
  instance.reset();
}

}  // namespace WimoWORKS::WimoPulse
