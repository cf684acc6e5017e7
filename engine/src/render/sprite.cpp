/*
 * Describes a rectangle of a texture as a quad around a pivot. Create stores the rectangle and the
 * pivot in pixels, and the other methods derive local corners and texture coordinates from them at
 * each call.
 */
#include "engine/render/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixels_per_unit) {
  auto s = std::make_shared<Sprite>();
  s->rect_ = rect;
  // The pivot is given as a fraction of the rectangle: 0.5 of a width of 64 is kept as 32, so at
  // 100 pixels per unit localMin().x is -0.32.
  s->pivot_ = {pivot.x * rect.width, pivot.y * rect.height};
  s->pixels_per_unit_ = pixels_per_unit > 0 ? pixels_per_unit : 100.0f;
  // Must come before the move below, which leaves texture empty.
  if (texture) s->SetName(texture->name());
  s->texture_ = std::move(texture);
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
  Rect r(0, 0, texture ? float(texture->width()) : 0.0f, texture ? float(texture->height()) : 0.0f);
  return Create(std::move(texture), r, {0.5f, 0.5f});
}

Vector2 Sprite::localMin() const {
  return Vector2{-pivot_.x, -pivot_.y} / pixels_per_unit_;
}
Vector2 Sprite::localMax() const {
  return Vector2{rect_.width - pivot_.x, rect_.height - pivot_.y} / pixels_per_unit_;
}

Bounds Sprite::bounds() const {
  Bounds b;
  b.SetMinMax(Vector3(localMin()), Vector3(localMax()));
  return b;
}

Rect Sprite::uvRect() const {
  if (!texture_) return {0, 0, 1, 1};
  float tw = float(texture_->width()), th = float(texture_->height());
  return {rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th};
}

}  // namespace engine
