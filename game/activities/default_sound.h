#pragma once
// Plays one of the game's default sounds (AudioPlayer::defaultSounds) on a
// source; nothing without the source, the sound set or that sound.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/audio/audio_player.h"
#include "game/audio/scriptable_default_sounds.h"

namespace game {

using DefaultSound = std::shared_ptr<engine::AudioClip> ScriptableDefaultSounds::*;

inline void PlayDefaultSound(engine::AudioSource* source, DefaultSound which) {
  const auto& sounds = AudioPlayer::defaultSounds();
  if (!source || !sounds || !(sounds.get()->*which)) return;
  source->clip = sounds.get()->*which;
  source->Play();
}

}  // namespace game
