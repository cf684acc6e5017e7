#pragma once
// The game's event key, `PlayObj::Event` (an alias of this type), shared by
// play objects, animation slots and particle presets.

#include <cstdint>

namespace game {

// Moments of a scene object's life; keys of animation and particle slots.
// Compared by value; 10 to 15 are unused.
enum class PlayObjEvent : int32_t {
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

}  // namespace game
