#pragma once
// Animation kind "slide_masked": slides by `direction` while its mask moves
// the other way, so the mask stays in place in the world. The mask texture
// is at least 1x1.

#include <memory>

#include "engine/render/sprite_renderer.h"
#include "game/animation/masked_object.h"
#include "game/animation/scripted_animation.h"

namespace game {

class Animation_slide_masked : public ScriptedAnimation {
 public:
  std::unique_ptr<ScriptedAnimation> Copy() const override {
    return CopyAs<Animation_slide_masked>();
  }
  void SetInitValues() override;
  void SetStartValues() override;
  void SetEndValues() override;
  void PlayCurrentFrame(float _deltaTime = 0) override;

  engine::Ref<MaskedObject> m_maskedObject;
  engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
};

}  // namespace game
