#pragma once
// Typed text on its way to the focused text field: the window feeds what the
// keyboard types, tests and scripts feed text directly. Text that no field
// takes by the end of the frame is dropped. A focus hook lets the window
// turn the system's text input on and off.

#include <functional>
#include <string>

namespace engine {

class TextInput {
 public:
  // UTF-8 text, as typed (any thread).
  static void Feed(const std::string& text);
  // Takes what was typed since the last call.
  static std::string Take();
  static void Clear();
  // Called with true when a text field gains focus and false when it loses it.
  static void SetFocusHook(std::function<void(bool)> hook);
  static void NotifyFocus(bool focused);
};

}  // namespace engine
