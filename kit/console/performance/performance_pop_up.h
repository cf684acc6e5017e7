#pragma once
// The draggable pop-up with the frame rate and the memory use. Each frame
// the digits are written in place into two fixed character templates and
// handed to the indicators; nothing is allocated.
//
// Unavailable figures: a frame time of 0 shows 0 fps; a memory figure below 0
// shows as four blanks and "-", and with it, or with a total of 0 or less,
// the percentage shows " -.-" and the graph gets 0.

#include <array>
#include <cstdint>

#include "engine/core/object.h"
#include "kit/console/performance/indicator.h"
#include "kit/console/performance/wimo_dragable_ui.h"

namespace WimoWORKS::PerformanceMonitor {

class PerformancePopUp : public WimoDragableUI {
 public:
  static constexpr int BYTES_IN_MB = 1048576;
  static constexpr char FRAME_TEMPLATE[] = "FPS: ___";
  static constexpr char MEMORY_TEMPLATE[] = "Memory: _____ MB / _____ MB (__._ %)";

  engine::Ref<Indicator> frameIndicator;
  engine::Ref<Indicator> memoryIndicator;
  std::array<char, sizeof(FRAME_TEMPLATE) - 1> frameData{};
  std::array<char, sizeof(MEMORY_TEMPLATE) - 1> memoryData{};
  int totalMemory = 0;
  int fps = 0;
  float percent = 0;

  void OnExpand() override;
  void OnCollapse() override;
  void UpdateMaxMemory();
  void UpdateFPS();
  void UpdateCurrentMemory();
  static char GetPlace(int value, int place, bool showZero);
  // The per-frame work: both figures, then both indicators.
  void Refresh();

  void Start() override;
  void Update() override { Refresh(); }
  const char* TypeName() const override { return "PerformancePopUp"; }

 private:
  bool memoryKnown_ = false;
};

}  // namespace WimoWORKS::PerformanceMonitor
