/*
 * Checks textures, the PNG codec and pooled render targets, mostly against exact byte values. Test
 * images come from a fixed formula or a seeded generator, go through an encoder, a decoder or a
 * blit, and are compared with their source pixels. Rows count from the bottom in memory but from
 * the top in a PNG, so libspng also decodes some encoded images directly: a flip missing from both
 * our encoder and our decoder would cancel out in a plain round trip. Refused input is judged by
 * the returned result together with an error text or the log.
 */
#include <gtest/gtest.h>
#include <spng.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/png_codec.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"
#include "engine/testing/test_world.h"

namespace {

using namespace engine;

class TextureTest : public engine::testing::EngineTest {};

// Each channel follows its own formula, so swapped channels or rows show up in a comparison. Pixel
// (0, 4), for example, is {0, 116, 0, 4}. Alpha varies too and is 0 at the origin, which tests
// that colour and alpha are stored independently.
std::shared_ptr<Texture2D> Pattern(int w, int h) {
  auto t = Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->SetPixel32(
          x, y, {uint8_t(x * 17), uint8_t(y * 29), uint8_t((x * y) & 255), uint8_t(x * 40 + y)});
  return t;
}

TEST_F(TextureTest, NewTexturesAreTransparentBlackAndKeepPixels) {
  auto t = Texture2D::Create(3, 2);
  EXPECT_EQ(t->GetPixel32(2, 1), (Color32{0, 0, 0, 0}));
  // Float channels are scaled by 255 and rounded to the nearest byte: 0.5 gives 127.5 and becomes
  // 128, 0.25 gives 63.75 and becomes 64.
  EXPECT_TRUE(t->SetPixel(2, 1, Color(1, 0.5f, 0, 0.25f)));
  EXPECT_EQ(t->GetPixel32(2, 1), (Color32{255, 128, 0, 64}));
  // Index 5 is y * width + x = 1 * 3 + 2, the same pixel as above.
  EXPECT_EQ(t->GetPixels32()[5], (Color32{255, 128, 0, 64}));  // rows from the bottom
  // A 3 x 2 texture needs six pixels; five must be refused with a logged message.
  EXPECT_FALSE(t->SetPixels32(std::vector<Color32>(5)));
  EXPECT_TRUE(logs().Contains("SetPixels32"));
  // The old coloured pixel at (2, 1) still lies inside the new 4 x 4 size, so reading it shows
  // that the contents were cleared and not carried over.
  EXPECT_TRUE(t->Reinitialize(4, 4));
  EXPECT_EQ(t->width(), 4);
  EXPECT_EQ(t->GetPixel32(2, 1), (Color32{0, 0, 0, 0}));
}

TEST_F(TextureTest, BilinearSampleBetweenTexelsWeighsByAlpha) {
  auto t = Texture2D::Create(2, 1);
  t->SetPixel32(0, 0, {255, 0, 0, 255});
  t->SetPixel32(1, 0, {0, 0, 0, 0});
  // Half way between the two centres: half the alpha, the colour stays red.
  Color c = t->GetPixelBilinear(0.5f, 0.5f);
  // Each texel counts by its alpha: the clear one adds no colour, so red stays at 255 and does not
  // drop to 128, while alpha averages to 127.5 and rounds to 128.
  EXPECT_EQ(Color32::From(c), (Color32{255, 0, 0, 128}));
  // With two texels across, the centres lie at u = 0.25 and 0.75, so this sample hits the red
  // texel alone.
  EXPECT_EQ(Color32::From(t->GetPixelBilinear(0.25f, 0.5f)), (Color32{255, 0, 0, 255}));
}

TEST_F(TextureTest, SharedWhiteTextureRefusesChanges) {
  const auto& w = Texture2D::whiteTexture();
  EXPECT_FALSE(w->Resize(64, 64));
  EXPECT_FALSE(w->SetPixel32(0, 0, {1, 2, 3, 4}));
  // The PNG itself is valid, so the refusal can only come from the target texture.
  EXPECT_FALSE(w->LoadImage(Pattern(2, 2)->EncodeToPNG()));
  EXPECT_EQ(w->width(), 4);
  EXPECT_EQ(w->GetPixel32(0, 0), (Color32{255, 255, 255, 255}));
  EXPECT_GE(logs().ErrorCount(), 3);
}

TEST_F(TextureTest, PngRoundTripKeepsAlphaAndRowOrder) {
  auto t = Pattern(7, 5);
  std::string png = t->EncodeToPNG();
  ASSERT_FALSE(png.empty());
  // Starts at another size on purpose: LoadImage has to resize the texture to the 7 x 5 of the
  // image.
  auto back = Texture2D::Create(2, 2);
  ASSERT_TRUE(back->LoadImage(png));
  EXPECT_EQ(back->width(), 7);
  EXPECT_EQ(back->height(), 5);
  EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
  // In the file the top row comes first: our row 4.
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, png.data(), png.size());
  std::vector<uint8_t> raw(7 * 5 * 4);
  ASSERT_EQ(spng_decode_image(ctx, raw.data(), raw.size(), SPNG_FMT_RGBA8, 0), 0);
  spng_ctx_free(ctx);
  Color32 top_left = t->GetPixel32(0, 4);
  // Green and alpha tell the rows apart: row 4 gives 116 and 4, while row 0 would give 0 and 0.
  // Red is 0 in both rows and would prove nothing.
  EXPECT_EQ(raw[1], top_left.g);
  EXPECT_EQ(raw[3], top_left.a);
}

