#include "game/objects/button.h"

namespace game {

namespace {
float SmoothStepWeight(float t) {
  t = engine::Mathf::Clamp01(t);
  return 3 * t * t - 2 * t * t * t;
}
}  // namespace

void Button::Start() {
  collider = GetComponent<engine::Collider2D>();
}

void Button::OnPointerClick() {
  if (ScrollViewItem* item = scrollViewItem.get()) item->OnClick();
  if (!enabledClick) return;
  if (onClick) onClick();
  if (gameObject()->activeInHierarchy() && playClickAnimation) ForcePulsate();
}

void Button::OnPointerEnter() {
  if (enabledClick) StartRoutine(Pulse(kPulseDelta, 0.7f));
}

void Button::OnPointerExit() {
  if (enabledClick) StartRoutine(Pulse(-kPulseDelta, 0.7f));
}

void Button::ForcePulsate() {
  StartRoutine(ClickPulse());
}

engine::Routine Button::Pulse(float d, float limit) {
  for (float t = 0; t < limit; t += 0.1f) {
    engine::Transform* tr = transform();
    engine::Vector3 s = tr->localScale();
    const float step = d * SmoothStepWeight(t);
    tr->SetLocalScale({s.x + step, s.y + step, s.z + step});
    co_await engine::Seconds(kPulseStepSeconds);
  }
}

engine::Routine Button::ClickPulse() {
  co_await Pulse(-kPulseDelta, 1.3f);
  co_await Pulse(kPulseDelta, 1.3f);
}

}  // namespace game
