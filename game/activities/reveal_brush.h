#pragma once
// Pieces the paint-to-reveal and scratch-off layers share: the stamps a
// brush leaves along the tool's path, readable copies of pictures, and the
// log-once guard for a layer missing a part of its set-up.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture2d.h"
#include "engine/scene/prefab.h"

namespace game::reveal {

constexpr float kStampLifetime = 0.1f;  // seconds
constexpr float kMinMove = 0.01f;       // brush moves this short or shorter make no stamp
constexpr float kMinTurn = 1e-5f;       // a bar along a shorter move is not turned

// Where the brush step puts its stamps.
struct Stamp {
  engine::Vector3 position;
  float angle = 0;  // degrees about z
  engine::Vector3 scale;
};

// The disc at `point` of a brush `size` wide (stamp textures `texture_size`
// pixels), every axis divided by `shrink`.
Stamp Disc(engine::Vector2 point, float size, float texture_size, float shrink = 1);
// The bar from `from` to `to`, its right axis along the move.
Stamp Bar(engine::Vector2 from, engine::Vector2 to, float size, float texture_size,
          float shrink = 1);

// A copy of `prefab` with the stamp's placement, destroyed after kStampLifetime.
void Place(const engine::Prefab& prefab, const Stamp& stamp);

// A CPU copy of `source`'s pixels.
std::shared_ptr<engine::Texture2D> ReadableCopy(const engine::Texture& source);
// Pixel column i goes to column width - 1 - i.
void FlipTexture(engine::Texture2D& texture);

// Logs `what` as a warning the first time `flag` is clear, then sets it.
void WarnOnce(bool& flag, const std::string& what);

}  // namespace game::reveal
