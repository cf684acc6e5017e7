#pragma once
// Per-world input state: queued events, this frame's buttons, keys and
// touches, script playback and the pointer-hook routing.

#include <deque>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/input_script.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class World;

class InputState {
 public:
  struct Event {
    enum class Type { MouseMove, MouseButton, Touch, Key };
    Type type;
    int id = 0;  // button, finger or key
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 pos;
  };

  explicit InputState(World& w);
  static InputState* Get();
  static InputState* Find();

  void Push(const Event& e) { queue_.push_back(e); }
  void AddScript(std::vector<InputScript::Step> steps);
  void Frame();

  Vector2 mouse_pos;
  Vector2 delta;
  bool held[3] = {}, down[3] = {}, up[3] = {};
  std::set<KeyCode> keys_held, keys_down, keys_up;
  std::vector<Touch> touches;

 private:
  struct Script {
    std::vector<InputScript::Step> steps;
    size_t next = 0;
  };
  void FeedScripts();
  // Paused steps: resumes the application once a scripted pause has run out.
  void Held();
  bool Apply(const Event& e, std::set<std::pair<int, int>>* changed);
  void Press(Vector2 screen, bool touch);
  void Release(Vector2 screen);
  void UpdateHover(Vector2 screen);
  void Send(Component* target, void (Component::*hook)());

  std::deque<Event> queue_;
  std::vector<Script> scripts_;
  int primary_finger_ = -1;
  std::set<int> ignored_fingers_;
  bool pointer_is_touch_ = false;
  Ref<Component> hover_, pressed_;
  bool pressed_this_frame_ = false;
  // Real time (Time::realtimeSinceStartupAsDouble) at which a scripted pause
  // ends; below 0 while none is running.
  double resume_at_ = -1;
};

}  // namespace engine
