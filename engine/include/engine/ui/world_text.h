#pragma once
// A text label among the world's sprites: a renderer, so cameras draw it in
// sorting order with the other renderers. One font unit is `characterSize`
// world units before the object's scale; the text is laid out around the
// object's origin by `anchor` (which of the nine points sits there) and its
// lines aligned by `alignment`. The layout is made again only when the text,
// a setting or the drawn scale changes. Unrotated, at an even scale, each
// glyph is put on whole pixels of the target (it was rasterised at the size
// it is drawn). Unrotated, once a label is drawn a second time with the same
// layout and place, its glyphs are drawn into a texture of the label's own
// and later frames draw only that texture, with the same pixels, until the
// text, a setting or the place on the target changes. Main thread.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/font.h"
#include "engine/ui/text_generator.h"

namespace engine {

class Texture2D;

enum class WorldTextAlignment { Left = 0, Center = 1, Right = 2 };

class WorldText : public Renderer {
 public:
  WorldText();

  std::string text;
  std::shared_ptr<Font> font;  // the default font when null
  int fontSize = 32;
  float characterSize = 0.01f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  WorldTextAlignment alignment = WorldTextAlignment::Center;
  Color color = Color::white();

  // Number of layouts made (tests and benchmarks).
  int layoutCount() const { return layouts_; }
  // Number of times the glyphs were drawn into the label's texture.
  int runDrawCount() const { return run_draws_; }

  Bounds bounds() const override;
  bool Emit(const Matrix4x4& world_to_target, DrawList& out) const override;
  const char* TypeName() const override { return "WorldText"; }

 private:
  TextGenerationSettings Settings(float scale) const;
  static bool Snapped(const Matrix4x4& m);
  // Glyph corners on the target, bottom-left first, clockwise.
  static void Corners(const Matrix4x4& m, bool snap, const GlyphQuad& q, Vector3 (&c)[4]);
  bool EmitRun(const Matrix4x4& m, const Texture& atlas, DrawList& out) const;
  bool BakeRun(const Matrix4x4& m, const Texture& atlas, const Color& tint) const;
  mutable TextGenerator generator_;
  mutable std::string cached_text_;
  mutable TextGenerationSettings cached_settings_;
  mutable uint64_t cached_atlas_ = 0;
  mutable bool cached_ = false;
  mutable int layouts_ = 0;
  // The glyph run drawn into a texture, valid for one layout and one
  // placement (the matrix terms that place the glyphs on the target).
  struct RunLayer {
    int x = 0, y = 0, w = 0, h = 0;  // target pixels
    int row = 0;                     // first row of its strip in run_
  };
  mutable std::shared_ptr<Texture2D> run_;
  mutable std::vector<RunLayer> run_layers_;
  mutable int run_layout_ = -1;
  mutable std::array<float, 10> run_place_{};  // and the colour drawn into it
  mutable int seen_layout_ = -1;               // the last frame's, not yet in run_
  mutable std::array<float, 10> seen_place_{};
  mutable bool run_ok_ = false;
  mutable int run_draws_ = 0;
};

}  // namespace engine
