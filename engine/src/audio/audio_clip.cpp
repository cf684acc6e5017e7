/*
 * Turns WAV files into float samples from -1 to 1 and writes samples back as 16-bit WAV. FromWav
 * walks the chunks, noting the format and where the samples lie, and converts only after the walk,
 * so the two chunks may come in either order. LoadWav reads a file and passes it on; failures
 * return null with a reason. Numbers are put together byte by byte, so the host's byte order does
 * not matter.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

// frames_ needs the corrected channels_ and the still unmoved samples, so the class must declare
// the members in this order. A tail shorter than a frame is not counted: 5 stereo samples are 2
// frames.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : channels_(channels > 0 ? channels : 1),
      frequency_(frequency),
      frames_(static_cast<int>(samples.size() / static_cast<size_t>(channels_))),
      data_(std::move(samples)) {
  SetName(std::move(name));
}

namespace {
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::shared_ptr<AudioClip> Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return nullptr;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& b,
                                              const std::string& name, std::string* error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return Fail(error, name + ": not a RIFF WAVE file");
  int format = 0, channels = 0, rate = 0, bits = 0;
  const uint8_t* pcm = nullptr;
  size_t pcm_size = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint8_t* h = b.data() + pos;
    size_t size = U32(h + 4);
    size_t body = pos + 8;
    size_t avail = b.size() - body;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (size < 16 || size > avail) return Fail(error, name + ": broken fmt chunk");
      format = U16(h + 8);
      channels = U16(h + 10);
      rate = static_cast<int>(U32(h + 12));
      bits = U16(h + 22);
      if (format == 0xFFFE && size >= 26) format = U16(h + 32);  // extensible: sub-format
    } else if (std::memcmp(h, "data", 4) == 0) {
      pcm = h + 8;
      pcm_size = std::min(size, avail);  // a truncated file keeps what it has
    }
    // Stops before `pos` could run past the buffer. Chunks are padded to even length, so a 5-byte
    // one at 12 is followed by one at 26.
    if (size > avail) break;
    pos = body + size + (size & 1);
  }
  if (!format) return Fail(error, name + ": no fmt chunk");
  if (!pcm) return Fail(error, name + ": no data chunk");
  if (channels < 1 || channels > 8 || rate < 1 || rate > 384000)
    return Fail(error, name + ": unsupported channel count or rate");
  bool is_float = format == 3 && bits == 32;
  if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !is_float)
    return Fail(error, name + ": unsupported sample format");
  size_t bytes = static_cast<size_t>(bits / 8);
  // Rounds down to whole frames: 10 bytes of 16-bit stereo are 5 samples, of which 4 are kept.
  size_t count = pcm_size / bytes / static_cast<size_t>(channels) * static_cast<size_t>(channels);
  std::vector<float> out(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = pcm + i * bytes;
    float v = 0;
    switch (bits) {
      case 8:
        // 8-bit WAV samples are unsigned with silence at 128; the wider ones are signed.
        v = (s[0] - 128) / 128.0f;
        break;
      case 16:
        v = static_cast<int16_t>(U16(s)) / 32768.0f;
        break;
      case 24: {
        // The three bytes go to the top so that the sign lands in bit 31, and the shift back by 8
        // spreads it: FF FF FF becomes -1.
        int32_t x = static_cast<int32_t>((uint32_t(s[0]) << 8) | (uint32_t(s[1]) << 16) |
                                         (uint32_t(s[2]) << 24));
        v = static_cast<float>(x >> 8) / 8388608.0f;
        break;
      }
      case 32:
        if (is_float) {
          uint32_t u = U32(s);
          std::memcpy(&v, &u, 4);
          if (!std::isfinite(v)) v = 0;
          v = std::max(-1.0f, std::min(1.0f, v));
        } else {
          v = static_cast<float>(static_cast<int32_t>(U32(s)) / 2147483648.0);
        }
        break;
    }
    out[i] = v;
  }
  return std::make_shared<AudioClip>(name, channels, rate, std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return Fail(error, "cannot read " + path);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole path is the name.
  // Only the last extension goes: hit.v2.wav becomes hit.v2.
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return FromWav(bytes, name, error);
}

std::vector<uint8_t> AudioClip::ToWav16() const {
  // Sized once and written by index: the 44-byte header, then the samples.
  const uint32_t data_size = static_cast<uint32_t>(data_.size() * 2);
  std::vector<uint8_t> out(44 + size_t(data_size));
  size_t at = 0;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(t[i]);
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto u16 = [&](uint16_t v) {
    out[at++] = static_cast<uint8_t>(v);
    out[at++] = static_cast<uint8_t>(v >> 8);
  };
  tag("RIFF");
  // The RIFF size leaves out its own 8 bytes: 44 - 8 = 36 of header, then the samples.
  u32(36 + data_size);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels_));
  u32(static_cast<uint32_t>(frequency_));
  u32(static_cast<uint32_t>(frequency_ * channels_ * 2));
  u16(static_cast<uint16_t>(channels_ * 2));
  u16(16);
  tag("data");
  u32(data_size);
  for (float v : data_) {
    // The decoder's scale (1/32768), so a decoded 16-bit file writes back unchanged.
    float c = std::max(-1.0f, std::min(1.0f, v));
    // Full scale 1.0 gives 32768, one more than 16 bits hold, so it is cut to 32767; -1.0 fits as
    // -32768.
    long q = std::min(32767L, std::lround(c * 32768.0f));
    u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return out;
}

}  // namespace engine
