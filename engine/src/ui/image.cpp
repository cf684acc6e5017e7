/*
 * Builds the mesh for a sprite or a plain rectangle, optionally fitted to the sprite's aspect and
 * partly filled. OnPopulateMesh first shrinks the rectangle, then trims it for a linear fill or
 * hands it to Radial for a partial turn. Positions and texture coordinates are cut together, so a
 * partial fill reveals the sprite and does not squeeze it.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine {

const Texture* Image::mainTexture() const {
  return sprite ? sprite->texture().get() : nullptr;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  // A sprite 64 wide at 50 pixels per unit becomes 128 wide; the lower bound avoids a division by
  // zero.
  const float k = 100.0f / std::max(1e-3f, sprite->pixelsPerUnit());
  rt->SetSizeWithCurrentAnchors(0, sprite->rect().width * k);
  rt->SetSizeWithCurrentAnchors(1, sprite->rect().height * k);
}

namespace {
Vector2 Map(const Rect& from, const Rect& to, Vector2 p) {
  // A flat source maps to the start of the target.
  const float u = from.width != 0 ? (p.x - from.x) / from.width : 0;
  const float v = from.height != 0 ? (p.y - from.y) / from.height : 0;
  return {to.x + u * to.width, to.y + v * to.height};
}

// A fan from the centre over the part of the rectangle's outline swept
// clockwise from the top by `amount` of a turn.
void Radial(VertexHelper& vh, const Rect& r, const Rect& uv, Color c, float amount) {
  const Vector2 ctr = r.center();
  const float hw = r.width / 2, hh = r.height / 2;
  if (hw <= 0 || hh <= 0) return;
  const float start = 90.0f, end = 90.0f - 360.0f * amount;
  // Corners within the sweep need vertices of their own, or the fan would cut across them. For a
  // square and an amount of 0.5 the angles are 90, 45, -45 and -90, which gives three triangles.
  std::vector<float> angles{start};
  const float corner = std::atan2(hh, hw) * kRad2Deg;
  for (float k : {corner, -corner, -180 + corner, -180 - corner, -270 + corner})
    if (k < start && k > end) angles.push_back(k);
  angles.push_back(end);
  // The triangles need steadily falling angles, but a tall rectangle can yield -240 before -210.
  std::sort(angles.begin(), angles.end(), [](float a, float b) { return a > b; });
  auto edge = [&](float deg) {
    const float a = deg * kDeg2Rad, cx = std::cos(a), sy = std::sin(a);
    // The distance to whichever side the ray meets first; a ray parallel to a side gets a huge
    // value there, so the other one wins.
    const float t = std::min(std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e30f,
                             std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : 1e30f);
    return Vector2{ctr.x + cx * t, ctr.y + sy * t};
  };
  const int base = vh.currentVertCount();
  vh.AddVert({ctr.x, ctr.y, 0}, c, Map(r, uv, ctr));
  for (float a : angles) {
    const Vector2 p = edge(a);
    vh.AddVert({p.x, p.y, 0}, c, Map(r, uv, p));
  }
  for (int i = 1; i < int(angles.size()); ++i) vh.AddTriangle(base, base + i, base + i + 1);
}
}  // namespace

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
  if (preserveAspect && sprite && sprite->rect().height > 0 && r.height > 0) {
    const float want = sprite->rect().width / sprite->rect().height;
    if (r.width / r.height > want) {
      const float w = r.height * want;
      // The pivot point stays in place: a square sprite in a 200 by 100 rectangle narrows it to
      // 100 and, with pivot 0.5, moves it right by 50.
      r.x += (r.width - w) * rt->pivot().x;
      r.width = w;
    } else {
      const float h = r.width / want;
      r.y += (r.height - h) * rt->pivot().y;
      r.height = h;
    }
  }
  if (type == ImageType::Filled) {
    const float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
      // A full turn needs no fan and falls through to the plain quad.
      if (f < 1) {
        Radial(vh, r, uv, color, f);
        return;
      }
    } else if (fillMethod == FillMethod::Horizontal) {
      if (fillOrigin == 1) {
        // Origin 1 keeps the right-hand part: a quarter of a width of 100 starts at 75 and is 25
        // wide.
        r.x += r.width * (1 - f);
        uv.x += uv.width * (1 - f);
      }
      r.width *= f;
      uv.width *= f;
    } else {
      if (fillOrigin == 1) {
        r.y += r.height * (1 - f);
        uv.y += uv.height * (1 - f);
      }
      r.height *= f;
      uv.height *= f;
    }
  }
  vh.AddQuad(r, color, uv);
}

}  // namespace engine
