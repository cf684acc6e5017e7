/*
 * Feeds mixed engine audio to an SDL queue device. Open starts a stereo float device, each Pump
 * call turns elapsed time into a frame count, renders that much through AudioMixer and queues it,
 * and Close releases the device. Pump does nothing while no device is open.
 */
#include "engine/sdl/sdl_audio_output.h"

#include <SDL.h>

#include "engine/audio/audio_mixer.h"

namespace engine {

SdlAudioOutput::~SdlAudioOutput() {
  Close();
}

bool SdlAudioOutput::Open(std::string* error) {
  if (device_) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = rate_;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::Pump(float frame_seconds) {
  if (!device_ || frame_seconds <= 0) return;
  // The fraction of a frame is carried to the next call: at rate 48000, 0.01671 s owes 802.08, so
  // 802 frames are rendered and 0.08 stays owed.
  owed_ += double(frame_seconds) * rate_;
  int frames = static_cast<int>(owed_);
  owed_ -= frames;
  if (frames <= 0) return;
  buffer_.resize(static_cast<size_t>(frames) * 2);
  AudioMixer::Render(buffer_.data(), frames, rate_);
  // Drop sound rather than build up lag when frames come faster than playback.
  const Uint32 max_queued = static_cast<Uint32>(rate_ / 5) * 2 * sizeof(float);
  // The cap is a fifth of a second: at rate 48000, 9600 * 2 * 4 = 76800 bytes.
  if (SDL_GetQueuedAudioSize(device_) > max_queued) return;
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

void SdlAudioOutput::Close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

}  // namespace engine
