#include "engine/ui/world_text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/rasterizer.h"
#include "engine/render/sprite_renderer.h"
#include "glyph_mesh.h"

namespace engine {

WorldText::WorldText() {
  SetSharedMaterial(SpriteRenderer::defaultMaterial());
}

TextGenerationSettings WorldText::Settings(float scale) const {
  TextGenerationSettings s;
  s.font = font;
  s.fontSize = fontSize;
  s.color = Color::white();  // the colour is applied per vertex, so a change needs no layout
  s.richText = false;
  const int a = std::clamp(int(anchor), 0, 8);
  s.textAnchor = TextAnchor(a / 3 * 3 + std::clamp(int(alignment), 0, 2));
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  // The block is as wide as its longest line and has no height: the anchor's
  // column is the pivot, its row decides where the lines hang from the origin.
  s.pivot = {float(a % 3) * 0.5f, 0};
  s.scaleFactor = scale;
  return s;
}

Bounds WorldText::bounds() const {
  Bounds b(transform()->position(), {});
  if (!cached_) return b;
  const Matrix4x4 m =
      transform()->localToWorldMatrix() * Matrix4x4::Scale({characterSize, characterSize, 1});
  bool first = true;
  for (const GlyphQuad& q : generator_.quads())
    for (Vector3 c : {Vector3{q.rect.x, q.rect.y, 0}, Vector3{q.rect.xMax(), q.rect.yMax(), 0}}) {
      const Vector3 w = m.MultiplyPoint3x4(c);
      if (first)
        b = Bounds(w, {});
      else
        b.Encapsulate(w);
      first = false;
    }
  return b;
}

bool WorldText::Emit(const Matrix4x4& world_to_target, DrawList& out) const {
  out.Clear();
  if (text.empty()) return false;
  const Matrix4x4 m = world_to_target * transform()->localToWorldMatrix() *
                      Matrix4x4::Scale({characterSize, characterSize, 1});
  const float sx = std::sqrt(m(0, 0) * m(0, 0) + m(1, 0) * m(1, 0));
  const float scale = sx > 1e-6f ? sx : 1.0f;
  Font* f = font ? font.get() : Font::Default().get();
  TextGenerationSettings s = Settings(scale);
  if (!cached_ || cached_atlas_ != uint64_t(f->atlasGeneration()) || text != cached_text_ ||
      s.fontSize != cached_settings_.fontSize || s.font != cached_settings_.font ||
      s.textAnchor != cached_settings_.textAnchor || !(s.pivot == cached_settings_.pivot) ||
      s.scaleFactor != cached_settings_.scaleFactor) {
    s.generationExtents = {TextGenerator::GetPreferredWidth(text, s), 0};
    generator_.Populate(text, s);
    cached_text_ = text;
    cached_settings_ = s;
    cached_atlas_ = uint64_t(f->atlasGeneration());
    cached_ = true;
    ++layouts_;
  }
  const auto& quads = generator_.quads();
  if (quads.empty()) return false;
  const Texture& atlas = *f->atlasTexture();
  const float W = float(atlas.width()), H = float(atlas.height());
  out.vertices.resize(quads.size() * 4);
  out.indices.resize(quads.size() * 6);
  for (size_t i = 0; i < quads.size(); ++i) {
    const GlyphQuad& q = quads[i];
    const Rect& r = q.rect;
    const Vector3 c[4] = {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.x, r.yMax(), 0}),
                          m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}),
                          m.MultiplyPoint3x4({r.xMax(), r.y, 0})};
    detail::WriteGlyphQuad(out, i, c, q, W, H, color);
  }
  out.main_texture = &atlas;
  return true;
}

}  // namespace engine
