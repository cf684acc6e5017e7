#pragma once
// Plays a clip. Playback runs on the unscaled frame clock: `isPlaying` stays
// true until the clip's length has passed in frames (always while looping),
// a paused application does not advance it, and the time scale does not
// slow it. Output is mixed by AudioMixer (heard only in the window front end).

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool play_on_awake = true;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;
  bool isPaused() const { return playing_ && paused_; }
  // Seconds into the clip.
  float time() const;
  void SetTime(float seconds);

  // Plays a clip once on a new object at `position`, destroyed when it ends.
  static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position,
                                      float volume = 1);

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "AudioSource"; }

 private:
  friend class AudioMixer;
  double Position() const;  // seconds since the start, unwrapped
  bool playing_ = false;
  bool paused_ = false;
  double start_ = 0;      // unscaled time at position 0
  double paused_at_ = 0;  // position while paused
  double mix_cursor_ = 0;
};

}  // namespace engine
