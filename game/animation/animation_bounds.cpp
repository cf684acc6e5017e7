/*
 * Tries each source of bounds in turn, from the provider down to a box built from the transform,
 * so that callers get a value even with both arguments null.
 */
#include "game/animation/animation_bounds.h"

#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace game {

AnimationBounds::Provider& AnimationBounds::provider_() {
  // A function-local static is built on first use, so it is ready even for calls made during
  // static initialisation.
  static Provider p;
  return p;
}

engine::Bounds AnimationBounds::WorldBounds(const engine::Transform* transform,
                                            engine::Component* renderer) {
  if (const Provider& p = provider_()) {
    if (auto b = p(transform, renderer)) return *b;
  }
  if (auto* r = dynamic_cast<engine::Renderer*>(renderer)) return r->bounds();
  if (transform && transform->gameObject())
    if (auto* sr = transform->gameObject()->GetComponent<engine::SpriteRenderer>())
      return sr->bounds();
  // Nothing to measure: a unit box at the origin.
  if (!transform) return engine::Bounds({}, engine::Vector3::one());
  return engine::Bounds(transform->position(), transform->lossyScale());
}

}  // namespace game
