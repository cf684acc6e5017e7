/*
 * Turns frame time and memory readings into fixed-width text plus a graph value for two
 * indicators. Start copies the templates and stores the total memory; after that, Refresh
 * overwrites single characters in place, so the offsets used here must match the template strings
 * in the header. UpdateCurrentMemory divides by the total that UpdateMaxMemory stored, so the
 * total has to be read first.
 */
#include "kit/console/performance/performance_pop_up.h"

#include <climits>
#include <cstring>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "kit/foundation/tools/wimo_tools.h"

namespace WimoWORKS::PerformanceMonitor {

namespace {

char Digit(int value, int place) {
  return char('0' + (value / place) % 10);
}

// Five places ending at `last`; leading zeros blank, the units always shown.
void WriteFiveDigits(char* field, int value) {
  if (value < 0) {
    std::memcpy(field, "    -", 5);
    return;
  }
  // Only the last five digits fit the field: 123456 is written as 23456, and 8192 as a blank
  // followed by 8192.
  value %= 100000;
  bool shown = false;
  int place = 10000;
  for (int i = 0; i < 5; ++i, place /= 10) {
    const char d = Digit(value, place);
    shown = shown || d != '0' || i == 4;
    field[i] = shown ? d : ' ';
  }
}

// Returns -1 while no WimoTools instance exists; WriteFiveDigits and UpdateCurrentMemory treat a
// negative figure as unknown.
int MemoryFigure(bool total) {
  WimoTools* tools = WimoTools::instance.get();
  if (!tools) return -1;
  return total ? tools->GetTotalAvailableMemory() : tools->GetCurrentlyUsedMemory();
}

}  // namespace

char PerformancePopUp::GetPlace(int value, int place, bool showZero) {
  if (place <= 0) return ' ';
  const char d = Digit(value < 0 ? -value : value, place);
  return d == '0' && !showZero ? ' ' : d;
}

void PerformancePopUp::Start() {
  totalMemory = engine::SystemInfo::systemMemorySize;
  std::memcpy(frameData.data(), FRAME_TEMPLATE, frameData.size());
  std::memcpy(memoryData.data(), MEMORY_TEMPLATE, memoryData.size());
  UpdateMaxMemory();
}

void PerformancePopUp::UpdateMaxMemory() {
  totalMemory = MemoryFigure(true);
  WriteFiveDigits(memoryData.data() + 19, totalMemory);
}

void PerformancePopUp::UpdateFPS() {
  const float dt = engine::Time::unscaledDeltaTime();
  if (dt > 0) {
    const float f = 1.0f / dt;
    // Converting a float of 2^31 or more to int is undefined, so an extremely short frame is
    // clamped instead.
    fps = f < 2147483648.0f ? int(f) : INT_MAX;
  } else {
    fps = 0;
  }
  // Only the hundreds place may go blank: 60 fps reads " 60" and 5 fps reads " 05".
  frameData[5] = GetPlace(fps, 100, false);
  frameData[6] = GetPlace(fps, 10, true);
  frameData[7] = GetPlace(fps, 1, true);
}

void PerformancePopUp::UpdateCurrentMemory() {
  const int used = MemoryFigure(false);
  WriteFiveDigits(memoryData.data() + 8, used);
  memoryKnown_ = used >= 0 && totalMemory > 0;
  if (!memoryKnown_) {
    percent = 0;
    memoryData[29] = ' ';
    memoryData[30] = '-';
    memoryData[32] = '-';
    return;
  }
  percent = float(used) / float(totalMemory);
  // The percentage is handled in tenths so that integer digits suffice: 512 of 4096 gives 0.125,
  // then 125, shown as "12.5". Index 31 is the template's own point and is skipped.
  const float tenths = percent * 1000.0f;
  const int p = tenths < float(INT_MAX) ? int(tenths) : INT_MAX;
  memoryData[29] = GetPlace(p, 100, false);
  memoryData[30] = GetPlace(p, 10, true);
  memoryData[32] = GetPlace(p, 1, true);
}

void PerformancePopUp::Refresh() {
  UpdateFPS();
  UpdateCurrentMemory();
  if (frameIndicator) frameIndicator->SetValue(frameData.data(), frameData.size(), float(fps));
  if (memoryIndicator)
    memoryIndicator->SetValue(memoryData.data(), memoryData.size(), percent * 100);
}

void PerformancePopUp::OnExpand() {
  if (frameIndicator) frameIndicator->Expand();
  if (memoryIndicator) memoryIndicator->Expand();
}

void PerformancePopUp::OnCollapse() {
  if (frameIndicator) frameIndicator->Collapse();
  if (memoryIndicator) memoryIndicator->Collapse();
}

}  // namespace WimoWORKS::PerformanceMonitor
