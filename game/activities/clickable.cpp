/*
 * Pays out a tapped object once and removes it. The collected_ flag guards the short time between
 * the tap and the removal, when the object is hidden but still exists.
 */
#include "game/activities/clickable.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/activities/coin_system.h"
#include "game/audio/audio_player.h"
#include "game/particles/particle_preset_controller.h"

namespace game {

void Clickable::Start() {
  // A collider that is already there is kept; the box is added only so that a tap has a shape to
  // hit.
  if (!GetComponent<engine::Collider2D>()) gameObject()->AddComponent<engine::BoxCollider2D>();
  if (!correctSound)
    if (const auto& sounds = AudioPlayer::defaultSounds()) correctSound = sounds->builderCorrect;
}

void Clickable::OnMouseUpAsButton() {
  // The object lives on for 0.1 s; a second tap in that time pays nothing.
  if (collected_) return;
  collected_ = true;
  if (correctSound) {
    engine::Camera* cam = engine::Camera::main();
    // Played at the camera, or at the origin without one, not at the tapped object.
    engine::AudioSource::PlayClipAtPoint(correctSound,
                                         cam ? cam->transform()->position() : engine::Vector3{}, 1);
  }
  if (CoinSystem* coins = CoinSystem::Current())
    coins->AddCoins(coinsValue, transform()->position());
  // Hides the picture at once, while the object itself waits for its delayed removal.
  if (auto* r = GetComponent<engine::Renderer>()) r->SetEnabled(false);
  if (auto* particles = GetComponent<ParticlePresetController>())
    particles->StopSlot(PlayObjEvent::IDLE);
  engine::Destroy(gameObject(), 0.1f);
}

}  // namespace game
