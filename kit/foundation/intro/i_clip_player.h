#pragma once
// An audio source the intro's jingle is played on.

#include <memory>

#include "engine/scene/asset.h"

namespace WimoWORKS {

class IClipPlayer {
 public:
  virtual ~IClipPlayer() = default;
  virtual void SetClip(std::shared_ptr<engine::Asset> clip) = 0;
  virtual void Play() = 0;
};

}  // namespace WimoWORKS
