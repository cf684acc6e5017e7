/*
 * Turns a string into textured glyph quads for drawing. Emit collects the settings, has the
 * generator lay the text out only when something relevant changed, then transforms the cached
 * quads with the current matrix. Moving the text or changing its tint therefore needs no new
 * layout, whereas changing its scale does.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "glyph_mesh.h"

namespace engine {

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents, float scale) const {
  TextGenerationSettings s;
  s.font = font;
  s.fontSize = fontSize;
  s.fontStyle = fontStyle;
  s.color = color;
  s.richText = supportRichText;
  s.textAnchor = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.generationExtents = extents;
  RectTransform* rt = rectTransform();
  s.pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
  s.scaleFactor = scale;
  return s;
}

// Measures with the current rect's size, or a zero size without a RectTransform.
float Text::preferredWidth() const {
  RectTransform* rt = rectTransform();
  return TextGenerator::GetPreferredWidth(
      text, GetGenerationSettings(rt ? rt->rect().size() : Vector2{}));
}

float Text::preferredHeight() const {
  RectTransform* rt = rectTransform();
  return TextGenerator::GetPreferredHeight(
      text, GetGenerationSettings(rt ? rt->rect().size() : Vector2{}));
}

const Texture* Text::mainTexture() const {
  const Font* f = font ? font.get() : Font::Default().get();
  return f->atlasTexture().get();
}

bool Text::Emit(const Matrix4x4& m, DrawList& out) {
  out.Clear();
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return false;
  // Length of the matrix's first column, which is the horizontal scale even under rotation. It
  // goes into the settings so glyphs are rasterised at their drawn size: font size 20 at scale 2
  // gives 40 pixel glyphs. A collapsed matrix falls back to 1.
  const float sx = std::sqrt(m(0, 0) * m(0, 0) + m(1, 0) * m(1, 0));
  const float scale = sx > 1e-6f ? sx : 1.0f;
  const TextGenerationSettings s = GetGenerationSettings(rt->rect().size(), scale);
  Font* f = font ? font.get() : Font::Default().get();
  // The atlas generation is part of the test because cached quads hold atlas rectangles, which no
  // longer match once the atlas has been rebuilt.
  if (!cached_ || generator_.atlasGeneration() != f->atlasGeneration() || text != cached_text_ ||
      !(s == cached_settings_)) {
    generator_.Populate(text, s);
    cached_text_ = text;
    cached_settings_ = s;
    cached_ = true;
    ++layouts_;
  }
  const auto& quads = generator_.quads();
  if (quads.empty()) return false;
  const Texture& atlas = *f->atlasTexture();
  const float W = float(atlas.width()), H = float(atlas.height());
  // Snapping is limited to an upright, unmirrored matrix with equal scale on both axes; otherwise
  // glyph edges would not run along pixel rows and columns.
  const bool snap = std::fabs(m(0, 1)) < 1e-6f && std::fabs(m(1, 0)) < 1e-6f && m(0, 0) > 0 &&
                    std::fabs(m(1, 1) - m(0, 0)) < 1e-4f * m(0, 0);
  const Vector3 origin = m.MultiplyPoint3x4({0, 0, 0});
  out.vertices.resize(quads.size() * 4);
  out.indices.resize(quads.size() * 6);
  for (size_t i = 0; i < quads.size(); ++i) {
    const GlyphQuad& q = quads[i];
    Vector3 c[4];
    if (snap) {
      // Rounds the corner to a whole pixel and takes the size from the atlas rectangle, so one
      // texel lands on one pixel and the glyph stays sharp.
      const float x0 = std::round(origin.x + q.pixel_origin.x);
      const float y0 = std::round(origin.y + q.pixel_origin.y);
      const float x1 = x0 + float(q.atlas.width), y1 = y0 + float(q.atlas.height);
      c[0] = {x0, y0, origin.z};
      c[1] = {x0, y1, origin.z};
      c[2] = {x1, y1, origin.z};
      c[3] = {x1, y0, origin.z};
    } else {
      const Rect& r = q.rect;
      // Corners follow the same order as in the snapped branch.
      c[0] = m.MultiplyPoint3x4({r.x, r.y, 0});
      c[1] = m.MultiplyPoint3x4({r.x, r.yMax(), 0});
      c[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
      c[3] = m.MultiplyPoint3x4({r.xMax(), r.y, 0});
    }
    // Tint is applied outside the cached layout, so colour fades reuse the quads.
    const Color col = q.color * tint();
    detail::WriteGlyphQuad(out, i, c, q, W, H, col);
  }
  out.main_texture = &atlas;
  return true;
}

}  // namespace engine
