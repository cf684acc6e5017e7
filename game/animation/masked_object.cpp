/*
 * Feeds a sprite's material with a mask texture, an invert flag and a matrix that follows the mask
 * object. Awake finds the sprite renderer; Start installs the masking material, then binds a mask
 * that is already there or makes one. CreateMask goes through SetMask, which also turns on the
 * matrix update done in LateUpdate. Writes to the material are skipped while there is no renderer
 * or material to take them.
 */
#include "game/animation/masked_object.h"

#include <cmath>

#include "engine/core/math.h"

namespace game {

engine::Material* MaskedObject::MainMaterial() {
  engine::SpriteRenderer* r = m_mainRenderer.get();
  return r ? r->material().get() : nullptr;
}

bool MaskedObject::inverted() const {
  engine::SpriteRenderer* r = m_mainRenderer.get();
  // With no material to ask, the stored flag answers.
  if (!r || !r->sharedMaterial()) return m_inverted;
  return r->sharedMaterial()->GetInt("_Invert") > 0;
}

void MaskedObject::SetInverted(bool value) {
  // Stored even when there is no material yet: SetMask writes the flag out later.
  m_inverted = value;
  if (engine::Material* m = MainMaterial()) m->SetInt("_Invert", value ? 1 : 0);
}

void MaskedObject::Awake() {
  if (!m_mainRenderer) m_mainRenderer = GetComponent<engine::SpriteRenderer>();
  if (!m_mainRenderer) {
    SetEnabled(false);
    return;
  }
  // Opens SetRect, which does nothing before this point.
  m_transformActive = true;
}

void MaskedObject::Start() {
  engine::SpriteRenderer* main = m_mainRenderer.get();
  if (!main) return;
  if (!maskedMaterial) {
    maskedMaterial = engine::Material::Create("Masked/Mask");
    maskedMaterial->SetRenderQueue(kRenderQueue);
    maskedMaterial->SetColor(engine::Color::white());
  }
  // Must come before SetMask, which writes the texture and the flag into whatever material the
  // renderer has at that moment.
  main->SetSharedMaterial(maskedMaterial);
  // An authored mask, or one an animation kind already made before this
  // first frame: bind it to the new material instead of making another.
  if (engine::SpriteRenderer* mask = m_maskRenderer.get()) {
    SetMask(mask);
    return;
  }
  const engine::Texture2D* tex = main->sprite ? main->sprite->texture().get() : nullptr;
  // A tenth larger than the sprite's texture: 100 pixels give 110. Without a texture, 1 * 1.1
  // rounds back to 1.
  const int w = engine::Mathf::RoundToInt((tex ? tex->width() : 1) * 1.1f);
  const int h = engine::Mathf::RoundToInt((tex ? tex->height() : 1) * 1.1f);
  auto maskTex = engine::Texture2D::Create(w, h);
  maskTex->SetName("_mask");
  // Set ahead of CreateMask, whose SetMask call copies the flag to the material; a mask made here
  // replaces an authored m_inverted of false.
  SetInverted(true);
  CreateMask(engine::Sprite::Create(maskTex, engine::Rect(0, 0, float(w), float(h)), {0.5f, 0.5f}));
}

void MaskedObject::SetMask(engine::SpriteRenderer* _mask) {
  if (!_mask) return;
  // Looked up here too, since a mask may be set before Awake has run.
  if (!m_mainRenderer) m_mainRenderer = GetComponent<engine::SpriteRenderer>();
  m_maskRenderer = _mask;
  engine::SpriteRenderer* main = m_mainRenderer.get();
  m_mainTexture = main && main->sprite ? main->sprite->texture() : nullptr;
  m_maskTexture = _mask->sprite ? _mask->sprite->texture() : nullptr;
  if (engine::Material* m = MainMaterial()) {
    m->SetTexture("_MaskTex", m_maskTexture);
    m->SetInt("_Invert", m_inverted ? 1 : 0);
  }
  m_maskActive = true;
}

void MaskedObject::CreateMask(std::shared_ptr<engine::Sprite> _sprite) {
  engine::SpriteRenderer* main = m_mainRenderer.get();
  if (!main) main = GetComponent<engine::SpriteRenderer>();
  engine::Transform* self = transform();
  auto* obj = engine::SceneObject::Create("_mask", self);
  obj->transform()->SetLocalPosition({0, 0, 0});
  const engine::Vector3 e = main ? main->bounds().extents : engine::Vector3::zero();
  const engine::Vector3 ls = self->localScale();
  // Extents are half sizes, hence the 2: extents (2, 1) at local scale 1 give a mask scale of (4,
  // 2, 1).
  obj->transform()->SetLocalScale({2 * e.x * ls.x, 2 * e.y * ls.y, 1});
  auto* r = obj->AddComponent<engine::SpriteRenderer>();
  r->sprite = std::move(_sprite);
  SetMask(r);
  if (detachCreatedMask) obj->transform()->SetParent(self->parent(), true);
}

// Leaves m_maskActive set; UpdateMatrix then returns early until another mask is bound.
void MaskedObject::DestroyMask() {
  engine::SpriteRenderer* mask = m_maskRenderer.get();
  if (!mask) return;
  engine::Destroy(mask->gameObject());
  m_maskRenderer.reset();
  // The texture goes with its mask: nothing here keeps it alive.
  m_maskTexture.reset();
  if (engine::Material* m = MainMaterial()) m->SetTexture("_MaskTex", nullptr);
}

void MaskedObject::SetRect(engine::Rect _mask) {
  if (!m_transformActive) return;
  engine::SpriteRenderer* main = m_mainRenderer.get();
  engine::SpriteRenderer* mask = m_maskRenderer.get();
  if (!main || !mask) return;
  // A missing texture or a zero size counts as 1, so the division below stays finite.
  const float tw = m_maskTexture && m_maskTexture->width() != 0 ? float(m_maskTexture->width()) : 1;
  const float th =
      m_maskTexture && m_maskTexture->height() != 0 ? float(m_maskTexture->height()) : 1;
  const engine::Vector3 e = main->bounds().extents;
  const engine::Vector3 ws = transform()->lossyScale();
  engine::Transform* mt = mask->transform();
  // A width of 50 on a 100 pixel texture with extents.x 2 gives 50 / 100 * 2 * 2 = 2.
  mt->SetLocalScale({_mask.width / tw * 2 * e.x, _mask.height / th * 2 * e.y, 1});
  // A flat object keeps the mask at its centre rather than at infinity.
  mt->SetLocalPosition({ws.x != 0 ? _mask.x / ws.x : 0, ws.y != 0 ? _mask.y / ws.y : 0, 0});
}

void MaskedObject::LateUpdate() {
  if (m_maskActive) UpdateMatrix();
}

void MaskedObject::UpdateMatrix() {
  engine::SpriteRenderer* mask = m_maskRenderer.get();
  engine::Material* material = MainMaterial();
  if (!mask || !material) return;  // skipped while the mask object is missing
  engine::Transform* self = transform();
  engine::Transform* mt = mask->transform();
  const engine::Vector3 ms = mt->lossyScale(), ss = self->lossyScale();
  auto factor = [](float maskScale, float selfScale) {
    float k = 1.5f * (maskScale / selfScale);
    // A zero scale would make M singular, and its inverse is needed below; a tiny factor stands
    // in.
    return k == 0 ? 0.0000001f : k;
  };
  const float kx = factor(ms.x, ss.x), ky = factor(ms.y, ss.y);
  const engine::Vector3 m = self->InverseTransformPoint(mt->position());
  const engine::Vector3 r = mt->eulerAngles() - self->eulerAngles();
  // Read from right to left, M takes the unit square to the mask's place in the object's space:
  // scale, centre on the origin, rotate, move. With kx = 3, x from 0..1 becomes -1.5..1.5 before
  // the rotation. The shader needs the opposite direction, hence the inverse.
  const engine::Matrix4x4 M = engine::Matrix4x4::Translate(m) *
                              engine::Matrix4x4::TRS({}, engine::Quaternion::Euler(r), {1, 1, 1}) *
                              engine::Matrix4x4::Translate({-kx / 2, -ky / 2, 0}) *
                              engine::Matrix4x4::Scale({kx, ky, 1});
  material->SetMatrix("_MaskMatrix", M.inverse());
}

void MaskedObject::OnDestroy() {
  m_maskTexture.reset();
  m_mainTexture.reset();
}

}  // namespace game
