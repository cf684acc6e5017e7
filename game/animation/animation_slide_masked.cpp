/*
 * Takes a sprite's mask through the whole life of the animation. SetInitValues finds the renderer
 * and the mask component, SetStartValues builds a fresh mask, PlayCurrentFrame updates the
 * position and mask poses together, and SetEndValues gives the mask its final size. The later
 * steps do nothing if the setup found no textured sprite.
 */
#include "game/animation/animation_slide_masked.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

bool HasSprite(engine::SpriteRenderer* sr) {
  return sr && sr->sprite && sr->sprite->texture();
}

}  // namespace

void Animation_slide_masked::SetInitValues() {
  m_spriteRenderer = dynamic_cast<engine::SpriteRenderer*>(mainRenderer());
  if (!HasSprite(m_spriteRenderer.get()) || !mainTransform()) return;
  engine::SceneObject* go = mainTransform()->gameObject();
  MaskedObject* masked = go->GetComponent<MaskedObject>();
  // Reuses a component already on the object, so repeated initialisation does not stack up masks.
  if (!masked) masked = go->AddComponent<MaskedObject>();
  m_maskedObject = masked;
}

void Animation_slide_masked::SetStartValues() {
  engine::SpriteRenderer* sr = m_spriteRenderer.get();
  MaskedObject* masked = m_maskedObject.get();
  if (!HasSprite(sr) || !masked) return;
  m_progress.SetMask(engine::Rect(0, 0, 0, 0));
  // A restart replaces the mask of the previous run.
  masked->DestroyMask();
  const engine::Vector2 s = m_settings->m_scale;
  // Scale 2.3 gives 3 texels and scale 0 gives 1.
  const int w = std::max(1, static_cast<int>(std::ceil(std::fabs(s.x))));
  const int h = std::max(1, static_cast<int>(std::ceil(std::fabs(s.y))));
  auto tex = engine::Texture2D::Create(w, h);
  const float pw = float(sr->sprite->texture()->width()) / 2 / float(w);
  const float ph = float(sr->sprite->texture()->height()) / 2 / float(h);
  masked->CreateMask(
      engine::Sprite::Create(tex, engine::Rect(0, 0, float(w), float(h)), engine::Vector2(pw, ph)));
}

void Animation_slide_masked::PlayCurrentFrame(float /*_deltaTime*/) {
  engine::SpriteRenderer* sr = m_spriteRenderer.get();
  if (!HasSprite(sr) || !m_maskedObject) return;
  const float p = m_progress.real();
  const engine::Vector2 d = m_settings->m_direction;
  const engine::Vector2 s = m_settings->m_scale;
  float lx = sr->transform()->localScale().x;
  // Avoids dividing by zero below for a flattened object.
  if (lx == 0) lx = 1;
  m_progress.SetPosition(d * p);
  m_progress.SetMask(
      engine::Rect(-d.x * p, -d.y * p, (s.x + 1) * 0.5f / lx, (s.y + 1) * 0.5f / lx));
}

void Animation_slide_masked::SetEndValues() {
  engine::SpriteRenderer* sr = m_spriteRenderer.get();
  MaskedObject* masked = m_maskedObject.get();
  if (!HasSprite(sr) || !masked || !mainTransform()) return;
  const engine::Vector3 ws = mainTransform()->lossyScale();
  // Texture size in world scale plus 5 percent: a width of 100 at scale 1 gives 105.
  masked->SetRect(engine::Rect(0, 0, ws.x * float(sr->sprite->texture()->width()) * 1.05f,
                               ws.y * float(sr->sprite->texture()->height()) * 1.05f));
}

}  // namespace game
