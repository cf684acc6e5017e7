/*
 * Keeps track of playback by arithmetic on the unscaled clock. While a source runs, its position
 * is the time since start_. A pause freezes that position in paused_at_, and resuming moves start_
 * so that the gap does not count. Enabling a source puts it in the scene's list, and disabling
 * stops it and takes it out again.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "audio_scene.h"
#include "engine/core/time.h"

namespace engine {

namespace {
double Now() {
  return Time::unscaledTime();
}
}  // namespace

double AudioSource::Position() const {
  return paused_ ? paused_at_ : Now() - start_;
}

void AudioSource::Play() {
  playing_ = true;
  paused_ = false;
  start_ = Now();
  mix_cursor_ = 0;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_at_ = Position();
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  // Paused at 2 s and resumed when the clock reads 10, start_ becomes 8, so Position() goes on
  // from 2.
  start_ = Now() - paused_at_;
  paused_ = false;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_ || !clip) return false;
  // A clip that does not loop ends by the clock alone: playing_ stays set, and time() then stays
  // at the clip's length.
  return loop || Position() < clip->length();
}

float AudioSource::time() const {
  if (!playing_ || !clip || clip->length() <= 0) return 0;
  double p = Position();
  double len = clip->length();
  return static_cast<float>(loop ? std::fmod(p, len) : std::min(p, len));
}

void AudioSource::SetTime(float seconds) {
  if (!playing_) return;
  if (paused_)
    paused_at_ = seconds;
  else
    start_ = Now() - seconds;
  mix_cursor_ = seconds;
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position,
                                          float volume) {
  if (!clip) return nullptr;
  SceneObject* o = SceneObject::Create("One shot audio");
  o->transform()->SetPosition(position);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = clip;
  s->volume = volume;
  s->Play();
  Destroy(o, clip->length());
  return s;
}

void AudioSource::OnEnable() {
  if (AudioScene* s = AudioScene::Get()) s->Add(this);
  if (play_on_awake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioScene* s = AudioScene::Find()) s->Remove(this);
}

}  // namespace engine
