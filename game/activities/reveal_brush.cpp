/*
 * Turns a brush move into stamp placements and puts them in the scene as short-lived prefab
 * copies. Disc and Bar are pure arithmetic, and Place takes their result. The texture helpers work
 * on pixels in memory and call Apply after the last write.
 */
#include "game/activities/reveal_brush.h"

#include <cmath>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/scene/instantiate.h"

namespace game::reveal {

using engine::Vector2;
using engine::Vector3;

Stamp Disc(Vector2 point, float size, float texture_size, float shrink) {
  // A size of 50 with a 100 pixel texture and shrink 2 gives 0.25 on all axes.
  const float s = size / texture_size / shrink;
  return {{point.x, point.y, 0}, 0, {s, s, s}};
}

Stamp Bar(Vector2 from, Vector2 to, float size, float texture_size, float shrink) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  Stamp s;
  s.position = {(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f, 0};
  // Length and thickness scale separately: a move of 2 with a 100 pixel texture and shrink 1 gives
  // 2 along x.
  s.scale = {distance * 100 / texture_size / shrink, size / texture_size / shrink, 1 / shrink};
  if (distance >= kMinTurn) s.angle = std::atan2(dy, dx) * 57.29577951308232f;
  return s;
}

void Place(const engine::Prefab& prefab, const Stamp& stamp) {
  engine::SceneObject* o =
      engine::Instantiate(prefab, stamp.position, engine::Quaternion::Euler(0, 0, stamp.angle));
  if (!o) return;
  o->transform()->SetLocalScale(stamp.scale);
  engine::Destroy(o, kStampLifetime);
}

std::shared_ptr<engine::Texture2D> ReadableCopy(const engine::Texture& source) {
  auto copy = engine::Texture2D::Create(source.width(), source.height());
  std::copy(source.data(), source.data() + static_cast<size_t>(source.width()) * source.height(),
            copy->mutableData());
  copy->Apply();
  return copy;
}

void FlipTexture(engine::Texture2D& texture) {
  const int w = texture.width();
  for (int y = 0; y < texture.height(); ++y) {
    engine::Color32* row = texture.Row(y);
    // An odd width keeps its middle column: with 5 pixels, 0 swaps with 4 and 1 with 3.
    for (int i = 0; i < w / 2; ++i) std::swap(row[i], row[w - 1 - i]);
  }
  texture.Apply();
}

void WarnOnce(bool& flag, const std::string& what) {
  if (flag) return;
  flag = true;
  engine::Debug::LogWarning(what);
}

}  // namespace game::reveal
