#pragma once
// Makes the pose-only animation kinds by keyword: the part of the class name
// after "Animation_" ("blink", "slideCycle", "_pulsate"). Matching is exact
// and case-sensitive. The registry of full kind names builds on this table.

#include <memory>
#include <span>
#include <string_view>

#include "game/animation/scripted_animation.h"

namespace game {

class AnimationKindTable {
 public:
  struct Entry {
    std::string_view keyword;
    // A new animation of the kind: default settings, STOPPED, its divisor.
    std::unique_ptr<ScriptedAnimation> (*create)();
  };

  // Every kind of this table, in declaration order.
  static std::span<const Entry> Entries();
  // Null when no kind has the keyword.
  static std::unique_ptr<ScriptedAnimation> Create(std::string_view keyword);
};

}  // namespace game
