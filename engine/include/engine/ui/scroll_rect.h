#pragma once
// Scrolls `content` (a direct child of `viewport`, the element's own
// rectangle when none) by dragging. Elastic movement lets the content be
// pulled past its limits with growing resistance and springs it back over
// about `elasticity` seconds once released; Clamped stops at the limits;
// Unrestricted has none. With `inertia` the content glides on after a
// release, slowing by `decelerationRate` per second. Normalised positions
// run from 0 (left, bottom) to 1 (right, top). Times are unscaled.

#include "engine/core/object.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component, public PointerHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  UiEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

  // How far the content lies past its limits after moving by `delta`
  // (view units; what moving back by it would take).
  Vector2 CalculateOffset(Vector2 delta) const;
  // The pull of an elastic drag `over` units past a limit of a view `view` long.
  static float RubberDelta(float over, float view);

  int pointerEvents() const override { return kDrag; }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;
  const char* TypeName() const override { return "ScrollRect"; }

 private:
  RectTransform* View() const;
  Rect ViewBounds() const;
  Rect ContentBounds() const;
  bool ToViewLocal(Vector2 screen, Vector2* out) const;
  void SetContentPosition(Vector2 p);
  void SetNormalizedAxis(float v, int axis);
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointer_start_;
  Vector2 content_start_;
  Vector2 prev_position_;
  bool has_prev_ = false;
};

}  // namespace engine
