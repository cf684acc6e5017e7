/*
 * Covers the sprite with a white mask of its texture's size, then writes a new mask rectangle into
 * the pose each frame. SetInitValues must come first, because it finds the renderer that
 * PlayCurrentFrame measures. If the sprite, its texture or the transform is missing, neither
 * method touches the mask.
 */
#include "game/animation/animation_fill.h"

#include <algorithm>

#include "game/animation/masked_object.h"

namespace game {

void Animation_fill::SetInitValues() {
  m_spriteRenderer = dynamic_cast<engine::SpriteRenderer*>(mainRenderer());
  engine::SpriteRenderer* sr = m_spriteRenderer.get();
  if (!sr || !sr->sprite || !sr->sprite->texture() || !mainTransform()) return;
  engine::SceneObject* go = mainTransform()->gameObject();
  auto* masked = go->GetComponent<MaskedObject>();
  if (!masked) masked = go->AddComponent<MaskedObject>();
  // Drops a mask left by an earlier animation before the new one is created.
  masked->DestroyMask();
  const int w = std::max(1, sr->sprite->texture()->width());
  const int h = std::max(1, sr->sprite->texture()->height());
  m_maskTexture = engine::Texture2D::Create(w, h);
  m_maskTexture->Fill(engine::Color32{255, 255, 255, 255});
  m_maskTexture->Apply();
  masked->CreateMask(engine::Sprite::Create(m_maskTexture, engine::Rect(0, 0, float(w), float(h)),
                                            engine::Vector2(0.5f, 0.5f)));
}

void Animation_fill::PlayCurrentFrame(float /*_deltaTime*/) {
  engine::SpriteRenderer* sr = m_spriteRenderer.get();
  if (!sr || !sr->sprite || !sr->sprite->texture() || !mainTransform()) return;
  const float p = m_progress.real();
  const float H = sr->bounds().extents.y;
  const engine::Vector3 l = mainTransform()->localScale();
  const float W = float(sr->sprite->texture()->width());
  const float Ht = float(sr->sprite->texture()->height());
  // The rectangle gets lower as its y rises with p, while x keeps its value. At scale 1, amount
  // 100 and a 200 pixel texture, p = 0.5 gives a height of 200 * 0.5 * 1.05 = 105; the 1.05 is a
  // five percent margin.
  m_progress.SetMask(engine::Rect(m_progress.mask().x, H * p, l.x * W * 1.05f,
                                  l.y * Ht * m_settings->m_amount / 100.0f * (1 - p) * 1.05f));
}

}  // namespace game
