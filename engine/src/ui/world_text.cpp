#include "engine/ui/world_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/rasterizer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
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
  if (EmitRun(m, atlas, out)) return true;
  const float W = float(atlas.width()), H = float(atlas.height());
  out.vertices.resize(quads.size() * 4);
  out.indices.resize(quads.size() * 6);
  const bool snap = Snapped(m);
  for (size_t i = 0; i < quads.size(); ++i) {
    Vector3 c[4];
    Corners(m, snap, quads[i], c);
    detail::WriteGlyphQuad(out, i, c, quads[i], W, H, color);
  }
  out.main_texture = &atlas;
  return true;
}

// Unrotated, unmirrored and as tall as wide on the target: the glyphs were
// rasterised at the size they are drawn, so each one is put on whole pixels
// and reads its bitmap one texel a pixel, sharp. The origin is rounded once
// and each glyph's offset from it once, so the spacing stays as it moves.
bool WorldText::Snapped(const Matrix4x4& m) {
  return std::fabs(m(0, 1)) < 1e-6f && std::fabs(m(1, 0)) < 1e-6f && m(0, 0) > 0 &&
         std::fabs(m(1, 1) - m(0, 0)) < 1e-4f * m(0, 0);
}

void WorldText::Corners(const Matrix4x4& m, bool snap, const GlyphQuad& q, Vector3 (&c)[4]) {
  if (snap) {
    const Vector3 o = m.MultiplyPoint3x4({0, 0, 0});
    const float x0 = std::round(o.x) + std::round(q.pixel_origin.x);
    const float y0 = std::round(o.y) + std::round(q.pixel_origin.y);
    const float x1 = x0 + float(q.atlas.width), y1 = y0 + float(q.atlas.height);
    c[0] = {x0, y0, o.z};
    c[1] = {x0, y1, o.z};
    c[2] = {x1, y1, o.z};
    c[3] = {x1, y0, o.z};
    return;
  }
  const Rect& r = q.rect;
  c[0] = m.MultiplyPoint3x4({r.x, r.y, 0});
  c[1] = m.MultiplyPoint3x4({r.x, r.yMax(), 0});
  c[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
  c[3] = m.MultiplyPoint3x4({r.xMax(), r.y, 0});
}

// Draws the glyphs into run_ once per layout and placement and emits its
// quads, pixel for pixel on the target. The pixels are those of the glyph
// quads drawn one by one: each glyph's samples land in run_ as they are, at
// the same sub-pixel place, and a quad of run_ then tints and blends them
// exactly as the glyph's own quad would. Glyphs that share a pixel go to
// separate layers (strips of run_, drawn in order), so every pixel is still
// blended once per glyph in the text's order. Used only where this holds:
// axis-aligned, a sprite shader, and every corner moved by whole pixels.
bool WorldText::EmitRun(const Matrix4x4& m, const Texture& atlas, DrawList& out) const {
  const Material* mat = sharedMaterial().get();
  const Shader* shader = mat ? mat->shader() : nullptr;
  if (!Rasterizer::options().fast_paths || !shader || !shader->mainTexTimesTint() ||
      shader->blend() != pixel::BlendMode::Alpha)
    return false;
  if (m(0, 1) != 0.0f || m(1, 0) != 0.0f || !(m(0, 0) > 0.0f) || !(m(1, 1) > 0.0f)) return false;
  // With the material's colour white the label's colour goes into run_ too
  // (the tint a glyph quad would get), and run_ is drawn untinted.
  const Color mc = mat->color();
  const bool tinted = mc.r == 1.0f && mc.g == 1.0f && mc.b == 1.0f && mc.a == 1.0f;
  if (color.a * mc.a < 1.0f / 1024.0f) return false;  // not drawn at all
  const Color baked = tinted ? color : Color::white();
  const std::array<float, 10> place = {m(0, 0), m(0, 2), m(0, 3), m(1, 1), m(1, 2),
                                       m(1, 3), baked.r, baked.g, baked.b, baked.a};
  if (run_layout_ != layouts_ || place != run_place_) {
    // A label that changes every frame (a counter) costs less glyph by
    // glyph: its run is made when the same layout and place come again.
    if (seen_layout_ != layouts_ || place != seen_place_) {
      seen_layout_ = layouts_;
      seen_place_ = place;
      return false;
    }
    run_layout_ = layouts_;
    run_place_ = place;
    run_ok_ = BakeRun(m, atlas, baked);
    if (run_ok_) ++run_draws_;
  }
  if (!run_ok_) return false;
  const float z = m.MultiplyPoint3x4({0, 0, 0}).z;
  const float W = float(run_->width()), H = float(run_->height());
  out.vertices.resize(run_layers_.size() * 4);
  out.indices.resize(run_layers_.size() * 6);
  for (size_t i = 0; i < run_layers_.size(); ++i) {
    const RunLayer& l = run_layers_[i];
    const float x0 = float(l.x), y0 = float(l.y), x1 = x0 + float(l.w), y1 = y0 + float(l.h);
    const Vector3 c[4] = {{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}};
    GlyphQuad strip;
    strip.atlas = {0, run_->height() - l.row - l.h, l.w, l.h};
    detail::WriteGlyphQuad(out, i, c, strip, W, H, tinted ? Color::white() : color);
  }
  out.main_texture = run_.get();
  return true;
}

bool WorldText::BakeRun(const Matrix4x4& m, const Texture& atlas, const Color& tint) const {
  const auto& quads = generator_.quads();
  const size_t n = quads.size();
  std::vector<std::array<Vector3, 4>> corners(n);
  // The covered box of each glyph in the rasterizer's 1/256 pixel; boxes
  // that only touch share no pixel (the fill rule gives it to one).
  std::vector<std::array<int64_t, 4>> boxes(n);
  std::vector<int> layer(n, 0);
  int layers = 0;
  const bool snap = Snapped(m);
  for (size_t i = 0; i < n; ++i) {
    Vector3 c[4];
    Corners(m, snap, quads[i], c);
    corners[i] = {c[0], c[1], c[2], c[3]};
    const Vector3 lo = corners[i][0], hi = corners[i][2];
    if (!(lo.x > -1e6f && lo.y > -1e6f && hi.x < 1e6f && hi.y < 1e6f)) return false;
    boxes[i] = {std::llround(double(lo.x) * 256), std::llround(double(lo.y) * 256),
                std::llround(double(hi.x) * 256), std::llround(double(hi.y) * 256)};
    for (size_t j = 0; j < i; ++j) {
      const auto &a = boxes[i], &b = boxes[j];
      if (a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3])
        layer[i] = std::max(layer[i], layer[j] + 1);
    }
    layers = std::max(layers, layer[i] + 1);
  }
  // Each layer's box; off whole pixels, with a pixel to spare around it.
  std::vector<RunLayer> ls(static_cast<size_t>(layers));
  std::vector<std::array<float, 4>> ext(static_cast<size_t>(layers),
                                        {INFINITY, INFINITY, -INFINITY, -INFINITY});
  for (size_t i = 0; i < n; ++i) {
    auto& e = ext[size_t(layer[i])];
    e = {std::min(e[0], corners[i][0].x), std::min(e[1], corners[i][0].y),
         std::max(e[2], corners[i][2].x), std::max(e[3], corners[i][2].y)};
  }
  int width = 1, rows = 0;
  for (int k = 0; k < layers; ++k) {
    RunLayer& l = ls[size_t(k)];
    const int pad = snap ? 0 : 1;
    l.x = int(std::floor(ext[size_t(k)][0])) - pad;
    l.y = int(std::floor(ext[size_t(k)][1])) - pad;
    l.w = int(std::ceil(ext[size_t(k)][2])) - l.x + pad;
    l.h = int(std::ceil(ext[size_t(k)][3])) - l.y + pad;
    l.row = rows;
    rows += l.h;
    width = std::max(width, l.w);
  }
  if (width > 4096 || rows > 4096) return false;
  // Corners in run_: the glyph's layer strip, offset by whole pixels.
  for (size_t i = 0; i < n; ++i) {
    const RunLayer& l = ls[size_t(layer[i])];
    const int dx = l.x, dy = l.y - l.row;
    for (Vector3& c : corners[i]) {
      const float rx = c.x - float(dx), ry = c.y - float(dy);
      // The rasterizer sees positions snapped to 1/256 pixel: they must move
      // by whole pixels exactly.
      if (std::llround(double(rx) * 256) != std::llround(double(c.x) * 256) - int64_t(dx) * 256 ||
          std::llround(double(ry) * 256) != std::llround(double(c.y) * 256) - int64_t(dy) * 256)
        return false;
      c.x = rx;
      c.y = ry;
    }
  }
  if (!run_) {
    run_ = Texture2D::Create(width, rows);
    run_->filterMode = FilterMode::Point;
  } else if (run_->width() != width || run_->height() != rows) {
    run_->Reinitialize(width, rows);
  } else {
    run_->Fill({0, 0, 0, 0});
  }
  run_layers_ = std::move(ls);
  // Written, not blended: run_ is transparent and no two glyphs meet in it.
  if (snap) {
    // On whole pixels each pixel reads one texel at its centre, where the
    // bilinear read is the texel itself (transparent ones read as nothing).
    const Color32 t = pixel::ToColor32(tint);
    for (size_t i = 0; i < n; ++i) {
      const RectInt& a = quads[i].atlas;
      const int x0 = int(corners[i][0].x), y0 = int(corners[i][0].y);
      const int src_row = atlas.height() - a.y - a.height;  // the bitmap's bottom row
      for (int r = 0; r < a.height; ++r) {
        const Color32* src = atlas.Row(src_row + r) + a.x;
        Color32* dst = run_->Row(y0 + r) + x0;
        for (int k = 0; k < a.width; ++k) {
          const Color32 c = src[k].a ? pixel::Mul(src[k], t) : Color32{0, 0, 0, 0};
          dst[k] = c.a ? c : Color32{0, 0, 0, 0};
        }
      }
    }
    run_->MarkChanged();
    return true;
  }
  DrawList glyphs;
  glyphs.vertices.resize(n * 4);
  glyphs.indices.resize(n * 6);
  const float W = float(atlas.width()), H = float(atlas.height());
  for (size_t i = 0; i < n; ++i) {
    const Vector3 c[4] = {corners[i][0], corners[i][1], corners[i][2], corners[i][3]};
    detail::WriteGlyphQuad(glyphs, i, c, quads[i], W, H, tint);
  }
  const Shader* copy = Shader::Find("Hidden/BlitCopy");
  ShaderUniforms u;
  u.tex[0].Bind(&atlas);
  Rasterizer::DrawTriangles(*run_, RectInt{0, 0, width, rows}, glyphs.vertices.data(),
                            glyphs.vertices.size(), glyphs.indices.data(), glyphs.indices.size(),
                            *copy, u);
  return true;
}

}  // namespace engine
