#include "engine/sdl/sdl_text_input.h"

#include <SDL.h>

#include "engine/ui/text_input.h"

namespace engine {

namespace {
int Watch(void*, SDL_Event* e) {
  if (e->type == SDL_TEXTINPUT) TextInput::Feed(e->text.text);
  return 1;
}
}  // namespace

void SdlTextInput::Install() {
  TextInput::SetFocusHook([](bool focused) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Re-added each time: SDL forgets its watchers when video is shut down.
    SDL_DelEventWatch(&Watch, nullptr);
    SDL_AddEventWatch(&Watch, nullptr);
    if (focused)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  });
}

}  // namespace engine
