/*
 * Moves a panel with the pointer and switches it between two states by button. A click flips the
 * flag, runs the subclass hook, lays out the canvases and then fits the height. OnDrag relies on
 * the offset stored by OnBeginDrag.
 */
#include "kit/console/performance/wimo_dragable_ui.h"

#include "engine/ui/canvas.h"

namespace WimoWORKS::PerformanceMonitor {

void WimoDragableUI::Awake() {
  rectTransform = GetComponent<engine::RectTransform>();
  if (engine::Button* b = expandCollapseButton.get()) {
    click_ = b->onClick.AddListener([this] { ExpandCollapse(); });
    // Remembers the button that received the listener, so OnDestroy detaches from that one even if
    // the public field has changed since.
    subscribed_ = b;
  }
  if (expandCollapseButtonText) expandCollapseButtonText->text = EXPAND_TEXT;
}

void WimoDragableUI::OnDestroy() {
  if (engine::Button* b = subscribed_.get()) b->onClick.RemoveListener(click_);
  subscribed_.reset();
}

void WimoDragableUI::ExpandCollapse() {
  expanded = !expanded;
  if (expandCollapseButtonText)
    expandCollapseButtonText->text = expanded ? COLLAPSE_TEXT : EXPAND_TEXT;
  if (expanded)
    OnExpand();
  else
    OnCollapse();
  // Runs after the hooks and before Resize, which sums the children's current heights.
  for (engine::Canvas* c : engine::SceneObject::FindObjectsOfType<engine::Canvas>()) {
    c->Layout();
    if (engine::RectTransform* r = c->rectTransform()) r->Relayout();
  }
  Resize();
}

// Counts direct children only, and those without a RectTransform add nothing: heights 20, 30 and
// 100 give 200 with the padding.
void WimoDragableUI::Resize() {
  engine::RectTransform* own = rectTransform.get();
  if (!own) return;
  float height = PADDING;
  engine::Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* r = t->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>())
      height += r->rect().height;
  own->SetSizeWithCurrentAnchors(1, height);
}

void WimoDragableUI::OnBeginDrag(const engine::PointerEventData& e) {
  position = {e.position.x, e.position.y, 0};
  // A panel at (80, 90) grabbed at (100, 100) stores (-20, -10).
  offset = transform()->position() - position;
}

void WimoDragableUI::OnDrag(const engine::PointerEventData& e) {
  position = {e.position.x, e.position.y, 0};
  const engine::Vector3 target = position + offset;
  engine::RectTransform* own = rectTransform.get();
  if (!own) {
    transform()->SetPosition(target);
    return;
  }
  // The rectangle drives the transform, so the move goes through it, in the
  // canvas's units.
  const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  const engine::Vector3 now = transform()->position();
  const engine::Vector2 a = own->anchoredPosition();
  // Pixels are converted to canvas units: 30 pixels at a scale of 1.5 move the anchor by 20.
  own->SetAnchoredPosition({a.x + (target.x - now.x) / scale, a.y + (target.y - now.y) / scale});
}

}  // namespace WimoWORKS::PerformanceMonitor
