#include "game/animation/animation_bounds.h"

namespace game {

AnimationBounds::Provider& AnimationBounds::provider_() {
  static Provider p;
  return p;
}

engine::Bounds AnimationBounds::WorldBounds(const engine::Transform* transform,
                                            engine::Component* renderer) {
  if (const Provider& p = provider_()) {
    if (auto b = p(transform, renderer)) return *b;
  }
  if (!transform) return engine::Bounds({}, engine::Vector3::one());
  return engine::Bounds(transform->position(), transform->lossyScale());
}

}  // namespace game
