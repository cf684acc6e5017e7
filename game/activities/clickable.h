#pragma once
// An object that pays coins once when tapped and is then removed.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace game {

class Clickable : public engine::Component {
 public:
  // Authoring values (the volume, end check and experience take no part).
  std::shared_ptr<engine::AudioClip> correctSound;
  float correctSoundVolume = 1;
  bool correctSoundEndCheck = false;
  int coinsValue = 0;
  int expValue = 0;

  // First frame: a box collider, and the default sound when none is set.
  void Start() override;
  // A release over it: sound, coins, hidden, removed after 0.1 s. Only the
  // first release pays.
  void OnMouseUpAsButton() override;
  const char* TypeName() const override { return "Clickable"; }

 protected:
  bool collected_ = false;
};

}  // namespace game
