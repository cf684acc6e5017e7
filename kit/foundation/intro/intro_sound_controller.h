#pragma once
// Plays the intro's jingle; the scene binds PlayIntroSound.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace WimoWORKS {

class IntroSoundController : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioPlayer;
  std::shared_ptr<engine::AudioClip> intro;

  void PlayIntroSound();
  const char* TypeName() const override { return "IntroSoundController"; }
};

}  // namespace WimoWORKS
