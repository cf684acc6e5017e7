#pragma once
// The screen target and whole-texture copies.
//
// The screen is a render texture sized like Screen (resized when the screen
// size changes, which clears it). Cameras without a target draw into it and
// the window front end shows it.

#include <memory>

#include "engine/core/static_reset.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace engine {

class Graphics {
 public:
  static RenderTexture& screen();
  static const std::shared_ptr<RenderTexture>& screenTexture();
  // Draws `src` over the whole of `dst` with `material` ("Hidden/BlitCopy",
  // a plain copy, when none). Same sizes copy exactly.
  static void Blit(const std::shared_ptr<Texture>& src, RenderTexture& dst,
                   const Material* material = nullptr);
  // Forgets the screen and the temporary pool (tests, shutdown).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
};

}  // namespace engine
