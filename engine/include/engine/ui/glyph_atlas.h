#pragma once
// One texture that holds the rasterised glyphs of a font: white pixels whose
// alpha is the glyph's coverage, packed in shelves. When a glyph no longer
// fits the texture doubles in height (up to 4096 rows, then it is cleared and
// refilled, which bumps `generation()`); places stay valid while the
// generation does not change. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture2d.h"

namespace engine {

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int width = 512, int height = 256);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  int generation() const { return generation_; }

  // Copies a w by h coverage bitmap (rows top-down, `pitch` bytes apart) into
  // a free place and returns it in pixels, its y counted from the top row
  // of the texture down (so places survive growth); false when the atlas had
  // to be cleared to make room (the caller then drops its cache).
  bool Add(int w, int h, const uint8_t* rows, int pitch, RectInt* place);

 private:
  bool Fits(int w, int h) const;
  std::shared_ptr<Texture2D> texture_;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
  int generation_ = 0;
};

}  // namespace engine
