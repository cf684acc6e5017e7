#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
constexpr int kMaxHeight = 4096;
constexpr int kPad = 1;  // transparent gap so bilinear reads never bleed
}  // namespace

GlyphAtlas::GlyphAtlas(int width, int height) : texture_(Texture2D::Create(width, height)) {
  texture_->SetName("GlyphAtlas");
  texture_->filterMode = FilterMode::Bilinear;
}

bool GlyphAtlas::Fits(int w, int h) const {
  const int W = texture_->width(), H = texture_->height();
  if (shelf_x_ + w + kPad <= W && shelf_y_ + std::max(shelf_h_, h + kPad) <= H) return true;
  return shelf_y_ + shelf_h_ + h + kPad <= H && w + kPad <= W;
}

bool GlyphAtlas::Add(int w, int h, const uint8_t* rows, int pitch, RectInt* place) {
  const int W = texture_->width();
  w = std::min(w, W - kPad);
  bool kept = true;
  while (!Fits(w, h)) {
    const int H = texture_->height();
    if (H * 2 <= kMaxHeight) {
      // Grow: keep the rows already packed.
      std::vector<Color32> old = texture_->GetPixels32();
      texture_->Reinitialize(W, H * 2);
      texture_->SetPixels32(0, H, W, H, old.data());  // old rows go to the top half
    } else {
      texture_->Reinitialize(W, H);
      shelf_x_ = shelf_y_ = shelf_h_ = 0;
      ++generation_;
      kept = false;
      if (!Fits(w, h)) h = std::min(h, H - kPad);
    }
  }
  if (shelf_x_ + w + kPad > W) {
    shelf_y_ += shelf_h_;
    shelf_x_ = 0;
    shelf_h_ = 0;
  }
  // Shelves are counted from the top of the texture down, so growing keeps places.
  const int x = shelf_x_;
  const int y_top = shelf_y_;
  shelf_x_ += w + kPad;
  shelf_h_ = std::max(shelf_h_, h + kPad);
  const int H = texture_->height();
  std::vector<Color32> px(static_cast<size_t>(w) * h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      px[static_cast<size_t>(h - 1 - r) * w + c] = {255, 255, 255, rows[r * pitch + c]};
  const int y = H - y_top - h;
  if (w > 0 && h > 0) texture_->SetPixels32(x, y, w, h, px.data());
  *place = {x, y_top, w, h};
  return kept;
}

}  // namespace engine
