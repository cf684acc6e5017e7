/*
 * Press state and the clock drive the content's position: a press loads the starting speed, and
 * each later frame moves the content by that speed before raising it, until release stops both.
 */
#include "game/activities/scroll_view_arrow.h"

#include <string_view>

#include "engine/core/time.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/ui/rect_transform.h"

namespace game {

void ScrollViewArrow::Start() {
  if (!GetComponent<engine::PolygonCollider2D>())
    gameObject()->AddComponent<engine::PolygonCollider2D>();
  if (std::string_view(name()).ends_with("up_btn")) {
    movingSpeed = -movingSpeed;
    movingSpeedAcceleration = -movingSpeedAcceleration;
  }
}

void ScrollViewArrow::OnMouseDown() {
  pressed = true;
  currentSpeed = movingSpeed;
}

void ScrollViewArrow::OnMouseUp() {
  pressed = false;
}

void ScrollViewArrow::Update() {
  if (!pressed) return;
  engine::ScrollRect* rect = scrollRect.get();
  if (engine::RectTransform* content = rect ? rect->content.get() : nullptr) {
    engine::Vector2 p = content->anchoredPosition();
    p.y += currentSpeed * engine::Time::deltaTime();
    content->SetAnchoredPosition(p);
  }
  // With the defaults a press starts at 350 and reaches 450 after ten held frames; the next press
  // restarts at 350.
  currentSpeed += movingSpeedAcceleration;
}

}  // namespace game
