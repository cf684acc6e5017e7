/*
 * Works out rects and local positions from anchors, pivot and the parent's rect. Sizes are not
 * stored, except for a driven root: rect() recomputes them by climbing the parents until one is
 * driven or has no RectTransform above it. Setters store their value and call Relayout, which
 * writes new local positions to this node and to the RectTransforms below it.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

void RectTransform::SetAnchorMin(Vector2 v) {
  anchor_min_ = v;
  Relayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchor_max_ = v;
  Relayout();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Relayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchored_position_ = v;
  Relayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  size_delta_ = v;
  Relayout();
}

// With size delta 100, pivot 0.25 and anchored position 10 on one axis, the offsets are 10 - 25 =
// -15 and 10 + 75 = 85.
Vector2 RectTransform::offsetMin() const {
  return anchored_position_ - Vector2::Scale(size_delta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
  return anchored_position_ + Vector2::Scale(size_delta_, Vector2::one() - pivot_);
}
// Moves the min edge and keeps offsetMax unchanged: the size loses d, and the position gains the d
// * (1 - pivot) that the max edge would otherwise lose.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 d = v - offsetMin();
  size_delta_ -= d;
  anchored_position_ += Vector2::Scale(d, Vector2::one() - pivot_);
  Relayout();
}
void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 d = v - offsetMax();
  size_delta_ += d;
  anchored_position_ += Vector2::Scale(d, pivot_);
  Relayout();
}

// Solves the size formula in RectIn for the delta. With a parent 200 wide, anchors at 0.25 and
// 0.75 and a wanted width of 150, the delta is 150 - 100 = 50.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect p = ParentRect();
  if (axis == 0)
    size_delta_.x = size - p.width * (anchor_max_.x - anchor_min_.x);
  else
    size_delta_.y = size - p.height * (anchor_max_.y - anchor_min_.y);
  Relayout();
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform() ? transform()->parent() : nullptr;
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Without a parent rect the anchors span nothing, so the size is just size_delta_.
Rect RectTransform::ParentRect() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : Rect{};
}

// The result is in local space with the pivot at the origin, hence the negative corner: width 100
// and pivot 0.25 give x from -25 to 75.
Rect RectTransform::RectIn(const Rect& parent) const {
  if (driven_)
    return {-pivot_.x * driven_size_.x, -pivot_.y * driven_size_.y, driven_size_.x, driven_size_.y};
  const Vector2 size{parent.width * (anchor_max_.x - anchor_min_.x) + size_delta_.x,
                     parent.height * (anchor_max_.y - anchor_min_.y) + size_delta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  return RectIn(driven_ ? Rect{} : ParentRect());
}

Vector2 RectTransform::LocalPositionIn(const Rect& p) const {
  const Vector2 amin{p.x + anchor_min_.x * p.width, p.y + anchor_min_.y * p.height};
  const Vector2 amax{p.x + anchor_max_.x * p.width, p.y + anchor_max_.y * p.height};
  // The reference point lies between the two anchors at the pivot's fraction, and
  // anchored_position_ is measured from it.
  const Vector2 ref{amin.x + (amax.x - amin.x) * pivot_.x, amin.y + (amax.y - amin.y) * pivot_.y};
  return ref + anchored_position_;
}

void RectTransform::SyncSelf(const Rect& parent) {
  if (driven_ || !transform()) return;
  const Vector2 p = LocalPositionIn(parent);
  const Vector3 cur = transform()->localPosition();
  // Skips the write when nothing moved and keeps z, which layout does not own.
  if (cur.x != p.x || cur.y != p.y) transform()->SetLocalPosition({p.x, p.y, cur.z});
}

// Needs a transform, which Relayout checks first. Passing the rect down saves each child from
// climbing the parents again. A child without a RectTransform ends the descent on its branch.
void RectTransform::SyncTree(const Rect& parent) {
  SyncSelf(parent);
  const Rect mine = RectIn(parent);
  for (Transform* ch : transform()->children())
    if (auto* rt = ch->gameObject()->GetComponent<RectTransform>()) rt->SyncTree(mine);
}

void RectTransform::Relayout() {
  if (!transform()) return;
  SyncTree(driven_ ? Rect{} : ParentRect());
}

void RectTransform::DriveAsRoot(Vector2 size) {
  // Compared before the fields are overwritten, so repeating the same size costs no relayout.
  const bool changed = !driven_ || !(driven_size_ == size);
  driven_ = true;
  driven_size_ = size;
  if (changed) Relayout();
}

// Corner order is min-min, min-max, max-max, max-min; GetWorldCorners keeps it.
void RectTransform::GetLocalCorners(Vector3 c[4]) const {
  const Rect r = rect();
  c[0] = {r.x, r.y, 0};
  c[1] = {r.x, r.yMax(), 0};
  c[2] = {r.xMax(), r.yMax(), 0};
  c[3] = {r.xMax(), r.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 c[4]) const {
  GetLocalCorners(c);
  const Matrix4x4& m = transform()->localToWorldMatrix();
  for (int i = 0; i < 4; ++i) c[i] = m.MultiplyPoint3x4(c[i]);
}

}  // namespace engine
