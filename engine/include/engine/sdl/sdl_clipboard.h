#pragma once
// Makes Clipboard use SDL's clipboard while an SDL window is open (video
// initialised), and memory otherwise. Window front end only.

namespace engine {

class SdlClipboard {
 public:
  static void Install();
};

}  // namespace engine
