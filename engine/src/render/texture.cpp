/*
 * Owns the texels and caches facts about them. Each cached result is stored with the version_ it
 * was computed for and recomputed when that differs, so code that writes pixels_ has to change
 * version_ as well.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>

#include "texel_groups.h"

namespace engine {

Texture::Texture(int width, int height) {
  Reallocate(width, height);
}

Texture::~Texture() = default;

uint64_t Texture::NextUid() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

Vector2 Texture::texelSize() const {
  return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)};
}

void Texture::Reallocate(int w, int h) {
  // Sizes below 1 become 1, which leaves at least one texel and no zero for texelSize to divide
  // by.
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

const raster::TexelGroups* Texture::texelGroups() const {
  if (groups_version_ == version_) return groups_.get();
  // The first request for a version only records it and returns null; the second builds the
  // groups. A texture that changes between requests thus never pays for a build.
  if (groups_asked_version_ != version_) {
    groups_asked_version_ = version_;
    groups_.reset();  // of an older version
    return nullptr;
  }
  if (width_ > raster::TexelGroups::kMaxWidth) return nullptr;
  groups_ = std::make_unique<raster::TexelGroups>(
      raster::TexelGroups::Build(pixels_.data(), width_, height_));
  groups_version_ = version_;
  return groups_.get();
}

}  // namespace engine
