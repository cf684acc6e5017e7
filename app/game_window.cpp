/*
 * Owns an SDL window, its renderer and one streaming texture that carries the game's picture to
 * the display. Open must succeed before anything is shown; after that each frame pumps events and
 * presents a picture. Close undoes it all and also serves as the clean-up of a failed Open.
 */
#include "game_window.h"

#include <SDL.h>

#include "engine/render/texture.h"
#include "engine/sdl/sdl_input.h"

GameWindow::~GameWindow() {
  Close();
}

bool GameWindow::Open(int width, int height, const std::string& title, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  // Falls back to software drawing when no renderer with vsync can be made.
  if (!renderer_ && window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!window_ || !renderer_) {
    // The message is copied before Close, whose own SDL calls could replace it.
    if (error) *error = SDL_GetError();
    Close();
    return false;
  }
  // Draw and read the mouse in screen pixels whatever the window's size; SDL
  // letterboxes and maps mouse coordinates back to the logical size.
  SDL_RenderSetLogicalSize(renderer_, width, height);
  engine::SdlInput::SetWindowSize(width, height);
  start_ticks_ = SDL_GetTicks64();
  return true;
}

bool GameWindow::PumpEvents() {
  SDL_Event e;
  bool open = window_ != nullptr;
  // The queue is drained even after a close request, and each event still reaches SdlInput.
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
    engine::SdlInput::Handle(e);
  }
  return open;
}

void GameWindow::Present(const engine::Texture& screen, bool card) {
  if (!renderer_) return;
  // The texture is kept between frames and remade only when the picture's size changes.
  if (!texture_ || tex_w_ != screen.width() || tex_h_ != screen.height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    // RGBA32 is the byte order R, G, B, A in memory, as Color32 keeps it.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 screen.width(), screen.height());
    tex_w_ = screen.width();
    tex_h_ = screen.height();
    // texture_ is null here, so the next Present tries again.
    if (!texture_) return;
  }
  SDL_UpdateTexture(texture_, nullptr, screen.data(), screen.width() * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The screen's first row is its bottom one.
  SDL_RenderCopyEx(renderer_, texture_, nullptr, nullptr, 0.0, nullptr, SDL_FLIP_VERTICAL);
  if (card) {
    int w = screen.width(), h = screen.height();
    // The card leaves a tenth free on each side: an 800 x 600 picture gives 640 x 480 at (80, 60),
    // and the inner fill of 632 x 472 leaves a 4 pixel border.
    SDL_Rect outer{w / 10, h / 10, w - w / 5, h - h / 5};
    SDL_Rect inner{outer.x + 4, outer.y + 4, outer.w - 8, outer.h - 8};
    SDL_SetRenderDrawColor(renderer_, 200, 200, 210, 255);
    SDL_RenderFillRect(renderer_, &outer);
    SDL_SetRenderDrawColor(renderer_, 32, 34, 44, 255);
    SDL_RenderFillRect(renderer_, &inner);
  }
  SDL_RenderPresent(renderer_);
}

double GameWindow::Seconds() const {
  return double(SDL_GetTicks64() - start_ticks_) / 1000.0;
}

void GameWindow::Close() {
  // The texture belongs to the renderer and the renderer to the window, so they go in that order.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // Cleared pointers let Close run again, as the destructor does after an explicit call.
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  // SDL_Quit ends every SDL subsystem, audio included, so other SDL users must be closed first.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
}
