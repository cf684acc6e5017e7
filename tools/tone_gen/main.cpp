// Writes the demo's sounds: short WAV tones named after the default sound set.
// usage: wimo_tone_gen OUTPUT_DIR

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace {

// The name is a path below the output folder without ".wav" and may climb out of it with "../".
// There must be at least one note, since Render divides by their number.
struct Tone {
  const char* name;
  float seconds;
  std::vector<float> notes;  // Hz, played one after another
};

// Gives each note an equal share of the clip: 0.6 s at 22050 Hz is 13230 samples, so three notes
// get 4410 each.
std::vector<float> Render(const Tone& t, int rate) {
  std::vector<float> out(static_cast<size_t>(t.seconds * rate));
  size_t per_note = out.size() / t.notes.size();
  for (size_t i = 0; i < out.size(); ++i) {
    // Samples left over by the division go to the last note. 0.35 s gives 7717 samples and 3858
    // per note; sample 7716 would otherwise ask for a third note of two.
    size_t n = std::min(i / per_note, t.notes.size() - 1);
    float local = float(i - n * per_note) / rate;
    float env =
        std::min(1.0f, local * 200) * std::exp(-local * 6);  // click-free attack, soft decay
    // The phase runs on from the clip's start, and the envelope, zero at each note's start, hides
    // the jump between notes. Peaks stay within 0.4.
    out[i] = 0.4f * env * std::sin(2 * 3.14159265f * t.notes[n] * float(i) / rate);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wimo_tone_gen OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // The error code keeps this from throwing; a folder that cannot be made shows up as a failed
  // write below.
  std::filesystem::create_directories(dir, ec);
  const int rate = 22050;
  const Tone tones[] = {
      {"builderClick", 0.08f, {1200}},
      {"builderCompleted", 0.6f, {523, 659, 784}},
      {"builderCorrect", 0.3f, {660, 880}},
      {"builderPhoto", 0.2f, {2000}},
      {"builderTrash", 0.25f, {220, 180}},
      {"builderUnlock", 0.35f, {784, 1047}},
      {"builderWrong", 0.3f, {300, 240}},
      {"builderAdShown", 0.2f, {440}},
      {"builderBuy", 0.3f, {988, 1319}},
      {"builderCheering", 0.8f, {523, 659, 784, 1047}},
      {"soundtrack", 2.0f, {262, 330, 392, 330}},
      // Packaged clips the scenes load by resource name, at the resources root.
      {"../Builder_Cheering", 0.8f, {523, 659, 784, 1047}},
      {"../Builder_Click", 0.08f, {1400}},
      {"../Builder_Earnings_Reward_Appear", 0.3f, {659, 988}},
      {"../Builder_Earnings_Coins_Mono", 0.25f, {1319, 1568}},
      {"../Builder_Earnings_Counting_Score", 0.6f, {880, 988, 1047, 1175}},
      {"../Builder_Earnings_Sparkle", 0.4f, {1760, 2093, 2637}},
  };
  for (const Tone& t : tones) {
    // The clip's name drops the "../", while the file path keeps it and lands beside the output
    // folder.
    engine::AudioClip clip(std::filesystem::path(t.name).filename().string(), 1, rate,
                           Render(t, rate));
    std::vector<uint8_t> bytes = clip.ToWav16();
    std::ofstream f(dir / (std::string(t.name) + ".wav"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    // Writing to a stream that failed to open does nothing, so this check covers the open too.
    if (!f) {
      std::fprintf(stderr, "wimo_tone_gen: cannot write %s\n", t.name);
      return 1;
    }
  }
  return 0;
}
