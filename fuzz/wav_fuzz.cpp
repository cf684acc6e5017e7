// WAV decoding: a decoded clip is consistent with its header, and written as
// 16-bit PCM it decodes to the same clip within one 16-bit step (and to the
// very same bytes once more).

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "fuzz_check.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  auto first = AudioClip::FromWav(bytes, "fuzz", &error);
  if (!first) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(first->channels() > 0 && first->frequency() > 0 && first->samples() >= 0);
  FUZZ_CHECK(first->data().size() == size_t(first->samples()) * size_t(first->channels()));
  std::vector<uint8_t> wav = first->ToWav16();
  auto again = AudioClip::FromWav(wav, "again", &error);
  FUZZ_CHECK(again != nullptr);
  FUZZ_CHECK(again->channels() == first->channels() && again->frequency() == first->frequency() &&
             again->samples() == first->samples());
  for (size_t i = 0; i < first->data().size(); ++i) {
    float a = first->data()[i];
    float b = again->data()[i];
    if (std::isnan(a)) continue;
    float clamped = a > 1.0f ? 1.0f : (a < -1.0f ? -1.0f : a);
    FUZZ_CHECK(std::fabs(clamped - b) <= 2.0f / 32768.0f);
  }
  FUZZ_CHECK(again->ToWav16() == wav);
  return 0;
}
