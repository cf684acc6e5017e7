#pragma once
// The static sound utility: plays clips on audio sources, holds the packaged
// default sounds and tracks the sources whose end a scene waits for.
//
// The default-sound set is loaded from the resource "DefaultSounds" when the
// class is first used; without it nothing is played. The tracked list lives
// for the whole run; sources of a destroyed scene count as gone. Main thread.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/static_reset.h"
#include "game/audio/scriptable_default_sounds.h"

namespace game {

class AudioPlayer {
 public:
  static constexpr const char* DEFAULT_SOUNDS_RESOURCE = "DefaultSounds";

  // Null when the resource is missing or is not a default-sound set.
  static const std::shared_ptr<ScriptableDefaultSounds>& defaultSounds();
  static std::vector<engine::Ref<engine::AudioSource>>& audioSourceList();

  // Plays `clip` on `source` (the main camera's source when null). With
  // `endCheck` the source is appended to the tracked list, played or not.
  static void PlayAudioClip(std::shared_ptr<engine::AudioClip> clip, engine::AudioSource* source,
                            float volume, bool endCheck, bool loop);
  // Drops stopped or gone sources from the front; true while one remains.
  static bool IsAudioPlaying();

  // Forgets the loaded set and the list, so the next use loads again (tests).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

 private:
  struct State;
  static State& S(bool load = true);
};

}  // namespace game
