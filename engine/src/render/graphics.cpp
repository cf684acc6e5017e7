/*
 * Owns the render texture that stands for the screen and copies textures into render targets. The
 * screen texture is created on first use and checked against the Screen size at each request, so
 * it follows a resize. Blit draws a quad covering the whole target through the rasterizer.
 */
#include "engine/render/graphics.h"

#include "engine/core/screen.h"
#include "engine/render/rasterizer.h"

namespace engine {
namespace {
std::shared_ptr<RenderTexture>& ScreenRT() {
  static std::shared_ptr<RenderTexture> rt;
  return rt;
}
}  // namespace

const std::shared_ptr<RenderTexture>& Graphics::screenTexture() {
  auto& rt = ScreenRT();
  if (!rt) {
    rt = RenderTexture::Create(Screen::width(), Screen::height(), 24);
    rt->SetName("Screen");
  } else if (rt->width() != Screen::width() || rt->height() != Screen::height()) {
    rt->SetSize(Screen::width(), Screen::height());
  }
  return rt;
}

RenderTexture& Graphics::screen() {
  return *screenTexture();
}

void Graphics::Blit(const std::shared_ptr<Texture>& src, RenderTexture& dst,
                    const Material* material) {
  if (!src) return;
  static const Material copy("Hidden/BlitCopy");
  // Works on a copy, so setting the main texture does not alter the caller's material.
  Material m = material ? *material : copy;
  m.SetMainTexture(src);
  DrawList list;
  const float w = float(dst.width()), h = float(dst.height());
  list.vertices.resize(4);
  const float xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
  for (int i = 0; i < 4; ++i) {
    RasterVertex& v = list.vertices[i];
    v.x = xs[i];
    v.y = ys[i];
    v.u = xs[i] / w;
    v.v = ys[i] / h;
    v.lx = v.u;
    v.ly = v.v;
  }
  list.indices = {0, 1, 2, 0, 2, 3};
  Rasterizer::Draw(dst, RectInt{0, 0, dst.width(), dst.height()}, list, m);
}

void Graphics::Reset() {
  // Drops this reference; the next screenTexture call creates a new texture.
  ScreenRT().reset();
  RenderTexture::SetActive(nullptr);
  RenderTexture::ClearPool();
}

}  // namespace engine
