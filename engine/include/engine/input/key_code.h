#pragma once

namespace engine {

// The keys the game reads (escape is the back key on the phone).
enum class KeyCode { None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32 };

}  // namespace engine
