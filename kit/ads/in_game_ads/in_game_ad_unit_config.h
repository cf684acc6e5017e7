#pragma once
// What an in-game unit shows (a video or a banner) and the width-to-height
// ratio of its place: a data asset authored with the scenes.

#include "engine/core/math.h"
#include "engine/scene/asset.h"

namespace WimoWORKS::InGameAds {

enum class RenderType : int { Video = 0, Banner = 1 };

class InGameAdUnitConfig : public engine::Asset {
 public:
  static constexpr const char* ASSET_NAME = "InGameAdUnitConfig";

  RenderType renderType = RenderType::Video;
  engine::Vector2 aspectRatio{16, 9};

  RenderType GetRenderType() const { return renderType; }
  // x divided by y; 0 for a zero height.
  float AspectRatio() const { return aspectRatio.y == 0 ? 0.0f : aspectRatio.x / aspectRatio.y; }
};

}  // namespace WimoWORKS::InGameAds
