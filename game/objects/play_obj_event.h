#pragma once
// The game's event key, shared by play objects, animation slots and particle
// presets. Keys are compared by their integer value; 10 to 15 are unused.
//
// `PlayObj` holds only the key for now; the play object itself extends this
// class when it is built.

#include <cstdint>

namespace game {

class PlayObj {
 public:
  enum class Event : int32_t {
    NONE = 0,  // never fired; means no event
    HOLD = 1,  // declared; fired by no component
    TOUCH_START = 2,
    TOUCH_END = 3,
    START = 4,
    END = 5,
    IDLE = 6,
    CLICK = 7,
    CORRECT = 8,
    WRONG = 9,
    INTERACTIVE = 16,
  };
};

}  // namespace game
