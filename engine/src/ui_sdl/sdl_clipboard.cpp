/*
 * Serves the engine's clipboard from SDL while its video subsystem is up, and from a string in
 * memory otherwise.
 */
#include "engine/sdl/sdl_clipboard.h"

#include <SDL.h>

#include <string>

#include "engine/ui/clipboard.h"

namespace engine {

void SdlClipboard::Install() {
  static std::string memory;
  Clipboard::SetBackend(
      [] {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return memory;
        // SDL allocates this text, so it is copied before being freed.
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
      },
      [](const std::string& s) {
        if (SDL_WasInit(SDL_INIT_VIDEO))
          SDL_SetClipboardText(s.c_str());
        else
          memory = s;
      });
}

}  // namespace engine
