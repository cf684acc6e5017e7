/*
 * Keeps the input state of a world and routes pointer hooks to its components. In the Input phase
 * Frame feeds due script steps, resets what lasts one frame and drains the event queue through
 * Apply, which updates buttons, touches and keys. Apply calls Press and Release for the main
 * pointer, and these, like UpdateHover, reach components through Send. In the Held phase Held ends
 * a scripted pause when its time is up.
 */
#include "input_state.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/core/world_local.h"
#include "engine/input/input.h"
#include "engine/input/pointer_views.h"
#include "engine/physics/physics2d.h"
#include "engine/ui/text_input.h"

namespace engine {

namespace {
WorldLocal<InputState> g_states;

// An interface hit hides everything behind it. Otherwise the views are tried in the order given
// and the first target found wins.
Component* HitAt(Vector2 screen) {
  if (PointerViews::OverInterface(screen)) return nullptr;
  for (const auto& v : PointerViews::Views(screen))
    if (Component* c =
            Physics2D::PointerTarget(v.world, v.layer_mask & Physics2D::kDefaultRaycastLayers))
      return c;
  return nullptr;
}

// Clock steps are whole microseconds: a pause of N steps of dt must not need
// one step more for the rounding.
constexpr double kPauseTolerance = 1e-3;
}  // namespace

// The handlers capture this, so the object must stay at its address for as long as the world can
// run them.
InputState::InputState(World& w) {
  w.AddPhaseHandler(FramePhase::Input, [this] { Frame(); });
  w.AddPhaseHandler(FramePhase::Held, [this] { Held(); });
}

// A pause of 0.5 s begun at 2.0 ends at 2.5, and with the tolerance any clock value from about
// 2.499 on resumes the application.
void InputState::Held() {
  if (resume_at_ < 0 || Time::realtimeSinceStartupAsDouble() < resume_at_ - kPauseTolerance) return;
  resume_at_ = -1;
  Application::SetPaused(false);
}

InputState* InputState::Get() {
  return g_states.Get();
}
InputState* InputState::Find() {
  return g_states.Find();
}

// The steps must already be sorted by frame. Scripts play side by side, each with its own
// position.
void InputState::AddScript(std::vector<InputScript::Step> steps) {
  scripts_.push_back({std::move(steps), 0});
}

void InputState::FeedScripts() {
  int frame = Time::frameCount();
  for (Script& s : scripts_) {
    // Steps whose frame has already passed are due too, so a script attached late plays all of its
    // overdue steps in one go.
    while (s.next < s.steps.size() && s.steps[s.next].frame <= frame) {
      const InputScript::Step& st = s.steps[s.next++];
      Event e{};
      // The queue is drained only after this, so mouse_pos is still the position the previous
      // frame ended with.
      e.pos = st.has_position ? st.position : mouse_pos;
      using A = InputScript::Step::Action;
      if (st.action == A::Text) {
        // Text skips the event queue and is available to TextInput::Take at once.
        TextInput::Feed(st.text);
        continue;
      }
      if (st.action == A::Pause) {
        // The loop goes on, so other steps due in this frame are still fed. A second pause
        // replaces the end time of the first.
        resume_at_ = Time::realtimeSinceStartupAsDouble() + st.seconds;
        Application::SetPaused(true);
        continue;
      }
      // Keys ignore the touch or mouse mode of the step.
      if (st.action == A::Key || st.action == A::KeyUp) {
        e.type = Event::Type::Key;
        e.id = static_cast<int>(st.key);
        e.down = st.action == A::Key;
      } else if (st.touch) {
        e.type = Event::Type::Touch;
        // Scripted touches all use finger 0, so scripts cannot play a multi-finger gesture.
        e.id = 0;
        e.phase = st.action == A::Press  ? TouchPhase::Began
                  : st.action == A::Move ? TouchPhase::Moved
                                         : TouchPhase::Ended;
      } else if (st.action == A::Move) {
        e.type = Event::Type::MouseMove;
      } else {
        e.type = Event::Type::MouseButton;
        e.id = 0;
        e.down = st.action == A::Press;
      }
      Push(e);
    }
  }
}

void InputState::Frame() {
  resume_at_ = -1;  // a frame runs: whatever paused the app has resumed it
  FeedScripts();
  // Taken before the queue is applied, so delta covers all pointer movement of this frame.
  Vector2 start = mouse_pos;
  std::fill(std::begin(down), std::end(down), false);
  std::fill(std::begin(up), std::end(up), false);
  keys_down.clear();
  keys_up.clear();
  // An ended touch stays listed for the frame in which it ended, so that queries can see its last
  // phase.
  std::erase_if(touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  pressed_this_frame_ = false;

  std::set<std::pair<int, int>> changed;
  while (!queue_.empty()) {
    // Stopping here keeps the events in order. If a button goes down and up between two frames,
    // the down is applied now and the up in the next frame, so both edges can be seen.
    if (!Apply(queue_.front(), &changed)) break;  // the rest waits for the next frame
    queue_.pop_front();
  }
  delta = mouse_pos - start;

  // Once the finger is lifted there is no pointer left to hover with, until a mouse event or a new
  // touch arrives.
  bool pointer_present = !pointer_is_touch_ || primary_finger_ >= 0;
  if (pointer_present) UpdateHover(mouse_pos);
  // Drag starts with the frame after the press, so OnMouseDown and OnMouseDrag do not fall in the
  // same frame.
  if (held[0] && !pressed_this_frame_)
    if (Component* p = pressed_.get()) Send(p, &Component::OnMouseDrag);
}

// Applies one event; false (and nothing done) when it would change a button,
// finger or key a second time in this frame.
bool InputState::Apply(const Event& e, std::set<std::pair<int, int>>* changed) {
  // The group keeps ids apart: 0 for buttons, 1 for fingers, 2 for keys.
  auto once = [&](int group, int id) { return changed->insert({group, id}).second; };
  switch (e.type) {
    case Event::Type::MouseMove:
      if (primary_finger_ >= 0) return true;  // a finger owns the pointer
      pointer_is_touch_ = false;
      mouse_pos = e.pos;
      return true;
    case Event::Type::MouseButton: {
      // Returning true uses the event up. Mouse buttons are dropped while a finger owns the
      // pointer.
      if (primary_finger_ >= 0 || e.id < 0 || e.id > 2) return true;
      // A repeated down or up changes nothing and must not raise another edge.
      if (held[e.id] == e.down) return true;
      if (changed->count({0, e.id})) return false;
      once(0, e.id);
      pointer_is_touch_ = false;
      mouse_pos = e.pos;
      held[e.id] = e.down;
      (e.down ? down : up)[e.id] = true;
      // Only button 0 drives the pointer hooks; the others just change state.
      if (e.id == 0) {
        if (e.down)
          Press(e.pos, false);
        else
          Release(e.pos);
      }
      return true;
    }
    case Event::Type::Touch: {
      int f = e.id;
      auto it = std::find_if(touches.begin(), touches.end(),
                             [f](const Touch& t) { return t.fingerId == f; });
      bool began = e.phase == TouchPhase::Began;
      bool ended = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
      if (began || ended) {
        if (changed->count({1, f})) return false;
      }
      // A finger turned away when multi-touch was off stays ignored until it lifts, even if the
      // first finger leaves earlier.
      if (ignored_fingers_.count(f)) {
        if (ended) ignored_fingers_.erase(f);
        return true;
      }
      if (began) {
        if (it != touches.end() && it->phase != TouchPhase::Ended &&
            it->phase != TouchPhase::Canceled)
          return true;  // already down
        bool others = std::any_of(touches.begin(), touches.end(), [](const Touch& t) {
          return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
        if (!Input::multiTouchEnabled() && others) {
          ignored_fingers_.insert(f);
          return true;
        }
        once(1, f);
        if (it != touches.end()) touches.erase(it);
        touches.push_back({f, e.pos, {}, TouchPhase::Began, 1});
        // The first finger acts as mouse button 0, unless the mouse already holds that button.
        if (primary_finger_ < 0 && !held[0]) {
          primary_finger_ = f;
          pointer_is_touch_ = true;
          mouse_pos = e.pos;
          held[0] = true;
          down[0] = true;
          Press(e.pos, true);
        }
        return true;
      }
      if (it == touches.end() || it->phase == TouchPhase::Ended ||
          it->phase == TouchPhase::Canceled)
        return true;  // not down
      // Adds up over the frame: moves from x = 10 to 12 and then to 15 give a delta of 5.
      it->deltaPosition += e.pos - it->position;
      it->position = e.pos;
      if (ended) {
        once(1, f);
        it->phase = e.phase;
      } else if (it->phase != TouchPhase::Began) {
        it->phase = TouchPhase::Moved;
      }
      if (f == primary_finger_) {
        mouse_pos = e.pos;
        if (ended) {
          primary_finger_ = -1;
          held[0] = false;
          up[0] = true;
          Release(e.pos);
        }
      }
      return true;
    }
    case Event::Type::Key: {
      auto k = static_cast<KeyCode>(e.id);
      // Drops events that match the present state, such as key repeats while the key is held.
      if (keys_held.count(k) == (e.down ? 1u : 0u)) return true;
      if (changed->count({2, e.id})) return false;
      once(2, e.id);
      if (e.down) {
        keys_held.insert(k);
        keys_down.insert(k);
      } else {
        keys_held.erase(k);
        keys_up.insert(k);
      }
      return true;
    }
  }
  return true;
}

// The hook goes to all live, enabled components on the target's object. They are collected as Refs
// first because a hook may destroy components or change the list, and each is checked again just
// before its call.
void InputState::Send(Component* target, void (Component::*hook)()) {
  SceneObject* o = target->gameObject();
  if (!o || !o->IsAlive()) return;
  std::vector<Ref<Component>> comps;
  for (auto& c : o->components())
    if (c->IsAlive()) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.get())
      if (c->isActiveAndEnabled()) (c->*hook)();
}

// The old component gets its exit before the new one gets its enter; staying on the same one sends
// nothing.
void InputState::UpdateHover(Vector2 screen) {
  Component* hit = HitAt(screen);
  Component* old = hover_.get();
  if (hit == old) return;
  hover_ = hit;
  if (old) Send(old, &Component::OnMouseExit);
  if (hit) Send(hit, &Component::OnMouseEnter);
}

// Hover is updated first so that OnMouseEnter precedes OnMouseDown, also for a touch, which has no
// hover beforehand. The target is then read back from hover_, since those hooks may have destroyed
// it.
void InputState::Press(Vector2 screen, bool /*touch*/) {
  UpdateHover(screen);
  Component* hit = hover_.get();
  pressed_ = hit;
  pressed_this_frame_ = true;
  if (hit) Send(hit, &Component::OnMouseDown);
}

// The hit test runs before OnMouseUp, so what that hook moves cannot change whether this counts as
// a click. OnMouseUpAsButton follows only if the pressed component still exists and is the one
// under the pointer.
void InputState::Release(Vector2 screen) {
  Component* p = pressed_.get();
  pressed_.reset();
  if (p) {
    Component* hit = HitAt(screen);
    Ref<Component> keep(p);
    Send(p, &Component::OnMouseUp);
    if (keep && hit == keep.get()) Send(keep.get(), &Component::OnMouseUpAsButton);
  }
  if (pointer_is_touch_) {  // the finger left the screen
    if (Component* old = hover_.get()) {
      hover_.reset();
      Send(old, &Component::OnMouseExit);
    }
  }
}

}  // namespace engine
