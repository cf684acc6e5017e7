#pragma once
// Animation kind "hide": after the wait, hides the object (or shows it when
// inverted): alpha, direct children and the object's behaviours. The play
// object and the animation controller stay enabled. Nothing is touched
// unless the animation is playing, so a preheated END slot leaves the
// object as it is.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_hide : public ScriptedAnimation {
 public:
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation_hide>(); }
  void Preheat() override;
  void PlayCurrentFrame(float _deltaTime = 0) override;

  // Switches the object's children and behaviours on or off.
  static void SwitchObject(engine::Transform* _object, bool _on);
};

}  // namespace game
