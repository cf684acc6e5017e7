/*
 * Shows a value as text and colour, passes it on to an optional graph, and grows or shrinks its
 * own height around that graph. Start records the collapsed size and initialises the graph, so it
 * has to run before Expand or Collapse.
 */
#include "kit/console/performance/indicator.h"

namespace WimoWORKS::PerformanceMonitor {

void Indicator::Start() {
  rectTransform = GetComponent<engine::RectTransform>();
  if (rectTransform) size = rectTransform->rect().size();
  if (graph) graph->Init();
}

void Indicator::SetValue(engine::Color color, const std::string& value) {
  if (valueText) valueText->text = value;
  if (image) image->color = color;
}

void Indicator::SetValue(const char* text, size_t length, float value) {
  if (valueText) valueText->text.assign(text, length);
  if (Graph::Graph* g = graph.get()) {
    // The value is added before the colour is read, so the colour can reflect it.
    if (g->lineRenderer) g->lineRenderer->AddValue(value);
    if (image) image->color = g->GetColorForIndicator();
  }
}

void Indicator::Expand() {
  if (!graph) return;
  graph->gameObject()->SetActive(true);
  Resize(true);
}

void Indicator::Collapse() {
  if (!graph) return;
  graph->gameObject()->SetActive(false);
  Resize(false);
}

void Indicator::Resize(bool expand) {
  if (!graph || !graph->rectTransform()) return;
  const float h = graph->rectTransform()->rect().height;
  // The stored size changes by the graph's height: 40 becomes 170 with a graph of 130, and
  // collapsing returns it to 40. Expand and Collapse must therefore alternate.
  size.y += expand ? h : -h;
  if (engine::RectTransform* r = rectTransform.get()) {
    r->SetSizeWithCurrentAnchors(0, size.x);
    r->SetSizeWithCurrentAnchors(1, size.y);
  }
}

}  // namespace WimoWORKS::PerformanceMonitor
