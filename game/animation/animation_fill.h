#pragma once
// Animation kind "fill": fills the sprite bottom-up through a mask. Each
// animation makes its own white mask texture the size of the sprite's.

#include <memory>

#include "engine/render/sprite_renderer.h"
#include "game/animation/scripted_animation.h"

namespace game {

class Animation_fill : public ScriptedAnimation {
 public:
  std::unique_ptr<ScriptedAnimation> Copy() const override { return CopyAs<Animation_fill>(); }
  void SetInitValues() override;
  void PlayCurrentFrame(float _deltaTime = 0) override;

  engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
  std::shared_ptr<engine::Texture2D> m_maskTexture;
};

}  // namespace game
