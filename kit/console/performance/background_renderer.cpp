/*
 * Draws the bands of a graph as a mesh and places the labels that belong to them. SetSections
 * copies the bands, fits the element's height to their sum, marks the mesh for rebuilding and
 * refreshes the value labels. The mesh and the value labels both walk the list backwards, from the
 * lowest band upward, so they agree only while it is sorted highest value first.
 */
#include "kit/console/performance/background_renderer.h"

#include <string>

#include "engine/scene/instantiate.h"
#include "engine/ui/rect_transform.h"

namespace WimoWORKS::PerformanceMonitor::Graph {

void BackgroundRenderer::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  if (sections.empty()) return;
  // The vertices were just cleared, so numbering has to restart at 0 or the triangles would point
  // past them.
  index = 0;
  const float w = rectTransform() ? rectTransform()->rect().width : 0;
  float y = 0;
  // With sizes {20, 30} in the list, the last band covers 0 to 30 and the first one 30 to 50.
  for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
    RenderRect(vh, 0, y, w, y + float(it->size), it->color);
    y += float(it->size);
  }
}

void BackgroundRenderer::RenderRect(engine::VertexHelper& vh, float start_x, float start_y,
                                    float end_x, float end_y, engine::Color c) {
  vh.AddVert({start_x, start_y, 0}, c);
  vh.AddVert({start_x, end_y, 0}, c);
  vh.AddVert({end_x, end_y, 0}, c);
  vh.AddVert({end_x, start_y, 0}, c);
  // The two triangles share the diagonal between the first and third corner. index is the
  // rectangle's first vertex: 0 for the first, 4 for the second, and so on.
  vh.AddTriangle(index, index + 1, index + 2);
  vh.AddTriangle(index + 2, index + 3, index);
  index += 4;
}

void BackgroundRenderer::SetSections(const std::vector<GraphVerticalSection>& list) {
  // Labels spawned later are stored in this copy, not in the caller's list.
  sections = list;
  UpdateSize();
}

void BackgroundRenderer::UpdateSize() {
  int total = 0;
  for (const GraphVerticalSection& s : sections) total += s.size;
  // Axis 1 is the vertical one; the width stays as the layout set it.
  if (rectTransform()) rectTransform()->SetSizeWithCurrentAnchors(1, float(total));
  SetVerticesDirty();
  UpdateVerticalLegend();
}

void BackgroundRenderer::SetSecondsToSave(float seconds) {
  secondsToSave = seconds;
  UpdateHorizontalLegend();
}

engine::Text* BackgroundRenderer::SpawnLegendText() {
  // Dereferences the template unchecked, so callers must test labelTemplate first.
  engine::SceneObject* copy = engine::Instantiate(*labelTemplate, transform());
  if (!copy) return nullptr;
  engine::Text* text = copy->GetComponent<engine::Text>();
  if (!text) text = copy->GetComponentInChildren<engine::Text>(true);
  return text;
}

void BackgroundRenderer::UpdateVerticalLegend() {
  float top = 0;
  for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
    top += float(it->size);
    if (!it->textElement && labelTemplate) it->textElement = SpawnLegendText();
    engine::Text* label = it->textElement.get();
    if (!label) continue;
    engine::RectTransform* r = label->rectTransform();
    // Lowering the label by half its height puts its upper edge on the band's top when its pivot
    // is centred: top 30 and height 14 give a position of 23.
    const float half = r ? r->rect().height / 2 : 0;
    engine::Transform* t = label->transform();
    const engine::Vector3 p = t->localPosition();
    if (r) {
      // The rectangle drives the local position, so move it through its anchors.
      const engine::Vector2 a = r->anchoredPosition();
      // The anchored position is shifted by the distance between the wanted and the current local
      // position, so the result does not depend on where the anchors lie.
      r->SetAnchoredPosition({a.x, a.y + (top - half) - p.y});
    } else {
      t->SetLocalPosition({p.x, top - half, p.z});
    }
    label->text = std::to_string(it->value);
  }
}

void BackgroundRenderer::UpdateHorizontalLegend() {
  const size_t n = horizontalSection.size();
  if (n == 0) return;
  const float w = rectTransform() ? rectTransform()->rect().width : 0;
  // Labels span the full width, so n labels have n - 1 gaps; a single label gets steps of 0
  // instead of a division by zero. Four labels over a width of 300 and 60 seconds read -60s, -40s,
  // -20s and -0s at 0, 100, 200 and 300.
  const float dx = n > 1 ? w / float(n - 1) : 0;
  const float dt = n > 1 ? secondsToSave / float(n - 1) : 0;
  float x = 0;
  float seconds = secondsToSave;
  for (const engine::Ref<engine::Text>& ref : horizontalSection) {
    engine::Text* label = ref.get();
    if (!label) continue;
    engine::Transform* t = label->transform();
    const engine::Vector3 p = t->localPosition();
    if (engine::RectTransform* r = label->rectTransform()) {
      const engine::Vector2 a = r->anchoredPosition();
      r->SetAnchoredPosition({a.x + (x - p.x), a.y});
    } else {
      t->SetLocalPosition({x, p.y, p.z});
    }
    label->text = "-" + std::to_string(int(seconds)) + "s";
    x += dx;
    seconds -= dt;
  }
}

void BackgroundRenderer::CreateLegend(std::shared_ptr<engine::Prefab> label_template) {
  // A null template leaves the current one and its labels untouched.
  if (!label_template) return;
  labelTemplate = std::move(label_template);
  UpdateVerticalLegend();
  UpdateHorizontalLegend();
}

}  // namespace WimoWORKS::PerformanceMonitor::Graph
