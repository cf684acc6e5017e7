/*
 * Stacks the active child rectangles of a group from top to bottom and reports the size the group
 * would like to have. Measuring and placing pick their children through the same LayoutChildren,
 * so they agree on the count. PreferredSize and the group's preferred sizes call each other, so
 * nested groups are measured from the inside out. SetLayout works from the group's current
 * rectangle, which must be settled first.
 */
#include "engine/ui/vertical_layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
std::vector<RectTransform*> LayoutChildren(const Component* group) {
  std::vector<RectTransform*> out;
  for (Transform* ch : group->transform()->children()) {
    SceneObject* o = ch->gameObject();
    if (!o->activeSelf()) continue;
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* le = o->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout)
      continue;
    out.push_back(rt);
  }
  return out;
}
}  // namespace

// The first source that applies wins: an enabled LayoutElement with a size of zero or more, an
// enabled Text, an enabled nested group, then the current rectangle.
float VerticalLayoutGroup::PreferredSize(RectTransform* rt, int axis) {
  SceneObject* o = rt->gameObject();
  if (auto* le = o->GetComponent<LayoutElement>(); le && le->enabled()) {
    const float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
    if (v >= 0) return v;
  }
  if (auto* t = o->GetComponent<Text>(); t && t->enabled())
    return axis == 0 ? t->preferredWidth() : t->preferredHeight();
  if (auto* g = o->GetComponent<VerticalLayoutGroup>(); g && g->enabled())
    return axis == 0 ? g->preferredWidth() : g->preferredHeight();
  const Rect r = rt->rect();
  return axis == 0 ? r.width : r.height;
}

float VerticalLayoutGroup::preferredHeight() const {
  const auto kids = LayoutChildren(this);
  float h = float(padding.vertical());
  // Spacing goes only between children: three of height 20 with spacing 5 and no padding give 70.
  for (size_t i = 0; i < kids.size(); ++i)
    h += (childControlHeight ? PreferredSize(kids[i], 1) : kids[i]->rect().height) +
         (i ? spacing : 0);
  return h;
}

float VerticalLayoutGroup::preferredWidth() const {
  float w = 0;
  for (RectTransform* k : LayoutChildren(this))
    w = std::max(w, childControlWidth ? PreferredSize(k, 0) : k->rect().width);
  return w + float(padding.horizontal());
}

void VerticalLayoutGroup::SetLayout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  const Rect r = self->rect();
  const auto kids = LayoutChildren(this);
  const float inner_w = r.width - float(padding.horizontal());
  const int a = int(childAlignment);
  // Alignment 5 gives row 1, the middle, and column 2, the right.
  const int row = a / 3, col = a % 3;
  const float total = preferredHeight();
  float y = float(padding.top);
  if (row == 1) y += (r.height - total) * 0.5f;
  if (row == 2) y += r.height - total;
  for (RectTransform* k : kids) {
    const float h = childControlHeight ? PreferredSize(k, 1) : k->rect().height;
    float w = k->rect().width;
    if (childControlWidth)
      w = childForceExpandWidth ? inner_w : std::min(inner_w, PreferredSize(k, 0));
    float x = float(padding.left);
    if (col == 1) x += (inner_w - w) * 0.5f;
    if (col == 2) x += inner_w - w;
    const Vector2 pv = k->pivot();
    // With both anchors on one point, sizeDelta is the size itself. The old width and height are
    // read before this, as moving the anchors can change the rectangle.
    k->SetAnchorMin({0, 1});
    k->SetAnchorMax({0, 1});
    k->SetSizeDelta({w, h});
    // y counts down from the top edge but positions count up, hence the minus: y 10, height 20 and
    // pivot 0.5 give -20.
    k->SetAnchoredPosition({x + w * pv.x, -(y + h * (1 - pv.y))});
    y += h + spacing;
  }
}

}  // namespace engine
