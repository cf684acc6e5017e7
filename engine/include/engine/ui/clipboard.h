#pragma once
// The system clipboard: text in memory unless a backend is set (the window
// sets SDL's). Main thread.

#include <functional>
#include <string>

#include "engine/core/static_reset.h"

namespace engine {

class Clipboard {
 public:
  static std::string text();
  static void SetText(const std::string& text);
  static void SetBackend(std::function<std::string()> get,
                         std::function<void(const std::string&)> set);
  // Back to the in-memory clipboard, emptied.
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
};

}  // namespace engine
