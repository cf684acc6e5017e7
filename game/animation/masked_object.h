#pragma once
// Cuts the object's sprite by a second sprite, the mask. The sprite is drawn
// with a material on the shader "Masked/Mask"; the mask is an ordinary sprite
// object (by default a child named "_mask") whose texture, position, rotation
// and scale decide which part shows. Each frame (LateUpdate, after the
// animations of the frame have moved things) the component hands the shader
// "_MaskMatrix", which maps the object's local space onto the mask's unit
// square; "_MaskTex" is the mask's texture and "_Invert" reverses the cut.
//
// Without a sprite renderer the component disables itself at creation.
// Textures the component holds for a mask are let go with that mask.

#include <memory>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class MaskedObject : public engine::Component {
 public:
  static constexpr int kRenderQueue = 3000;

  // Read: the main material's "_Invert" is above 0. Write: stores the flag
  // and sets "_Invert" on the main material.
  bool inverted() const;
  void SetInverted(bool value);

  // Uses `_mask` as the mask from now on.
  void SetMask(engine::SpriteRenderer* _mask);
  // A child "_mask" sized to the sprite, showing `_sprite`, used as the mask.
  void CreateMask(std::shared_ptr<engine::Sprite> _sprite);
  // Destroys the mask's object; the mask texture is no longer held.
  void DestroyMask();
  // Places and sizes the mask: x, y in the object's units, width and height
  // in mask texture pixels per sprite width and height. Needs a sprite.
  void SetRect(engine::Rect _mask);
  void SetMaskingActive(bool _active) { m_maskActive = _active; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "MaskedObject"; }

  // Authored.
  std::shared_ptr<engine::Material> maskedMaterial;
  bool m_inverted = false;
  bool detachCreatedMask = false;
  engine::Ref<engine::SpriteRenderer> m_maskRenderer;
  engine::Ref<engine::SpriteRenderer> m_mainRenderer;
  // Set by SetMask.
  std::shared_ptr<engine::Texture2D> m_mainTexture;
  std::shared_ptr<engine::Texture2D> m_maskTexture;
  bool m_maskActive = false;
  bool m_transformActive = false;

 private:
  engine::Material* MainMaterial();
  void UpdateMatrix();
};

}  // namespace game
