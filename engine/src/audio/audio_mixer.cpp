/*
 * Mixes the playing sources into interleaved stereo, left then right. Render starts from silence,
 * adds each source at its own volume times the listener's, and cuts the sum to -1..1 at the end. A
 * source's place is kept in seconds in mix_cursor_, so successive calls join up and a clip's rate
 * may differ from the output's.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "audio_scene.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world_local.h"

namespace engine {

namespace {
WorldLocal<AudioScene> g_audio;
}  // namespace

AudioScene* AudioScene::Get() {
  return g_audio.Get();
}
AudioScene* AudioScene::Find() {
  return g_audio.Find();
}

void AudioMixer::Render(float* out, int frames, int rate) {
  std::fill(out, out + frames * 2, 0.0f);
  AudioScene* scene = AudioScene::Find();
  if (!scene || rate <= 0) return;
  const float master = AudioListener::volume();
  const double step = 1.0 / rate;
  for (AudioSource* s : scene->sources) {
    if (!s->playing_ || s->paused_ || !s->clip || s->clip->samples() == 0) continue;
    const AudioClip& c = *s->clip;
    // A muted source still runs through the loop, so its cursor moves on and it is in place when
    // unmuted.
    const float gain = s->mute ? 0.0f : s->volume * master;
    const double len = c.length();
    const int ch = c.channels();
    const auto& d = c.data();
    double t = s->mix_cursor_;
    for (int i = 0; i < frames; ++i, t += step) {
      if (t >= len) {
        if (!s->loop) break;
        t = std::fmod(t, len);
      }
      // Takes the sample at or before `t`; the cap guards against t * frequency rounding up to one
      // past the end.
      auto frame =
          std::min(static_cast<size_t>(t * c.frequency()), static_cast<size_t>(c.samples() - 1));
      float l = d[frame * ch];
      float r = ch > 1 ? d[frame * ch + 1] : l;
      out[2 * i] += l * gain;
      out[2 * i + 1] += r * gain;
    }
    s->mix_cursor_ = t;
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
