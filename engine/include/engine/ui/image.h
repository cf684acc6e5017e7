#pragma once
// A sprite (or, without one, a plain colour) filling its rectangle. Filled
// images show only `fillAmount` (0..1) of it: Horizontal from the left
// (fillOrigin 0) or the right (1), Vertical from the bottom (0) or the top
// (1), Radial360 clockwise from the top.

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  // Sizes the rectangle to the sprite at 100 interface units per sprite unit.
  void SetNativeSize();
  const Texture* mainTexture() const override;
  const char* TypeName() const override { return "Image"; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  bool RebuildsEveryFrame() const override { return true; }
};

}  // namespace engine
