#pragma once
// A rectangle of a texture placed in the world: `rect` in texture pixels,
// `pivot` in pixels from the rectangle's bottom-left corner, and the number of
// texture pixels per world unit (100 unless given).

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture2d.h"
#include "engine/scene/asset.h"

namespace engine {

class Sprite : public Asset {
 public:
  // `pivot` is normalised to the rectangle (0.5, 0.5 = centre), like the
  // engine the game was written for; `pivot()` then returns it in pixels.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                        Vector2 pivot, float pixels_per_unit = 100.0f);
  // A sprite over the whole texture with its pivot at the centre.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Rect textureRect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixels_per_unit_; }
  // Local bounds in world units around the pivot (z extent 0).
  Bounds bounds() const;
  // Corners of the sprite in local units: min (bottom-left) and max.
  Vector2 localMin() const;
  Vector2 localMax() const;
  // Texture coordinates of the rectangle.
  Rect uvRect() const;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixels_per_unit_ = 100.0f;
};

}  // namespace engine