// The encoder splits big images into bands deflated apart: every size, from
// one pixel to several bands, must come back exactly, also through a plain
// libspng decode with its checksums verified.
TEST_F(TextureTest, EncodedImagesOfEverySizeDecodeExactly) {
  struct Case {
    int w, h;
  } cases[] = {{1, 1}, {5, 1}, {1, 7}, {64, 64}, {700, 701}, {1000, 1000}, {4096, 3}};
  // A fixed seed makes the noise the same on each run, so a failing size can be reproduced. It is
  // not reset between cases.
  uint32_t seed = 12345;
  for (const auto& c : cases) {
    std::vector<Color32> pixels(static_cast<size_t>(c.w) * c.h);
    for (size_t i = 0; i < pixels.size(); ++i) {
      // Noise in the right half (no filter helps), gradients in the left.
      const int x = static_cast<int>(i % c.w), y = static_cast<int>(i / c.w);
      // Unsigned arithmetic wraps modulo 2^32 by definition, which this generator relies on.
      seed = seed * 1664525u + 1013904223u;
      pixels[i] = x * 2 >= c.w ? Color32{uint8_t(seed >> 24), uint8_t(seed >> 16),
                                         uint8_t(seed >> 8), uint8_t(seed)}
                               : Color32{uint8_t(x), uint8_t(y), uint8_t(x + y), uint8_t(255 - x)};
    }
    std::string error;
    const std::string png = PngCodec::Encode(c.w, c.h, pixels.data(), &error);
    ASSERT_FALSE(png.empty()) << c.w << "x" << c.h << ": " << error;
    DecodedImage back = PngCodec::Decode(png);
    ASSERT_TRUE(back.ok) << c.w << "x" << c.h << ": " << back.error;
    EXPECT_EQ(back.width, c.w);
    EXPECT_EQ(back.height, c.h);
    EXPECT_TRUE(back.pixels == pixels) << c.w << "x" << c.h;

    spng_ctx* ctx = spng_ctx_new(0);
    // Makes a checksum mismatch fail the decode, for critical as well as ancillary chunks.
    spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_png_buffer(ctx, png.data(), png.size());
    std::vector<uint8_t> raw(pixels.size() * 4);
    EXPECT_EQ(spng_decode_image(ctx, raw.data(), raw.size(), SPNG_FMT_RGBA8, 0), 0)
        << c.w << "x" << c.h;
    spng_ctx_free(ctx);
    // The file's first row is the image's top row.
    EXPECT_EQ(std::memcmp(raw.data(), &pixels[static_cast<size_t>(c.h - 1) * c.w], c.w * 4), 0)
        << c.w << "x" << c.h;
  }
}

