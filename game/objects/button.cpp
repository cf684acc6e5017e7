/*
 * Handles taps and hovers by running callbacks and starting scale routines. A tap goes to the
 * scroll item, then onClick, then the scene-bound message, and last the pulse.
 */
#include "game/objects/button.h"

#include "engine/core/application.h"
#include "engine/scene/component_registry.h"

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

// The scroll item gets the tap even when enabledClick is false. The active check comes after the
// callbacks because they may have hidden the object.
void Button::OnPointerClick() {
  if (ScrollViewItemBase* item = scrollViewItem.get()) item->OnClick();
  if (!enabledClick) return;
  if (onClick) onClick();
  SendClickMessage();
  if (gameObject()->activeInHierarchy() && playClickAnimation) ForcePulsate();
}

void Button::SendClickMessage() {
  if (clickMethod.empty()) return;
  engine::SceneObject* target = clickTarget.get();
  if (!target) {
    engine::Debug::LogWarning("Button '" + name() + "': the target of '" + clickMethod +
                              "' is gone");
    return;
  }
  const auto& registry = engine::ComponentRegistry::Instance();
  // A copy: the called method may add or remove components of the target.
  std::vector<engine::Ref<engine::Component>> receivers;
  for (const auto& c : target->components())
    if (const engine::ComponentType* type = registry.TypeOf(c.get()))
      if (type->HasMessage(clickMethod)) receivers.emplace_back(c.get());
  if (receivers.empty()) {
    engine::Debug::LogWarning("Button '" + name() + "': no component of '" + target->name() +
                              "' has the method '" + clickMethod + "'");
    return;
  }
  // The references are resolved again on each turn, so a receiver destroyed by an earlier call is
  // skipped.
  for (const auto& r : receivers)
    if (engine::Component* c = r.get())
      if (const engine::ComponentType* type = registry.TypeOf(c)) type->Deliver(c, clickMethod, "");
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
    // The current scale is read afresh at each step, so overlapping pulses add up instead of
    // overwriting each other.
    engine::Vector3 s = tr->localScale();
    const float step = d * SmoothStepWeight(t);
    tr->SetLocalScale({s.x + step, s.y + step, s.z + step});
    co_await engine::Seconds(kPulseStepSeconds);
  }
}

engine::Routine Button::ClickPulse() {
  // From t = 1 on the weight stays 1, so the 13 steps sum to 7.5 and take about 0.19 off each
  // axis; the second pass adds the same amount back.
  co_await Pulse(-kPulseDelta, 1.3f);
  co_await Pulse(kPulseDelta, 1.3f);
}

}  // namespace game
