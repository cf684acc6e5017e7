#pragma once
// The registry of the 25 animation kinds by full kind name, built with the
// format "{0}.{1}.Animation_{2}" from "WimoWorks", "ScriptedAnimations" and
// the keyword ("WimoWorks.ScriptedAnimations.Animation__pulsate"). Matching
// is exact and case-sensitive.
//
// The table of names is closed. The pose-only kinds come with it; the kinds
// that use the scene are supplied later through SetFactory, and until then
// Create gives none for them. Main thread only.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/static_reset.h"
#include "game/animation/scripted_animation.h"

namespace game {

class ScriptedAnimationKinds {
 public:
  using Factory = std::unique_ptr<ScriptedAnimation> (*)();

  static constexpr std::string_view kNamespace = "WimoWorks";
  static constexpr std::string_view kModule = "ScriptedAnimations";
  static constexpr int kKindCount = 25;

  // The full kind name of a keyword.
  static std::string KindName(std::string_view keyword);
  // A new animation of the named kind (default settings, STOPPED, the kind's
  // speed divisor); null when no kind bears the name or its maker is missing.
  static std::unique_ptr<ScriptedAnimation> Create(std::string_view fullName);
  // Create by keyword (the settings' `keyword`).
  static std::unique_ptr<ScriptedAnimation> CreateByKeyword(std::string_view keyword);
  // The 25 full names in declaration order.
  static std::span<const std::string> Names();
  // Supplies the maker of one of the 25 kinds; false (nothing changes) for a
  // keyword outside the table or a null maker.
  static bool SetFactory(std::string_view keyword, Factory factory);
  // True when the kind exists and has a maker.
  static bool CanCreate(std::string_view fullName);
  // Back to the pose-only makers, the supplied ones dropped (registered for
  // the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
};

}  // namespace game
