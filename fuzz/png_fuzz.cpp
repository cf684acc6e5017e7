// PNG decoding: a decoded image has the pixels its size says, and re-encoded
// it decodes to the very same pixels.

#include <cstdint>
#include <string>

#include "engine/render/png_codec.h"
#include "fuzz_check.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage first = PngCodec::Decode(data, size);
  if (!first.ok) {
    FUZZ_CHECK(!first.error.empty());
    return 0;
  }
  FUZZ_CHECK(first.width > 0 && first.height > 0);
  // The casts keep the values as they are because both sides were just checked to be above zero.
  FUZZ_CHECK(static_cast<uint32_t>(first.width) <= PngCodec::kMaxSide &&
             static_cast<uint32_t>(first.height) <= PngCodec::kMaxSide);
  // Each side is widened before multiplying; in 32-bit arithmetic 65536 by 65536 would already
  // overflow.
  FUZZ_CHECK(first.pixels.size() == size_t(first.width) * size_t(first.height));
  std::string error;
  std::string png = PngCodec::Encode(first.width, first.height, first.pixels.data(), &error);
  FUZZ_CHECK(!png.empty());
  DecodedImage again = PngCodec::Decode(png);
  FUZZ_CHECK(again.ok && again.width == first.width && again.height == first.height);
  for (size_t i = 0; i < first.pixels.size(); ++i) {
    const Color32& a = first.pixels[i];
    const Color32& b = again.pixels[i];
    // Colour is compared even where alpha is 0, so an encoder that dropped the colour of fully
    // transparent pixels would fail here.
    FUZZ_CHECK(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a);
  }
  return 0;
}
