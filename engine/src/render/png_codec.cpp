#include "engine/render/png_codec.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct CtxDeleter {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

// Deflate level, and the split of the filtered rows into bands deflated at
// once: half a megabyte of rows per band, at most eight.
constexpr int kLevel = 2;
constexpr size_t kBandBytes = 1u << 19;
constexpr size_t kMaxBands = 8;
// Largest piece given to zlib at once, and largest IDAT chunk.
constexpr size_t kMaxChunk = 1u << 30;

std::string Err(const char* what, int code) {
  return std::string(what) + ": " + spng_strerror(code);
}

std::string EncodeRgba(int width, int height, const Color32* pixels, std::string* error) {
  auto fail = [&](std::string msg) {
    if (error) *error = std::move(msg);
    return std::string();
  };
  if (width <= 0 || height <= 0 || !pixels) return fail("empty image");
  if (static_cast<uint32_t>(width) > PngCodec::kMaxSide ||
      static_cast<uint32_t>(height) > PngCodec::kMaxSide)
    return fail("image too large");
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > PngCodec::kMaxPixels)
    return fail("image too large");
  // Speed over size: the files are photos and composed images written while
  // a scene plays. Every row takes the Up filter, and the rows are deflated
  // at zlib level 2 in bands on several threads (a full flush between
  // bands), about ten times faster than Paeth at the default level for
  // files about a third larger. The bands depend on the size alone, so the
  // same pixels always give the same bytes.
  const size_t row = 1 + static_cast<size_t>(width) * 4;
  const size_t rows = static_cast<size_t>(height);
  std::vector<uint8_t> filtered(row * rows);
  // Rows [first, last) filtered; each row's filter reads the unfiltered row above.
  auto filter_rows = [&](size_t first, size_t last) {
    for (size_t r = first; r < last; ++r) {
      // PNG stores the top row first.
      const auto* cur = reinterpret_cast<const uint8_t*>(pixels + (rows - 1 - r) * width);
      uint8_t* out = filtered.data() + r * row;
      if (r == 0) {
        out[0] = 0;  // none
        std::memcpy(out + 1, cur, row - 1);
        continue;
      }
      out[0] = 2;  // up
      const auto* up = reinterpret_cast<const uint8_t*>(pixels + (rows - r) * width);
      for (size_t i = 0; i + 1 < row; ++i) out[1 + i] = static_cast<uint8_t>(cur[i] - up[i]);
    }
  };

  const size_t bands = std::clamp<size_t>(filtered.size() / kBandBytes, 1, kMaxBands);
  const size_t band_rows = (rows + bands - 1) / bands;
  std::vector<std::string> deflated(bands);
  std::vector<int> results(bands, Z_OK);
  std::vector<uLong> adlers(bands);
  auto deflate_band = [&](size_t b) {
    const size_t first_row = std::min(rows, b * band_rows);
    const size_t last_row = std::min(rows, (b + 1) * band_rows);
    filter_rows(first_row, last_row);
    const size_t first = first_row * row;
    const size_t last = last_row * row;
    adlers[b] = adler32(adler32(0, nullptr, 0), filtered.data() + first,
                        static_cast<uInt>(last - first));
    z_stream z{};
    int rc = deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) {
      results[b] = rc;
      return;
    }
    std::string& out = deflated[b];
    out.resize(deflateBound(&z, static_cast<uLong>(last - first)) + 16);
    z.next_in = filtered.data() + first;
    z.avail_in = static_cast<uInt>(last - first);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    rc = deflate(&z, b + 1 == bands ? Z_FINISH : Z_FULL_FLUSH);
    const bool done = b + 1 == bands ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0;
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    if (!done) results[b] = rc == Z_OK ? Z_BUF_ERROR : rc;
  };
  {
    std::vector<std::thread> workers;
    workers.reserve(bands);
    for (size_t b = 1; b < bands; ++b) {
      try {
        workers.emplace_back(deflate_band, b);
      } catch (const std::system_error&) {
        deflate_band(b);  // no thread to spare: this one does it
      }
    }
    deflate_band(0);
    for (auto& w : workers) w.join();
  }
  for (int rc : results)
    if (rc != Z_OK) return fail(std::string("deflate: ") + zError(rc));

  size_t data_size = 2 + 4;
  for (const auto& d : deflated) data_size += d.size();
  std::string out;
  out.reserve(8 + 25 + data_size + 12 * (data_size / kMaxChunk + 1) + 12);
  out.append("\x89PNG\r\n\x1a\n", 8);
  auto put32 = [](std::string& o, uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    o.append(b, 4);
  };
  auto chunk = [&](const char* type, const char* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t at = out.size();
    out.append(type, 4);
    out.append(data, size);
    const auto* crc_from = reinterpret_cast<const Bytef*>(out.data() + at);
    put32(out, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), crc_from,
                                           static_cast<uInt>(size + 4))));
  };
  std::string ihdr;
  put32(ihdr, static_cast<uint32_t>(width));
  put32(ihdr, static_cast<uint32_t>(height));
  ihdr.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  chunk("IHDR", ihdr.data(), ihdr.size());

  // The zlib stream: header (level 2: the fast flag), the bands, the checksum.
  std::string data;
  data.reserve(data_size);
  data.append("\x78\x5e", 2);
  for (const auto& d : deflated) data += d;
  uLong adler = adlers[0];
  for (size_t b = 1; b < bands; ++b) {
    const size_t first_row = std::min(rows, b * band_rows);
    const size_t last_row = std::min(rows, (b + 1) * band_rows);
    adler = adler32_combine(adler, adlers[b], static_cast<z_off_t>((last_row - first_row) * row));
  }
  put32(data, static_cast<uint32_t>(adler));
  for (size_t at = 0; at < data.size(); at += kMaxChunk)
    chunk("IDAT", data.data() + at, std::min(kMaxChunk, data.size() - at));
  chunk("IEND", "", 0);
  return out;
}

}  // namespace

std::string PngCodec::Encode(int width, int height, const Color32* pixels, std::string* error) {
  try {
    return EncodeRgba(width, height, pixels, error);
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory";
    return std::string();
  }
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
