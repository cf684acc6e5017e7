#pragma once
// The persistent scene manager. Only what play objects use so far: whether a
// manager exists, the screen layout statics and the scene link entry point.
// Scene loading behind the fade, the map queue and the layout computation
// come later.

#include <string>

#include "engine/core/object.h"

namespace game {

class GameManager : public engine::Component {
 public:
  // Design space of the scenes.
  static constexpr float default_width = 1024;
  static constexpr float default_height = 768;

  static inline bool hasInstance = false;
  // Screen pixels per design unit on a landscape screen, and the extra
  // design units on each side of a screen wider than 4:3 (0 until computed).
  static inline float ratio = 0;
  static inline float border_x = 0;
  static inline float border_y = 0;

  // Sets the active template's goToScene and starts its end sequence; the
  // scene is left when that sequence has finished. Nothing without a manager
  // or without an active template.
  static void TryLoadSceneViaTemplate(const std::string& scene);

  const char* TypeName() const override { return "GameManager"; }
};

}  // namespace game