TEST_F(TextureTest, ImagesTheEncoderCannotWriteAreRefused) {
  // Long enough to back the 20000 x 1 case, so that refusal is about the width and not about
  // missing pixels.
  const std::vector<Color32> row(20000);
  struct Case {
    const char* name;
    int w, h;
    const Color32* pixels;
  } cases[] = {{"no pixels", 4, 4, nullptr},
               {"zero width", 0, 4, row.data()},
               {"negative height", 4, -1, row.data()},
               {"wider than a PNG we read", 20000, 1, row.data()}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(PngCodec::Encode(c.w, c.h, c.pixels, &error).empty()) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST_F(TextureTest, BrokenPngsAreReportedAndLeaveTheTextureAlone) {
  std::string good = Pattern(6, 6)->EncodeToPNG();
  std::string bad_crc = good;
  // After the 8-byte signature, IHDR has its length and type at 8 to 15, its fields at 16 to 28
  // and its CRC at 29 to 32. Byte 30 therefore breaks the checksum and leaves the size fields
  // intact.
  bad_crc[30] ^= 0x55;  // inside IHDR
  std::string huge = good;
  // IHDR width = 0x7fffffff.
  huge[16] = 0x7f;
  huge[17] = huge[18] = huge[19] = char(0xff);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a png", "hello, world, this is text"},
      {"signature only", good.substr(0, 8)},
      {"truncated", good.substr(0, good.size() / 2)},
      {"bad checksum", bad_crc},
      {"absurd size", huge},
  };
  auto t = Pattern(3, 3);
  const auto before = t->GetPixels32();
  for (const auto& c : cases) {
    DecodedImage img = PngCodec::Decode(c.bytes);
    EXPECT_FALSE(img.ok) << c.name;
    EXPECT_FALSE(img.error.empty()) << c.name;
    EXPECT_FALSE(t->LoadImage(c.bytes)) << c.name;
    EXPECT_EQ(t->GetPixels32(), before) << c.name;
  }
  // Each case is decoded directly and then again by LoadImage, yet the total must equal the number
  // of cases: one broken image costs one logged error.
  EXPECT_EQ(logs().ErrorCount(), int(std::size(cases)));
}

TEST_F(TextureTest, AHeaderClaimingMoreThanItsDataCouldHoldIsRefusedAtOnce) {
  // 29 bytes: a valid signature and IHDR for 14850 x 3842 RGBA pixels (under
  // the pixel limit, 228 MB decoded) and nothing else.
  const unsigned char header[] = {0x89, 'P',  'N',  'G',  0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00,
                                  0x00, 0x0d, 'I',  'H',  'D',  'R',  0x00, 0x00, 0x3a, 0x02,
                                  0x00, 0x00, 0x0f, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00};
  DecodedImage img = PngCodec::Decode(header, sizeof header);
  EXPECT_FALSE(img.ok);
  // The exact text matters: it ties the refusal to the comparison of data length with claimed
  // size, not to some later decoding failure.
  EXPECT_EQ(img.error, "image data too short for its size");
  EXPECT_TRUE(img.pixels.empty());
  // A large image that compresses well still decodes.
  std::vector<Color32> blank(2048 * 2048);
  // Sixteen MiB of identical pixels deflate to very little, so the length check must allow for
  // high compression ratios.
  std::string png = PngCodec::Encode(2048, 2048, blank.data());
  ASSERT_FALSE(png.empty());
  DecodedImage big = PngCodec::Decode(png);
  EXPECT_TRUE(big.ok) << big.error;
}

TEST_F(TextureTest, TemporariesAreReusedBySizeAndDepth) {
  Graphics::Reset();
  auto a = RenderTexture::GetTemporary(8, 4, 24);
  // The test keeps its own reference in a, so this address cannot be reused by another texture and
  // the comparisons below are reliable.
  RenderTexture* raw = a.get();
  EXPECT_TRUE(a->isTemporary());
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(a);  // twice is harmless
  EXPECT_EQ(RenderTexture::pooledCount(), 1u);
  // Same size but no depth buffer, so the pooled 24-bit texture must not be handed out.
  EXPECT_NE(RenderTexture::GetTemporary(8, 4, 0).get(), raw);
  EXPECT_EQ(RenderTexture::GetTemporary(8, 4, 24).get(), raw);
  // Handing a texture out also takes it from the pool; otherwise two callers could share it.
  EXPECT_EQ(RenderTexture::pooledCount(), 0u);
  auto plain = RenderTexture::Create(2, 2);
  RenderTexture::ReleaseTemporary(plain);  // not from the pool: ignored
  EXPECT_EQ(RenderTexture::pooledCount(), 0u);
}

TEST_F(TextureTest, BlitCopiesExactly) {
  auto src = Pattern(5, 3);
  RenderTexture dst(5, 3);
  Graphics::Blit(src, dst);
  EXPECT_EQ(std::vector<Color32>(dst.data(), dst.data() + 15), src->GetPixels32());
  // Point sampling picks one texel without mixing. Pixel (9, 5) of the 10 x 6 target maps to 4.75,
  // 2.75 and so to texel (4, 2); pixel (1, 1) maps to 0.75, 0.75 and so to (0, 0).
  src->filterMode = FilterMode::Point;
  RenderTexture twice(10, 6);
  Graphics::Blit(src, twice);
  EXPECT_EQ(twice.Row(5)[9], src->GetPixel32(4, 2));
  EXPECT_EQ(twice.Row(1)[1], src->GetPixel32(0, 0));
}

}  // namespace
