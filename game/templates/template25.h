#pragma once
// The map scene's template. Only what the scene flow needs so far: its class,
// which the game manager tells apart (map queue, no ad when leaving). The
// map's own work (scrolling, panel ads, border markers) comes later.

#include "game/templates/template.h"

namespace game {

class Template25 : public Template {
 public:
  const char* TypeName() const override { return "Template25"; }
};

}  // namespace game
