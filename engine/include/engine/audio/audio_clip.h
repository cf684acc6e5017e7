#pragma once
// Decoded sound: interleaved float samples in -1..1.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one value per channel each).
  int samples() const { return frames_; }
  float length() const { return frequency_ > 0 ? float(frames_) / float(frequency_) : 0.0f; }
  const std::vector<float>& data() const { return data_; }

  // Decodes a RIFF WAVE file (PCM 8, 16, 24 or 32 bit, or 32-bit float).
  // Null with the reason in `error` on anything else; never throws.
  static std::shared_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes,
                                            const std::string& name, std::string* error);
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string* error);
  // 16-bit PCM WAVE bytes of this clip.
  std::vector<uint8_t> ToWav16() const;

 private:
  int channels_;
  int frequency_;
  int frames_;
  std::vector<float> data_;
};

}  // namespace engine
