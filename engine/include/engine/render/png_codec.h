#pragma once
// PNG encoding (zlib, the rows deflated in bands on several threads) and
// decoding (libspng), 8 bits per channel with alpha.
// Rows are given and returned from the bottom up, as textures keep them.
// Never throws; failures come back as a result with a message.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct DecodedImage {
  bool ok = false;
  std::string error;
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  // bottom row first
};

class PngCodec {
 public:
  // Largest side and pixel count accepted when decoding.
  static constexpr uint32_t kMaxSide = 16384;
  static constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

  // Encodes width x height pixels (bottom row first). Empty on failure.
  static std::string Encode(int width, int height, const Color32* pixels,
                            std::string* error = nullptr);
  static DecodedImage Decode(const void* data, size_t size);
  static DecodedImage Decode(const std::string& bytes) {
    return Decode(bytes.data(), bytes.size());
  }
};

}  // namespace engine
