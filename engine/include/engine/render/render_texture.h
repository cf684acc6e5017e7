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

 private:
  int depth_ = 0;
  bool temporary_ = false;
  bool in_pool_ = false;
};

}  // namespace engine
