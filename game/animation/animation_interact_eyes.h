#pragma once
// Animation kind "interact_eyes": a pupil that follows the pointer within
// +-amount / 1000 of its start, easing by speed percent per frame.

#include <memory>

#include "game/animation/scripted_animation.h"

namespace game {

class Animation_interact_eyes : public ScriptedAnimation {
 public:
  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_interact_eyes>();
  }
  void SetInitValues() override;
  void PlayCurrentFrame(float _deltaTime = 0) override;

  engine::Vector3 m_startPosition;
  engine::Vector3 m_mousePosition;
  engine::Vector3 m_targetPosition;
  float m_amountDivided = 0;

 private:
  void UpdateTarget();
};

}  // namespace game
