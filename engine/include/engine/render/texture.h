#pragma once
// Base of every pixel surface: RGBA8 pixels with straight (not premultiplied)
// alpha, stored row by row from the bottom row up.
//
// Textures are assets (loaded by Resources from ".png" files, see
// render_types.h) shared by `std::shared_ptr`; they are used on the main
// thread only. name() and SetName() come from Asset.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/asset.h"

namespace engine {

namespace raster {
struct TexelGroups;
}

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Asset {
 public:
  ~Texture() override;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 texelSize() const;

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  // Raw pixels, width * height, row 0 at the bottom. After writing through
  // mutableData() or Row(), call MarkChanged() (Texture2D: Apply()): draws
  // may reuse what they read from the texture at its last version.
  const Color32* data() const { return pixels_.data(); }
  Color32* mutableData() { return pixels_.data(); }
  Color32* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const Color32* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

  // Bumped by every change through the public API; cheap "did it change" test.
  uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }
  // Unique to this texture for the life of the process (with version(), a
  // key that a later texture in the same memory cannot match).
  uint64_t uid() const { return uid_; }

  // True when every pixel has alpha 255 (cached per version).
  bool IsOpaque() const;
  // True when every pixel with some alpha is white, as in a glyph atlas
  // (cached per version).
  bool VisibleTexelsAreWhite() const;
  // The groups of opaque and of mixed texels of each row, for draws that
  // read rows one texel a pixel: null until asked for a second time at one
  // version (a texture rewritten every frame is not worth indexing), and for
  // textures wider than TexelGroups::kMaxWidth.
  const raster::TexelGroups* texelGroups() const;

 protected:
  Texture(int width, int height);
  // Reallocates to w by h (clamped to at least 1), every pixel transparent black.
  void Reallocate(int w, int h);

  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
  uint64_t version_ = 1;

 private:
  static uint64_t NextUid();
  const uint64_t uid_ = NextUid();
  mutable uint64_t opaque_version_ = 0;
  mutable bool opaque_ = false;
  mutable uint64_t white_version_ = 0;
  mutable bool white_ = false;
  mutable uint64_t groups_asked_version_ = 0;
  mutable uint64_t groups_version_ = 0;
  mutable std::unique_ptr<raster::TexelGroups> groups_;
};

}  // namespace engine
