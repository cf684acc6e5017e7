#pragma once
// The packaged set of default sounds (resource "DefaultSounds"): the click
// of buttons and the sounds of locks, coins, popups and activities.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/scene/asset.h"
#include "engine/scene/field_table.h"

namespace game {

class ScriptableDefaultSounds : public engine::Asset {
 public:
  std::shared_ptr<engine::AudioClip> builderClick;
  std::shared_ptr<engine::AudioClip> builderCompleted;
  std::shared_ptr<engine::AudioClip> builderCorrect;
  std::shared_ptr<engine::AudioClip> builderPhoto;
  std::shared_ptr<engine::AudioClip> builderTrash;
  std::shared_ptr<engine::AudioClip> builderUnlock;
  std::shared_ptr<engine::AudioClip> builderWrong;
  std::shared_ptr<engine::AudioClip> builderAdShown;
  std::shared_ptr<engine::AudioClip> builderBuy;
  std::shared_ptr<engine::AudioClip> builderCheering;

  static engine::FieldTable<ScriptableDefaultSounds> Fields();
};

}  // namespace game
