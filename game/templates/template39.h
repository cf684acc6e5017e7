#pragma once
// The movie-theater scene's template. Only its class so far: leaving it asks
// for no ad. The rewarded video itself comes later.

#include "game/templates/template.h"

namespace game {

class Template39 : public Template {
 public:
  const char* TypeName() const override { return "Template39"; }
};

}  // namespace game
