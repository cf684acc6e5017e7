/*
 * Keeps process-wide display and device facts in inline statics, so every source file that
 * includes it shares one copy and can read it without creating an object. Screen's getters return
 * whatever its setters stored last, while SystemInfo's fields are assigned directly. The safe area
 * alone is derived when it has not been set.
 */
#pragma once
// Screen and device facts. Set by the front end; settable by tests.

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Values start at 1, so a zero-initialised orientation matches no enumerator.
enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetResolution(int w, int h);
  static float dpi() { return dpi_; }
  static void SetDpi(float d) { dpi_ = d; }
  // Area not covered by notches and rounded corners, in pixels from bottom-left.
  static Rect safeArea() { return safe_area_set_ ? safe_area_ : Rect(0, 0, float(width_), float(height_)); }
  static void SetSafeArea(Rect r) { safe_area_ = r; safe_area_set_ = true; }
  // The old rectangle stays stored but unread; safeArea() follows the current size again, giving
  // (0, 0, 1024, 768) at the defaults.
  static void ClearSafeArea() { safe_area_set_ = false; }
  // Returns the live list, so a held reference sees what a later SetCutouts stores.
  static const std::vector<Rect>& cutouts() { return cutouts_; }
  static void SetCutouts(std::vector<Rect> c) { cutouts_ = std::move(c); }
  static ScreenOrientation orientation() { return orientation_; }
  // Only stores the value: width and height are not swapped, and the autorotate flags are not
  // consulted.
  static void SetOrientation(ScreenOrientation o) { orientation_ = o; }
  static inline bool autorotateToPortrait = true;
  static inline bool autorotateToPortraitUpsideDown = true;
  static inline bool autorotateToLandscapeLeft = true;
  static inline bool autorotateToLandscapeRight = true;
  static inline int sleepTimeout = -2;  // system setting
  static void Reset();

 private:
  static inline int width_ = 1024;
  static inline int height_ = 768;
  static inline float dpi_ = 160;
  static inline Rect safe_area_;
  // A separate flag lets an empty rectangle count as a set safe area.
  static inline bool safe_area_set_ = false;
  static inline std::vector<Rect> cutouts_;
  static inline ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
};

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

class SystemInfo {
 public:
  static inline std::string deviceModel = "Linux Stand-in Tablet";
  static inline std::string deviceName = "standin";
  static inline std::string deviceUniqueIdentifier = "00000000000000000000000000000000";
  static inline std::string operatingSystem = "Android OS 13 / API-33";
  static inline int systemMemorySize = 4096;  // MB
  static inline int processorCount = 8;
  static inline DeviceType deviceType = DeviceType::Handheld;
  static void Reset();
};

}  // namespace engine
