/*
 * Resizes its rectangle to the preferred size that VerticalLayoutGroup computes, separately for
 * width (axis 0) and height (axis 1), leaving axes in other modes unchanged.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

void ContentSizeFitter::SetLayout() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  if (horizontalFit == FitMode::PreferredSize)
    rt->SetSizeWithCurrentAnchors(0, VerticalLayoutGroup::PreferredSize(rt, 0));
  if (verticalFit == FitMode::PreferredSize)
    rt->SetSizeWithCurrentAnchors(1, VerticalLayoutGroup::PreferredSize(rt, 1));
}

}  // namespace engine
