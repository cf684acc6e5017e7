#pragma once
// Mixes the playing sources of the current world into interleaved stereo
// floats. Each call renders the next `frames` output frames of every source
// from where the previous call left it, at volume x master volume.

namespace engine {

class AudioMixer {
 public:
  static void Render(float* stereo_out, int frames, int rate);
};

}  // namespace engine
