#include "engine/render/png_codec.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine {
namespace {

struct CtxDeleter {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

std::string Err(const char* what, int code) {
  return std::string(what) + ": " + spng_strerror(code);
}

}  // namespace

std::string PngCodec::Encode(int width, int height, const Color32* pixels, std::string* error) {
  auto fail = [&](std::string msg) {
    if (error) *error = std::move(msg);
    return std::string();
  };
  if (width <= 0 || height <= 0 || !pixels) return fail("empty image");
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return fail("out of memory");
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  // One filter (Paeth) for every row: trying all five per row costs about
  // half the encoding time for a few percent of size.
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_PAETH);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(width);
  ihdr.height = static_cast<uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  int rc = spng_set_ihdr(ctx.get(), &ihdr);
  if (rc) return fail(Err("header", rc));
  rc = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                         SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  if (rc) return fail(Err("encode", rc));
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  // PNG stores the top row first.
  for (int y = height - 1; y >= 0; --y) {
    rc = spng_encode_row(ctx.get(), pixels + static_cast<size_t>(y) * width, row_bytes);
    if (rc && rc != SPNG_EOI) return fail(Err("encode row", rc));
  }
  size_t len = 0;
  int buf_err = 0;
  void* buf = spng_get_png_buffer(ctx.get(), &len, &buf_err);
  if (!buf) return fail(Err("buffer", buf_err));
  std::string out(static_cast<const char*>(buf), len);
  free(buf);
  return out;
}

DecodedImage PngCodec::Decode(const void* data, size_t size) {
  DecodedImage img;
  auto fail = [&](std::string msg) {
    img.ok = false;
    img.error = std::move(msg);
    img.pixels.clear();
    img.width = img.height = 0;
    return img;
  };
  if (!data || size == 0) return fail("no data");
  Ctx ctx(spng_ctx_new(0));
  if (!ctx) return fail("out of memory");
  spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
  spng_set_chunk_limits(ctx.get(), 16u << 20, 64u << 20);
  int rc = spng_set_png_buffer(ctx.get(), data, size);
  if (rc) return fail(Err("not a PNG", rc));
  spng_ihdr ihdr{};
  rc = spng_get_ihdr(ctx.get(), &ihdr);
  if (rc) return fail(Err("not a PNG", rc));
  if (static_cast<uint64_t>(ihdr.width) * ihdr.height > kMaxPixels) return fail("image too large");
  // Deflate packs at most ~1032 bytes into one, so a file too short for its
  // rows is refused before the pixels are allocated (a tiny header claiming
  // a huge image would cost hundreds of megabytes first).
  static constexpr uint64_t kMaxDeflateRatio = 1100;
  int channels = ihdr.color_type == 2 ? 3 : ihdr.color_type == 4 ? 2 : ihdr.color_type == 6 ? 4 : 1;
  uint64_t row_bytes = (static_cast<uint64_t>(ihdr.width) * channels * ihdr.bit_depth + 7) / 8;
  if (static_cast<uint64_t>(ihdr.height) * (1 + row_bytes) > size * kMaxDeflateRatio)
    return fail("image data too short for its size");
  size_t out_size = 0;
  rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &out_size);
  if (rc) return fail(Err("size", rc));
  if (out_size != static_cast<size_t>(ihdr.width) * ihdr.height * 4) return fail("unexpected size");
  img.pixels.resize(static_cast<size_t>(ihdr.width) * ihdr.height);
  rc = spng_decode_image(ctx.get(), img.pixels.data(), out_size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (rc) return fail(Err("decode", rc));
  img.width = static_cast<int>(ihdr.width);
  img.height = static_cast<int>(ihdr.height);
  // Bottom row first, as textures keep them.
  for (int top = 0, bottom = img.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(img.pixels.begin() + static_cast<long>(top) * img.width,
                     img.pixels.begin() + static_cast<long>(top + 1) * img.width,
                     img.pixels.begin() + static_cast<long>(bottom) * img.width);
  img.ok = true;
  return img;
}

}  // namespace engine
