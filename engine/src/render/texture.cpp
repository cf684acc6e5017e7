#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>

namespace engine {

Texture::Texture(int width, int height) {
  Reallocate(width, height);
}

uint64_t Texture::NextUid() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Vector2 Texture::texelSize() const {
  return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)};
}

void Texture::Reallocate(int w, int h) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
  ++version_;
}

bool Texture::IsOpaque() const {
  if (opaque_version_ != version_) {
    opaque_ = std::all_of(pixels_.begin(), pixels_.end(), [](Color32 c) { return c.a == 255; });
    opaque_version_ = version_;
  }
  return opaque_;
}

bool Texture::VisibleTexelsAreWhite() const {
  if (white_version_ != version_) {
    white_ = std::all_of(pixels_.begin(), pixels_.end(), [](Color32 c) {
      return c.a == 0 || (c.r == 255 && c.g == 255 && c.b == 255);
    });
    white_version_ = version_;
  }
  return white_;
}

}  // namespace engine
