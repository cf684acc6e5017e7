/*
 * Start measures the tap area once, and Update tests each press against that stored rectangle, so
 * a later move or resize needs a new CacheRect. The count is class-wide, so starting another
 * instance also clears it.
 */
#include "kit/console/action_button.h"

#include <algorithm>

#include "engine/input/input.h"

namespace WimoWORKS {

void ActionButton::Start() {
  ActionCounted = 0;
  CacheRect();
}

void ActionButton::CacheRect() {
  engine::RectTransform* rt =
      rect_transform ? rect_transform.get() : GetComponent<engine::RectTransform>();
  if (!rt) return;
  // An overlay canvas's world space is screen pixels.
  engine::Vector3 c[4];
  rt->GetWorldCorners(c);
  // Taking the extremes of all four corners keeps width and height non-negative even for a turned
  // rectangle.
  const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
  const float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
  const float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  screen_rect_ = engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

void ActionButton::Update() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  const engine::Vector3 p = engine::Input::mousePosition();
  const bool inside = p.x >= screen_rect_.x && p.x <= screen_rect_.x + screen_rect_.width &&
                      p.y >= screen_rect_.y && p.y <= screen_rect_.y + screen_rect_.height;
  ActionCounted = inside ? ActionCounted + 1 : 0;
}

}  // namespace WimoWORKS
