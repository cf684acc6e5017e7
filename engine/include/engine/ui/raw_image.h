#pragma once
// A texture (a render texture too) filling its rectangle; `uvRect` picks
// the part of the texture shown.

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  const Texture* mainTexture() const override { return texture.get(); }
  const char* TypeName() const override { return "RawImage"; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  bool RebuildsEveryFrame() const override { return true; }
};

}  // namespace engine
