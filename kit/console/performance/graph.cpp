/*
 * Prepares a graph's bands, hands them to the background and the line, and fills its own rectangle
 * with one colour. Init must run before the graph is used, since both helpers receive their bands
 * there; later values go straight to the line.
 */
#include "kit/console/performance/graph.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace WimoWORKS::PerformanceMonitor::Graph {

void Graph::Init() {
  // Bands with equal values keep their layout order.
  std::stable_sort(sections.begin(), sections.end(),
                   [](const GraphVerticalSection& a, const GraphVerticalSection& b) {
                     return a.value > b.value;
                   });
  if (BackgroundRenderer* bg = backgroundRenderer.get()) {
    // This gives the background its height, which the graph's own size and the line's setup below
    // rely on. Bands totalling 100 make the graph 130 high with the default padding.
    bg->SetSections(sections);
    bg->secondsToSave = secondsToSave;
    bg->UpdateHorizontalLegend();
    if (rectTransform() && bg->rectTransform())
      rectTransform()->SetSizeWithCurrentAnchors(
          1, bg->rectTransform()->rect().height + bottomPadding);
  }
  if (UILineRenderer* line = lineRenderer.get()) {
    line->Init(secondsToSave, backgroundRenderer ? backgroundRenderer->rectTransform() : nullptr);
    line->SetSections(sections);
  }
}

void Graph::AddValue(float value) {
  if (lineRenderer) lineRenderer->AddValue(value);
}

engine::Color Graph::GetColorForIndicator() const {
  if (!lineRenderer) return engine::Color::white();
  return useMaxValueForIndicator ? lineRenderer->maxValueColor : lineRenderer->minValueColor;
}

void Graph::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  const engine::Rect r = rectTransform() ? rectTransform()->rect() : engine::Rect{};
  const float w = r.width, h = r.height;
  // The corners start at local (0, 0), so the fill matches the rectangle only with a bottom-left
  // pivot.
  vh.AddVert({0, h, 0}, color);
  vh.AddVert({w, h, 0}, color);
  vh.AddVert({w, 0, 0}, color);
  vh.AddVert({0, 0, 0}, color);
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

}  // namespace WimoWORKS::PerformanceMonitor::Graph
