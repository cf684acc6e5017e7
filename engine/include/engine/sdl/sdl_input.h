#pragma once
// Feeds SDL window events to Input: the mouse is the pointer; escape, space,
// return, backspace and tab are keys. Window coordinates (top-left origin)
// become screen pixels from the bottom-left. Mouse events that SDL makes up
// from touches are dropped; real touches are fed as touches.

union SDL_Event;

namespace engine {

class SdlInput {
 public:
  // The window's size in pixels, for flipping y and scaling touches.
  static void SetWindowSize(int width, int height);
  static void Handle(const SDL_Event& e);

 private:
  static inline int width_ = 1024;
  static inline int height_ = 768;
};

}  // namespace engine
