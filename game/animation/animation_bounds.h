#pragma once
// Where the animation kinds get an object's world bounds from: the renderer
// handed to the animation when it is an engine renderer (a sprite renderer,
// say), else the sprite renderer of the transform's object. A provider may
// stand in front of that (tests, renderers of other kinds); an object with
// neither counts as a 1 x 1 box scaled by its world scale.

#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"

namespace game {

class AnimationBounds {
 public:
  // Returns the world bounds of the renderer on the transform's object, or
  // nothing to fall back to the renderers. Either argument may be null.
  using Provider =
      std::function<std::optional<engine::Bounds>(const engine::Transform*, engine::Component*)>;

  static void SetProvider(Provider provider) { provider_() = std::move(provider); }
  static void ResetProvider() { provider_() = nullptr; }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&ResetProvider);
  static engine::Bounds WorldBounds(const engine::Transform* transform,
                                    engine::Component* renderer);

 private:
  static Provider& provider_();
};

}  // namespace game
