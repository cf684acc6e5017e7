#pragma once
// The bands of a graph as stacked rectangles (lowest value at the bottom),
// with a value label at each band's top edge and time labels along the
// bottom. The mesh is in the element's own units from its pivot, so the
// layout gives it a bottom-left pivot.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/prefab.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "kit/console/performance/graph_vertical_section.h"

namespace WimoWORKS::PerformanceMonitor::Graph {

class BackgroundRenderer : public engine::Graphic {
 public:
  std::vector<engine::Ref<engine::Text>> horizontalSection;  // the time labels
  std::vector<GraphVerticalSection> sections;                // sorted, highest value first
  std::shared_ptr<engine::Prefab> labelTemplate;
  float secondsToSave = 60;
  int index = 0;

  void OnPopulateMesh(engine::VertexHelper& vh) override;
  void RenderRect(engine::VertexHelper& vh, float start_x, float start_y, float end_x, float end_y,
                  engine::Color color);
  void SetSections(const std::vector<GraphVerticalSection>& list);
  void UpdateSize();
  void SetSecondsToSave(float seconds);
  void UpdateVerticalLegend();
  void UpdateHorizontalLegend();
  void CreateLegend(std::shared_ptr<engine::Prefab> label_template);
  const char* TypeName() const override { return "BackgroundRenderer"; }

 private:
  engine::Text* SpawnLegendText();
};

}  // namespace WimoWORKS::PerformanceMonitor::Graph
