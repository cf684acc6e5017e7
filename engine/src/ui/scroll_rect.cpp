/*
 * Scrolls a content rect inside a view rect by changing the content's anchored position. Both
 * rects are compared in the view's local space, and CalculateOffset gives the shift that would
 * bring the content back to cover the view. Dragging sets the position directly, while LateUpdate
 * handles spring-back, inertia and clamping once the drag is over. During a drag LateUpdate
 * instead estimates velocity_ from the movement between frames, so the content can glide on
 * release. The normalized position expresses the same geometry as a fraction of the hidden length.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
}  // namespace

// Without an assigned viewport, this object's own rect is the view.
RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* v = View();
  return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return {};
  Vector3 w[4];
  c->GetWorldCorners(w);
  // The seeds are reversed extremes, so the first corner replaces both. Taking the min and max of
  // four corners also handles content rotated against the view.
  Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 mx = -mn;
  for (const Vector3& p : w) {
    const Vector3 l = v->transform()->InverseTransformPoint(p);
    mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
    mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
  }
  Rect b = Rect::MinMax(mn.x, mn.y, mx.x, mx.y);
  // Content smaller than the view counts as view-sized around its pivot.
  const Rect view = ViewBounds();
  const Vector2 pivot = c->pivot();
  const float ex = view.width - b.width, ey = view.height - b.height;
  // Content 60 wide with pivot 0.25 in a view 100 wide has 40 to spare: x moves back by 10 and the
  // width becomes 100. Such content then has no room to scroll on this axis.
  if (ex > 0) {
    b.x -= ex * pivot.x;
    b.width = view.width;
  }
  if (ey > 0) {
    b.y -= ey * pivot.y;
    b.height = view.height;
  }
  return b;
}

// Takes a move not yet applied and returns the correction to add to it, zero when the view stays
// covered. On x the min edge is tested first, on y the max edge, so those edges take priority. If
// the view starts at 0 and the moved content at 30, offset.x is -30.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted || !content) return offset;
  const Rect view = ViewBounds();
  Rect b = ContentBounds();
  if (horizontal) {
    b.x += delta.x;
    if (b.xMin() > view.xMin())
      offset.x = view.xMin() - b.xMin();
    else if (b.xMax() < view.xMax())
      offset.x = view.xMax() - b.xMax();
  }
  if (vertical) {
    b.y += delta.y;
    if (b.yMax() < view.yMax())
      offset.y = view.yMax() - b.yMax();
    else if (b.yMin() > view.yMin())
      offset.y = view.yMin() - b.yMin();
  }
  return offset;
}

// Damps an overshoot so that it approaches the view size without reaching it, keeping its sign.
// With both at 100 the result is (1 - 1 / 1.55) * 100, about 35.5.
float ScrollRect::RubberDelta(float over, float view) {
  if (view <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / view + 1)) * view * (over < 0 ? -1.0f : 1.0f);
}

bool ScrollRect::ToViewLocal(Vector2 screen, Vector2* out) const {
  Canvas* root = nullptr;
  // The loop leaves root at the last canvas in the list.
  for (Canvas* c : gameObject()->GetComponentsInParent<Canvas>(true)) root = c;
  RectTransform* v = View();
  if (!root || !v) return false;
  const Vector3 l = v->transform()->InverseTransformPoint(root->ScreenToWorldPoint(screen));
  *out = {l.x, l.y};
  return true;
}

// A locked axis keeps its current value. The event fires after the move, so listeners receive the
// new normalized position, and it stays silent when nothing changed.
void ScrollRect::SetContentPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 cur = c->anchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p == cur) return;
  c->SetAnchoredPosition(p);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  if (!content || !isActiveAndEnabled()) return;
  // Pointer and content starts are kept as a pair, since OnDrag works from their difference. A
  // failed conversion leaves the drag unstarted.
  if (!ToViewLocal(e.position, &pointer_start_)) return;
  content_start_ = content->anchoredPosition();
  velocity_ = {};
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging_ || !content) return;
  Vector2 local;
  if (!ToViewLocal(e.position, &local)) return;
  // Measured from the drag's start instead of the last event, so damping or clamping one event
  // does not build up in the next.
  Vector2 pos = content_start_ + (local - pointer_start_);
  // ContentBounds sees the content where it is now, so the delta is taken from the current
  // position, not from the start.
  const Vector2 offset = CalculateOffset(pos - content->anchoredPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    const Rect view = ViewBounds();
    // Adding the offset put the content exactly on the edge; this lets part of the overshoot back
    // in. An overshoot of 100 in a view of 100 gives offset -100 and ends about 35.5 past the
    // edge.
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  has_prev_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset({});
  // At rest, with no offset and no velocity, the position is left alone.
  if (!dragging_ && dt > 0 && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
    Vector2 pos = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(velocity_, axis);
        const float cur = At(pos, axis);
        At(pos, axis) = Mathf::SmoothDamp(cur, cur + At(offset, axis), speed, elasticity,
                                          std::numeric_limits<float>::infinity(), dt);
        // Cutting off small speeds lets the motion end, since a decaying value would linger near
        // zero.
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity_, axis) = speed;
      } else if (inertia) {
        float& v = At(velocity_, axis);
        // Raising the rate to dt makes the decay independent of frame rate: a rate of 0.25 halves
        // the speed in half a second, however many frames that takes.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        At(pos, axis) += v * dt;
      } else {
        At(velocity_, axis) = 0;
      }
    }
    // Inertia may have carried pos past an edge, so the correction is computed again for the
    // complete move before it is applied.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
    SetContentPosition(pos);
  }
  if (dragging_ && inertia && dt > 0 && has_prev_) {
    const Vector2 now = (c->anchoredPosition() - prev_position_) / dt;
    // Blends towards the latest speed to smooth out jitter: at dt 0.02 the new sample weighs 20
    // percent, and from dt 0.1 upwards it replaces the old value.
    velocity_ = velocity_ + (now - velocity_) * Mathf::Clamp01(dt * 10);
  }
  // Recorded after the frame's own movement, and also outside drags, so the first drag frame has a
  // valid predecessor.
  prev_position_ = c->anchoredPosition();
  has_prev_ = true;
}

Vector2 ScrollRect::normalizedPosition() const {
  const Rect view = ViewBounds();
  const Rect b = ContentBounds();
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    const float vmin = At(view.min(), axis), cmin = At(b.min(), axis);
    const float hidden = At(b.size(), axis) - At(view.size(), axis);
    // With 300 hidden and the content starting 150 before the view, the result is 0.5. When
    // nothing is hidden the division is avoided and the answer is 0 or 1.
    At(out, axis) =
        hidden <= 0.001f ? (vmin > cmin + 0.001f ? 1.0f : 0.0f) : (vmin - cmin) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  const Rect view = ViewBounds();
  const Rect b = ContentBounds();
  const float hidden = At(b.size(), axis) - At(view.size(), axis);
  // Value 0 lines up the min edges and value 1 the max edges. The content then moves by the gap
  // between this target and its present min edge.
  const float want_min = At(view.min(), axis) - value * hidden;
  Vector2 pos = c->anchoredPosition();
  const float next = At(pos, axis) + want_min - At(b.min(), axis);
  if (std::fabs(next - At(pos, axis)) > 0.01f) {
    At(pos, axis) = next;
    c->SetAnchoredPosition(pos);
    onValueChanged.Invoke(normalizedPosition());
  }
  // Stops any glide on this axis, which would otherwise carry the content away from the position
  // just set.
  At(velocity_, axis) = 0;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedAxis(p.x, 0);
  SetNormalizedAxis(p.y, 1);
}

}  // namespace engine
