#pragma once
// The daily-bonus scene's template. Only its class so far: the counter's
// tap opens no get-coins popup on it. The bonus itself comes later.

#include "game/templates/template.h"

namespace game {

class Template32 : public Template {
 public:
  const char* TypeName() const override { return "Template32"; }
};

}  // namespace game
