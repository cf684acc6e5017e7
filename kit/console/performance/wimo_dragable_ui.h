#pragma once
// A panel that follows the pointer while dragged (keeping the grab point
// under it; it is not kept inside the screen) and toggles an expanded state
// with its button, growing or shrinking to the height of its children.

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace WimoWORKS::PerformanceMonitor {

class WimoDragableUI : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr const char* EXPAND_TEXT = "Expand";
  static constexpr const char* COLLAPSE_TEXT = "Collapse";
  // Added to the children's heights by Resize.
  static constexpr float PADDING = 50;

  engine::Vector3 position;
  engine::Vector3 offset;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::Button> expandCollapseButton;
  engine::Ref<engine::Text> expandCollapseButtonText;
  engine::Ref<engine::RectTransform> rootPanel;
  bool expanded = false;

  virtual void OnExpand() {}
  virtual void OnCollapse() {}
  void ExpandCollapse();
  void Resize();

  int pointerEvents() const override { return kDrag; }
  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "WimoDragableUI"; }

 private:
  engine::EventHandle click_{};
  engine::Ref<engine::Button> subscribed_;
};

}  // namespace WimoWORKS::PerformanceMonitor
