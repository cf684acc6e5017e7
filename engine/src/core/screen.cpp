/*
 * Sets the screen size with each side at least 1, so zero or negative input becomes 1, and
 * restores the default screen and device values.
 */
#include "engine/core/screen.h"

namespace engine {

void Screen::SetResolution(int w, int h) {
  width_ = w > 0 ? w : 1;
  height_ = h > 0 ? h : 1;
}

void Screen::Reset() {
  width_ = 1024;
  height_ = 768;
  dpi_ = 160;
  safe_area_set_ = false;
  cutouts_.clear();
  orientation_ = ScreenOrientation::LandscapeLeft;
}

void SystemInfo::Reset() {
  deviceModel = "Linux Stand-in Tablet";
  systemMemorySize = 4096;
  deviceType = DeviceType::Handheld;
}

}  // namespace engine
