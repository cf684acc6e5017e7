/*
 * Translates SDL mouse, touch and key events into calls on the engine's Input class. Handle
 * converts positions from SDL's top-left origin to a bottom-left one, so SetWindowSize has to be
 * kept up to date with the window. Keys and buttons without a mapping are dropped.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL.h>

#include "engine/input/input.h"

namespace engine {

void SdlInput::SetWindowSize(int width, int height) {
  width_ = width;
  height_ = height;
}

namespace {
KeyCode Key(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    default:
      return KeyCode::None;
  }
}

int Button(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}
}  // namespace

void SdlInput::Handle(const SDL_Event& e) {
  // With height 600, SDL row 0 becomes 599 and row 599 becomes 0.
  auto flip = [](int x, int y) { return Vector2{float(x), float(height_ - 1 - y)}; };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches, marked with this id; passing them on would
      // report one finger twice.
      if (e.motion.which != SDL_TOUCH_MOUSEID) Input::FeedMouseMove(flip(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && Button(e.button.button) >= 0)
        Input::FeedMouseButton(Button(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                               flip(e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come as fractions of the window: (0.5, 0.25) in an 800 x 600 window
      // becomes (400, 450).
      Vector2 p{e.tfinger.x * float(width_), (1 - e.tfinger.y) * float(height_)};
      TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                      : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                               : TouchPhase::Moved;
      // The mask keeps the low 31 bits, so the 64-bit finger id fits a non-negative int.
      Input::FeedTouch(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), ph, p);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!e.key.repeat && Key(e.key.keysym.sym) != KeyCode::None)
        Input::FeedKey(Key(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      break;
    default:
      break;
  }
}

}  // namespace engine
