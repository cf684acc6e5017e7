#pragma once
// Recorded input played back at given frames (tests and the headless
// runner's `--input FILE`). One step per line, `#` starts a comment:
//
//   touch                 following pointer steps are a finger (default)
//   mouse                 following pointer steps are the mouse
//   <frame> press X Y     pointer goes down at (X, Y)
//   <frame> move X Y      pointer moves to (X, Y)
//   <frame> release [X Y] pointer goes up (where it is, or at (X, Y))
//   <frame> tap X Y       press at <frame>, release at <frame> + 1
//   <frame> key NAME      escape, space, return, backspace or tab: down at
//                         <frame>, up at <frame> + 1
//   <frame> text "..."    types the text into the focused text field
//                         (TextInput::Feed); a backslash before " or a
//                         backslash stands for that character
//   <frame> pause SECONDS pauses the application (Application::SetPaused)
//                         at <frame> and resumes it once SECONDS (above 0)
//                         of paused steps have passed on the real-time
//                         clock; paused steps are no frames, so the frames
//                         of later steps count on from <frame>
//
// Frames count from 1 (Time::frameCount of the first frame); X and Y are
// screen pixels from the bottom-left corner. A step is fed at the start of
// the Input phase of its frame (or of the first frame after it).

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

class InputScript {
 public:
  struct Step {
    enum class Action { Press, Move, Release, Key, KeyUp, Text, Pause };
    int frame = 0;
    Action action = Action::Press;
    bool touch = true;
    Vector2 position;
    bool has_position = false;
    KeyCode key = KeyCode::None;
    std::string text;
    float seconds = 0;  // Pause
  };

  // False with "line N: reason" in `error` on bad text; never throws.
  static bool Parse(const std::string& text, InputScript* out, std::string* error);
  static bool Load(const std::string& path, InputScript* out, std::string* error);

  const std::vector<Step>& steps() const { return steps_; }
  // Plays the script on the current world.
  void Attach() const;

 private:
  std::vector<Step> steps_;
};

}  // namespace engine
