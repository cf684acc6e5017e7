/*
 * Plays clips through audio sources and answers whether tracked ones are still sounding. All
 * functions share one static State, reached through S, which loads the default sounds on first
 * use. PlayAudioClip appends sources to the tracked list and IsAudioPlaying trims it.
 */
#include "game/audio/audio_player.h"

#include "engine/core/application.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"

namespace game {

struct AudioPlayer::State {
  bool loaded = false;
  std::shared_ptr<ScriptableDefaultSounds> defaultSounds;
  std::vector<engine::Ref<engine::AudioSource>> audioSourceList;
};

AudioPlayer::State& AudioPlayer::S(bool load) {
  static State s;
  if (load && !s.loaded) {
    // Set before the outcome is known, so a missing set is looked up and warned about once, not on
    // every call.
    s.loaded = true;
    s.defaultSounds = engine::Resources::Load<ScriptableDefaultSounds>(DEFAULT_SOUNDS_RESOURCE);
    if (!s.defaultSounds)
      engine::Debug::LogWarning("AudioPlayer: no default sound set \"" +
                                std::string(DEFAULT_SOUNDS_RESOURCE) + "\"; sounds are silent");
  }
  return s;
}

const std::shared_ptr<ScriptableDefaultSounds>& AudioPlayer::defaultSounds() {
  return S().defaultSounds;
}

std::vector<engine::Ref<engine::AudioSource>>& AudioPlayer::audioSourceList() {
  return S().audioSourceList;
}

void AudioPlayer::PlayAudioClip(std::shared_ptr<engine::AudioClip> clip,
                                engine::AudioSource* source, float volume, bool endCheck,
                                bool loop) {
  State& s = S();
  if (!source)
    if (engine::Camera* cam = engine::Camera::main())
      source = cam->GetComponent<engine::AudioSource>();
  // With no source given and none on the main camera, nothing is tracked either, even with
  // endCheck.
  if (!source) return;
  if (s.defaultSounds) {
    source->clip = std::move(clip);
    source->loop = loop;
    source->volume = volume;
    source->Play();
  }
  if (endCheck) s.audioSourceList.emplace_back(source);
}

bool AudioPlayer::IsAudioPlaying() {
  auto& list = S().audioSourceList;
  size_t gone = 0;
  while (gone < list.size() && (!list[gone] || !list[gone]->isPlaying())) ++gone;
  // Only the leading run goes: stopped, playing, stopped becomes playing, stopped. The last one
  // waits until it reaches the front.
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(gone));
  return !list.empty();
}

void AudioPlayer::Reset() {
  // Passing false avoids loading the set just to drop it.
  State& s = S(false);
  s.loaded = false;
  s.defaultSounds.reset();
  s.audioSourceList.clear();
}

}  // namespace game
