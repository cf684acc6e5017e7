#pragma once
// A scrolling value graph: fills its rectangle with its colour, sorts the
// bands once (highest value first) and sets up the background and the line.

#include <memory>
#include <vector>

#include "engine/scene/prefab.h"
#include "engine/ui/graphic.h"
#include "kit/console/performance/background_renderer.h"
#include "kit/console/performance/graph_vertical_section.h"
#include "kit/console/performance/ui_line_renderer.h"

namespace WimoWORKS::PerformanceMonitor::Graph {

class Graph : public engine::Graphic {
 public:
  std::vector<GraphVerticalSection> sections;
  engine::Ref<BackgroundRenderer> backgroundRenderer;
  engine::Ref<UILineRenderer> lineRenderer;
  std::shared_ptr<engine::Prefab> labelTemplate;
  float secondsToSave = 60;
  float bottomPadding = 30;
  bool useMaxValueForIndicator = false;

  void Init();
  void AddValue(float value);
  engine::Color GetColorForIndicator() const;
  void OnPopulateMesh(engine::VertexHelper& vh) override;
  const char* TypeName() const override { return "Graph"; }
};

}  // namespace WimoWORKS::PerformanceMonitor::Graph
