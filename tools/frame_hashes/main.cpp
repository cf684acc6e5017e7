// Prints a hash of the pixels of PNG files (not of their bytes, which depend
// on the encoder), one "HASH FILE" line each, for the stored frame hashes of
// the demo scenes.
// usage: wimo_frame_hash FILE...   exit 2 when a file is not a readable PNG

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "engine/core/file_util.h"
#include "engine/render/png_codec.h"

namespace {

// FNV-1a, 64 bits, over the size and the RGBA bytes row by row.
uint64_t Hash(const engine::DecodedImage& img) {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&](uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  };
  for (int v : {img.width, img.height})
    for (int k = 0; k < 4; ++k) mix(uint8_t(uint32_t(v) >> (8 * k)));
  for (const engine::Color32& c : img.pixels) {
    mix(c.r);
    mix(c.g);
    mix(c.b);
    mix(c.a);
  }
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: wimo_frame_hash FILE...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    auto bytes = engine::files::ReadFile(argv[i]);
    engine::DecodedImage img;
    if (bytes) img = engine::PngCodec::Decode(*bytes);
    if (!bytes || !img.ok) {
      std::fprintf(stderr, "wimo_frame_hash: %s: not a readable PNG\n", argv[i]);
      return 2;
    }
    std::printf("%016" PRIx64 " %s\n", Hash(img), argv[i]);
  }
  return 0;
}
