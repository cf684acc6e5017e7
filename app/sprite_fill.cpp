/*
 * Scales the sprite's local x to full_width times the amount, clamped to 0..1.
 */
#include "sprite_fill.h"

#include <algorithm>

namespace app {

void SpriteFill::SetFillAmount(float amount) {
  engine::Vector3 s = transform()->localScale();
  s.x = full_width * std::clamp(amount, 0.0f, 1.0f);
  transform()->SetLocalScale(s);
}

}  // namespace app
