#pragma once
// The window front end: an SDL2 window that shows the screen target each
// frame and feeds its mouse, touch and key events to Input. Only the
// executable uses it; headless runs never touch SDL.

#include <cstdint>
#include <string>

namespace engine {
class Texture;
}

class GameWindow {
 public:
  GameWindow() = default;
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // False (with the reason in `error`) when no display can be opened.
  bool Open(int width, int height, const std::string& title, std::string* error);
  // Handles pending window events (input goes to engine::SdlInput); false
  // once the window was closed.
  bool PumpEvents();
  // Shows the texture scaled to the window (rows come from the bottom); with
  // `card`, a plain card over it (a full-screen activity covers the game).
  void Present(const engine::Texture& screen, bool card = false);
  // Seconds since Open, from SDL's clock.
  double Seconds() const;
  void Close();

 private:
  struct SDL_Window* window_ = nullptr;
  struct SDL_Renderer* renderer_ = nullptr;
  struct SDL_Texture* texture_ = nullptr;
  int tex_w_ = 0, tex_h_ = 0;
  uint64_t start_ticks_ = 0;
};
