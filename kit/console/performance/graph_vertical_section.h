#pragma once
// One colour band of a scrolling graph, set in the layout.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace WimoWORKS::PerformanceMonitor::Graph {

struct GraphVerticalSection {
  engine::Color color = engine::Color::white();
  engine::Color indicatorColor = engine::Color::white();
  int size = 0;   // height of the band in graph pixels
  int value = 0;  // the value at the band's top edge
  // The band's value label; made from the label template when missing.
  engine::Ref<engine::Text> textElement;
};

}  // namespace WimoWORKS::PerformanceMonitor::Graph
