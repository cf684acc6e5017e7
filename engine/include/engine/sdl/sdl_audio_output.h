#pragma once
// Plays the mixed sources through SDL audio (window front end only). Call
// `Pump` once per frame after the world's step: it mixes the frame's length
// of sound and queues it, keeping at most a few frames queued.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SdlAudioOutput {
 public:
  ~SdlAudioOutput();
  // False with the reason when no device opens (the game then runs silent).
  bool Open(std::string* error);
  void Pump(float frame_seconds);
  void Close();

 private:
  uint32_t device_ = 0;
  int rate_ = 44100;
  double owed_ = 0;  // fractional frames carried to the next pump
  std::vector<float> buffer_;
};

}  // namespace engine
