/*
 * Static queries and feeds over the InputState of the current world. Queries look it up with
 * InputState::Find and answer zero, false or empty when that yields null. Feeds go through
 * InputState::Get and only queue an event, so a fed change shows up in the queries once
 * InputState::Frame has applied it.
 */
#include "engine/input/input.h"

#include "input_state.h"

namespace engine {

namespace {
// Matches the three-element held, down and up arrays, which the callers index directly with b.
bool ValidButton(int b) {
  return b >= 0 && b < 3;
}
}  // namespace

Vector3 Input::mousePosition() {
  InputState* s = InputState::Find();
  return s ? Vector3(s->mouse_pos) : Vector3{};
}

Vector2 Input::pointerDelta() {
  InputState* s = InputState::Find();
  return s ? s->delta : Vector2{};
}

bool Input::GetMouseButtonDown(int b) {
  InputState* s = InputState::Find();
  return s && ValidButton(b) && s->down[b];
}

bool Input::GetMouseButton(int b) {
  InputState* s = InputState::Find();
  return s && ValidButton(b) && s->held[b];
}

bool Input::GetMouseButtonUp(int b) {
  InputState* s = InputState::Find();
  return s && ValidButton(b) && s->up[b];
}

bool Input::GetKeyDown(KeyCode k) {
  InputState* s = InputState::Find();
  return s && s->keys_down.count(k);
}

bool Input::GetKey(KeyCode k) {
  InputState* s = InputState::Find();
  return s && s->keys_held.count(k);
}

bool Input::GetKeyUp(KeyCode k) {
  InputState* s = InputState::Find();
  return s && s->keys_up.count(k);
}

int Input::touchCount() {
  InputState* s = InputState::Find();
  return s ? static_cast<int>(s->touches.size()) : 0;
}

// The index is a position in the touch list, not a finger id, so a finger can move to a lower
// index once an earlier touch is dropped. Out of range gives a default Touch.
Touch Input::GetTouch(int i) {
  InputState* s = InputState::Find();
  if (!s || i < 0 || i >= static_cast<int>(s->touches.size())) return {};
  return s->touches[static_cast<size_t>(i)];
}

std::vector<Touch> Input::touches() {
  InputState* s = InputState::Find();
  return s ? s->touches : std::vector<Touch>{};
}

void Input::FeedMouseMove(Vector2 screen) {
  if (InputState* s = InputState::Get())
    s->Push({InputState::Event::Type::MouseMove, 0, false, {}, screen});
}

void Input::FeedMouseButton(int button, bool down, Vector2 screen) {
  if (InputState* s = InputState::Get())
    s->Push({InputState::Event::Type::MouseButton, button, down, {}, screen});
}

void Input::FeedTouch(int finger, TouchPhase phase, Vector2 screen) {
  // Frame marks resting touches Stationary by itself; queued, this phase would be applied as a
  // move.
  if (phase == TouchPhase::Stationary) return;
  if (InputState* s = InputState::Get())
    s->Push({InputState::Event::Type::Touch, finger, false, phase, screen});
}

void Input::FeedKey(KeyCode key, bool down) {
  if (InputState* s = InputState::Get())
    s->Push({InputState::Event::Type::Key, static_cast<int>(key), down, {}, {}});
}

}  // namespace engine
