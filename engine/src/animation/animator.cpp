/*
 * Plays one state of an AnimatorController at a time, as a position where 0 is the state's start
 * and 1 its end. OnEnable picks the default state, Play jumps to a named one, and Update advances
 * it and moves on to `next`. The state belongs to the remembered controller, so Update starts
 * again from the default when the controller was swapped.
 */
#include "engine/animation/animator.h"

#include "engine/core/application.h"
#include "engine/core/time.h"

namespace engine {

void Animator::Play(const std::string& state, int layer, float normalized_time) {
  if (layer > 0) return;
  const AnimatorController::State* s = controller ? controller->Find(state) : nullptr;
  if (!s) {
    Debug::LogWarning("Animator.Play: state '" + state + "' not found on " + name());
    return;
  }
  state_ = s;
  state_owner_ = controller;
  normalized_ = normalized_time;
  stopped_ = false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  // Until Update notices a replaced controller, the old state is not reported.
  if (layer != 0 || !state_ || state_owner_ != controller) return {};
  return {state_->name, normalized_, state_->length, state_->loop};
}

void Animator::OnEnable() {
  state_ = controller ? controller->Default() : nullptr;
  state_owner_ = controller;
  normalized_ = 0;
  stopped_ = false;
}

void Animator::Update() {
  if (state_owner_ != controller) OnEnable();  // the controller was replaced
  if (!state_ || stopped_) return;
  normalized_ += Time::deltaTime() * speed / state_->length;
  if (normalized_ >= 1 && !state_->loop && !state_->next.empty())
    if (const AnimatorController::State* next = controller->Find(state_->next)) {
      // The overshoot is carried over in seconds: 1.25 of a 2 s state leaves 0.5 s, which is 0.125
      // of a 4 s one.
      float over = (normalized_ - 1) * state_->length;
      state_ = next;
      normalized_ = over / next->length;
    }
}

}  // namespace engine
