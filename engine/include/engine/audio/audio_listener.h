#pragma once

namespace engine {

// The master volume every source is mixed at (0..1).
class AudioListener {
 public:
  static float volume() { return volume_; }
  static void SetVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

 private:
  static inline float volume_ = 1;
};

}  // namespace engine
