#pragma once
// A texture that cameras render into. The screen is one too (see Graphics).
//
// `active` is the target `Texture2D::ReadPixels` reads from; none means the
// screen. Temporaries come from a small pool keyed by size and depth and go
// back with ReleaseTemporary; their content is whatever the last user left.

#include <memory>

#include "engine/render/texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 0);
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 0);

  int depth() const { return depth_; }  // bits of depth buffer asked for (kept, not used)
  bool isTemporary() const { return temporary_; }

  // Changes the size; the content becomes transparent black.
  void SetSize(int width, int height);
  // Fills every pixel.
  void Clear(Color c);
  void Fill(Color32 c);

  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);
  static void ClearPool();
  static size_t pooledCount();

  static const std::shared_ptr<RenderTexture>& active();
  static void SetActive(std::shared_ptr<RenderTexture> rt);

  // Rows [y0, y1) a camera's render changed, taking the version from
  // `before` to the current one (the last few renders are kept).
  void RecordRowsChanged(uint64_t before, int y0, int y1);
  // The rows changed since version `seen` into [*y0, *y1) (empty when none):
  // false when some change since then was not recorded, so that anything
  // may have changed.
  bool RowsChangedSince(uint64_t seen, int* y0, int* y1) const;

 private:
  struct RowChange {
    uint64_t before = 0, after = 0;
    int y0 = 0, y1 = 0;
  };
  static constexpr int kKeptChanges = 8;
  RowChange changes_[kKeptChanges];
  int next_change_ = 0;
  int depth_ = 0;
  bool temporary_ = false;
  bool in_pool_ = false;
};

}  // namespace engine
