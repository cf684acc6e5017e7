#pragma once
// The rectangle of an interface element, placed relative to its parent's.
//
// Units are interface units (a canvas's pixels before its scale factor).
// Anchors (normalised to the parent's rectangle) give the reference corners;
// `sizeDelta` is how much bigger the rectangle is than the space between its
// anchors, and `anchoredPosition` moves the pivot from the point between the
// anchors that the pivot picks. `offsetMin` and `offsetMax` are the edges'
// distances from their anchors. The element's Transform keeps its local
// scale, rotation and z; its local x and y are set from the rectangle
// whenever a value changes (and for the whole tree each frame), so layout is
// always current. An element whose parent has no RectTransform lays out
// against an empty rectangle at the parent's origin.

#include "engine/core/object.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vector2 anchorMin() const { return anchor_min_; }
  Vector2 anchorMax() const { return anchor_max_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchored_position_; }
  Vector2 sizeDelta() const { return size_delta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Makes the rectangle `size` along an axis (0 x, 1 y) with the anchors as they are.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  void GetLocalCorners(Vector3 corners[4]) const;
  RectTransform* parentRect() const;

  // Sets the Transform's local x and y from the rectangle, for this element
  // and every element under it.
  void Relayout();
  // The local position the anchors give inside a parent rectangle.
  Vector2 LocalPositionIn(const Rect& parent) const;
  Rect RectIn(const Rect& parent) const;

  // The root of a canvas has its rectangle set by the canvas.
  void DriveAsRoot(Vector2 size);
  bool isDrivenRoot() const { return driven_; }

  void Awake() override { Relayout(); }
  const char* TypeName() const override { return "RectTransform"; }

 private:
  friend class UiSystem;
  void SyncSelf(const Rect& parent);
  void SyncTree(const Rect& parent);
  Rect ParentRect() const;
  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchored_position_;
  Vector2 size_delta_{100, 100};
  bool driven_ = false;
  Vector2 driven_size_;
};

}  // namespace engine
