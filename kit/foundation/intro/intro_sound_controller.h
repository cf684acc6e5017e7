#pragma once
// Plays the intro's jingle; the scene binds PlayIntroSound.

#include <memory>

#include "engine/core/object.h"
#include "engine/scene/asset.h"

namespace WimoWORKS {

class IntroSoundController : public engine::Component {
 public:
  // A component that implements IClipPlayer.
  engine::Ref<engine::Component> audioPlayer;
  std::shared_ptr<engine::Asset> intro;

  void PlayIntroSound();
  const char* TypeName() const override { return "IntroSoundController"; }
};

}  // namespace WimoWORKS
