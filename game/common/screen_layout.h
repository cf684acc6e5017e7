#pragma once
// The screen layout the game manager computes (GameManager::SetSize), read
// by the play objects below it. GameManager derives from it, so
// GameManager::border_x and ScreenLayout::border_x are one value.

namespace game {

struct ScreenLayout {
  // Layout, set by SetSize.
  static inline float size_x = 0;
  static inline float size_y = 0;
  // Screen pixels per design unit on a landscape screen; stays as it was on
  // a portrait or square one (0 at first).
  static inline float ratio = 0;
  // Extra design units on each side of a landscape screen wider than 4:3.
  static inline float border_x = 0;
  // Extra design units above and below on a portrait or square screen.
  static inline float border_y = 0;
};

}  // namespace game
