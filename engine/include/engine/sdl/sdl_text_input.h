#pragma once
// Feeds the text the keyboard types in the SDL window to TextInput, and turns
// SDL's text input on while a text field has focus. It watches SDL's event
// queue itself, so the window loop needs no change. Headless (no video) it
// does nothing. Window front end only.

namespace engine {

class SdlTextInput {
 public:
  static void Install();
};

}  // namespace engine
