// Kept span rows: a draw repeated frame after frame is blended from what its
// rows read the last time, and must give the bits the shader's own loop gives
// for the inputs of this frame, at every SIMD level; a changed texture, a
// moved sprite, a new tint or a small budget must never show stale pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_texture.h"
#include "engine/render/span_cache.h"
#include "engine/render/texture2d.h"
#include "test_quad.h"

namespace {

using namespace engine;

constexpr int kW = 700, kH = 40;

// A rectangle in target pixels. Fractional edges are allowed and used on purpose, since they shift
// both sampling and which pixel centres are covered.
struct Quad {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  Color tint = Color::white();
  const char* shader = "Sprites/Default";
};

// Kept rows, their counters and the rasterizer options outlive a single test, so they are reset
// around each one. Tests that expect zero admitted rows or count hits depend on that clean start.
class SpanCache : public ::testing::Test {
 protected:
  void SetUp() override { raster::ResetSpanCache(); }
  void TearDown() override {
    Rasterizer::ResetOptions();
    raster::ResetSpanCache();
  }

  // Takes the generator by reference, so successive calls continue one sequence and give different
  // texels, while a fixed seed makes a run repeatable.
  static std::shared_ptr<Texture2D> RandomTexture(std::mt19937& rng, int w, int h, bool opaque) {
    auto t = Texture2D::Create(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < w * h; ++i) {
      Color32 c{uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)), 255};
      if (!opaque) {
        // Runs of 13 texels: indices 0 to 12 are transparent, 13 to 25 opaque, and 26 to 51 have
        // random alpha, then the pattern repeats.
        const int k = (i / 13) % 4;  // runs of transparent, opaque and partial alpha
        c.a = k == 0 ? 0 : (k == 1 ? 255 : uint8_t(byte(rng)));
      }
      t->mutableData()[i] = c;
    }
    // Publishes the texels written above and raises version(), which the test for changed draws
    // relies on.
    t->Apply();
    return t;
  }

  // About four in five pixels are opaque and the rest get random alpha, so blending is checked
  // over translucent targets too.
  static std::vector<Color32> RandomTarget(std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Color32> px(size_t(kW) * kH);
    for (auto& c : px)
      c = {uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)),
           byte(rng) < 200 ? uint8_t(255) : uint8_t(byte(rng))};
    return px;
  }

  // Draws q over `start`; `material` sets more properties.
  static std::vector<Color32> Draw(const Quad& q, const std::shared_ptr<Texture>& tex,
                                   const std::vector<Color32>& start,
                                   const std::function<void(Material&)>& material = {}) {
    // Target and material are new on every call. Repeated draws therefore share only the texture
    // and equal values, and rows must be recognised from those. `start` must hold kW * kH pixels,
    // as it is copied in whole and sets the length of the result.
    RenderTexture rt(kW, kH);
    std::copy(start.begin(), start.end(), rt.mutableData());
    Material m(q.shader);
    m.SetMainTexture(tex);
    if (material) material(m);
    DrawList l;
    // Local positions derive from target pixels, not from the quad's corners: x = 300 gives lx = 0
    // and y = 30 gives ly = 1 wherever the quad lies.
    engine::testing::AddQuad(l, {q.x0, q.y0, q.x1, q.y1}, q.tint, [](int, RasterVertex& v) {
      v.lx = v.x / 300.0f - 1.0f;  // local positions for the mask
      v.ly = v.y / 30.0f;
    });
    Rasterizer::Draw(rt, {0, 0, kW, kH}, l, m);
    return std::vector<Color32>(rt.data(), rt.data() + start.size());
  }

  // The shader loop's pixels (nothing kept on that path).
  static std::vector<Color32> Reference(const Quad& q, const std::shared_ptr<Texture>& tex,
                                        const std::vector<Color32>& start,
                                        const std::function<void(Material&)>& material = {}) {
    // Turns the fast paths off for this one draw and on again afterwards, so the Draw it is
    // compared with can use kept rows.
    Rasterizer::options().fast_paths = false;
    std::vector<Color32> want = Draw(q, tex, start, material);
    Rasterizer::options().fast_paths = true;
    return want;
  }

  // Counts differing pixels so that a failure prints one number instead of two lists of 28,000
  // pixels. b must be at least as long as a.
  static int Differ(const std::vector<Color32>& a, const std::vector<Color32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += !(a[i] == b[i]);
    return n;
  }
};

const SimdLevel kLevels[] = {SimdLevel::Avx2, SimdLevel::Sse2, SimdLevel::Scalar};
const char* LevelName(SimdLevel l) {
  return l == SimdLevel::Avx2 ? "avx2" : (l == SimdLevel::Sse2 ? "sse2" : "scalar");
}

TEST_F(SpanCache, RepeatedDrawsGiveTheShaderLoopsBitsFromKeptRows) {
  // Shrunk and enlarged, opaque and not, point and bilinear, blended and
  // stored, under opaque and translucent tints.
  std::mt19937 rng(5);
  struct Kind {
    bool opaque;
    FilterMode filter;
    float scale_x, scale_y;
    Color tint;
    const char* shader;
  };
  const Kind kinds[] = {
      {true, FilterMode::Bilinear, 0.45f, 0.6f, Color::white(), "Sprites/Default"},
      {true, FilterMode::Bilinear, 1.7f, 1.3f, Color(1, 1, 1, 0.5f), "Sprites/Default"},
      {false, FilterMode::Bilinear, 0.7f, 0.8f, Color(0.9f, 0.5f, 0.2f, 1), "Sprites/Default"},
      {false, FilterMode::Point, 1.37f, 1.0f, Color::white(), "Sprites/Default"},
      {false, FilterMode::Bilinear, 0.55f, 0.9f, Color::white(), "Hidden/BlitCopy"},
  };
  for (const Kind& k : kinds)
    for (SimdLevel level : kLevels) {
      auto tex = RandomTexture(rng, 600, 40, k.opaque);
      tex->filterMode = k.filter;
      Quad q;
      q.x0 = 3.4f;
      // At scale 1.7 the quad ends at 1023.4, far beyond the 700 pixel target, so clipped rows are
      // covered as well.
      q.x1 = q.x0 + 600 * k.scale_x;
      q.y0 = 0.7f;
      // Capped to stay inside the target: 0.7 + 40 * 1.3 would be 52.7, so that quad ends at 39.5.
      q.y1 = std::min(39.5f, q.y0 + 40 * k.scale_y);
      q.tint = k.tint;
      q.shader = k.shader;
      const std::vector<Color32> start = RandomTarget(rng);
      const std::vector<Color32> want = Reference(q, tex, start);
      Rasterizer::options().simd = level;
      // Comes after the reference draw so that the counters read below describe only the four
      // frames that follow.
      raster::ResetSpanCache();
      const std::string what = std::string(LevelName(level)) + " " + k.shader + " scale " +
                               std::to_string(k.scale_x) + (k.opaque ? " opaque" : "");
      // A draw is only noted the first time, kept the second and read back from the third on, so
      // four frames pass through all of these stages.
      for (int frame = 0; frame < 4; ++frame)
        ASSERT_EQ(Differ(want, Draw(q, tex, start)), 0) << what << ", frame " << frame;
      const raster::SpanCacheStats st = raster::GetSpanCacheStats();
      // Equal pixels alone would also pass with nothing kept; the counters prove that kept rows
      // were really used.
      EXPECT_GT(st.hits, 0u) << what << ": the rows were never reused";
      EXPECT_GT(st.admitted, 0u) << what;
    }
}

TEST_F(SpanCache, ChangesToTheDrawAreNeverServedFromKeptRows) {
  std::mt19937 rng(6);
  auto tex = RandomTexture(rng, 500, 30, false);
  Quad q;
  q.x0 = 10.25f;
  q.x1 = q.x0 + 380.0f;
  q.y0 = 1.0f;
  q.y1 = 36.0f;
  const std::vector<Color32> start = RandomTarget(rng);
  // Three draws are the fewest that leave rows both kept and read back, so the change made next
  // meets a filled cache.
  auto settle = [&](const Quad& at, const std::shared_ptr<Texture>& t) {
    for (int frame = 0; frame < 3; ++frame) Draw(at, t, start);
  };
  // An ASSERT inside a lambda returns from the lambda only, so the later changes are still tried
  // after one fails.
  auto expect_fresh = [&](const Quad& at, const std::shared_ptr<Texture>& t, const char* what) {
    const std::vector<Color32> want = Reference(at, t, start);
    ASSERT_EQ(Differ(want, Draw(at, t, start)), 0) << what;
  };
  settle(q, tex);
  // Without a hit here the checks below would prove nothing, as there would be no stale rows to
  // serve.
  ASSERT_GT(raster::GetSpanCacheStats().hits, 0u);

  // New texels, applied: the same draw reads them.
  for (int i = 0; i < 500 * 30; i += 7) tex->mutableData()[i] = Color32{12, 200, 99, 180};
  tex->Apply();
  expect_fresh(q, tex, "changed texels");

  settle(q, tex);
  Quad moved = q;
  // The left edge goes from 10.25 to 10.55, past the centre of pixel 10, so the covered columns
  // change along with the sampling positions.
  moved.x0 += 0.3f;
  moved.x1 += 0.3f;
  expect_fresh(moved, tex, "moved by a third of a pixel");
  Quad tinted = q;
  tinted.tint = Color(1, 1, 1, 0.99f);
  expect_fresh(tinted, tex, "another tint");
  // Assigned without Apply(), so the filter itself has to tell the two draws apart.
  tex->filterMode = FilterMode::Point;
  expect_fresh(q, tex, "another filter");
  tex->filterMode = FilterMode::Bilinear;

  // Another texture of the same size and version, likely in the freed memory.
  settle(q, tex);
  // Read before the texture is released. The old texture was applied twice and the new one once,
  // so the loop below raises the new version until it is no longer behind; size and version then
  // can't reveal the swap.
  const uint64_t version = tex->version();
  tex.reset();
  auto other = RandomTexture(rng, 500, 30, false);
  while (other->version() < version) other->Apply();
  expect_fresh(q, other, "a new texture where the old one was");
}

TEST_F(SpanCache, AMovingSpriteIsDrawnDirectlyAndKeepsNothing) {
  std::mt19937 rng(7);
  auto tex = RandomTexture(rng, 400, 20, true);
  const std::vector<Color32> start = RandomTarget(rng);
  for (int frame = 0; frame < 6; ++frame) {
    Quad q;
    // Each frame starts 1.37 pixels further right, so no position occurs twice and no row is worth
    // keeping.
    q.x0 = 5.0f + 1.37f * float(frame);
    q.x1 = q.x0 + 250.0f;
    q.y1 = 15.0f;
    ASSERT_EQ(Differ(Reference(q, tex, start), Draw(q, tex, start)), 0) << "frame " << frame;
  }
  const raster::SpanCacheStats st = raster::GetSpanCacheStats();
  EXPECT_EQ(st.admitted, 0u);
  EXPECT_EQ(st.bytes, 0u);
}

TEST_F(SpanCache, MoreRowsThanTheBudgetStayWithinItAndCorrect) {
  // Rows of 2.4 KB: a 64 KB budget holds one of the two sprites, not both.
  std::mt19937 rng(8);
  // A row is 600 pixels of 4 bytes. One sprite of 24 rows needs 57,600 bytes and fits in 65,536,
  // but two need 115,200.
  raster::SetSpanCacheBudget(64 << 10);
  auto a = RandomTexture(rng, 300, 40, false), b = RandomTexture(rng, 300, 40, true);
  Quad q;
  q.x0 = 2.5f;
  q.x1 = 602.5f;
  q.y0 = 0.5f;
  q.y1 = 24.5f;
  const std::vector<Color32> start = RandomTarget(rng);
  const std::vector<Color32> want_a = Reference(q, a, start), want_b = Reference(q, b, start);
  for (int frame = 0; frame < 6; ++frame) {
    // Both sprites are drawn in every frame, so they keep competing for the same space while each
    // must stay correct.
    ASSERT_EQ(Differ(want_a, Draw(q, a, start)), 0) << "a, frame " << frame;
    ASSERT_EQ(Differ(want_b, Draw(q, b, start)), 0) << "b, frame " << frame;
    EXPECT_LE(raster::GetSpanCacheStats().bytes, size_t(64 << 10));
  }
  // Shows that the limit was really reached and rows were thrown out, not that everything happened
  // to fit.
  EXPECT_GT(raster::GetSpanCacheStats().evicted, 0u);

  // A taller sprite than the budget holds: the rows that fit are kept.
  q.y1 = 39.5f;
  // Now 39 rows of 2,400 bytes, 93,600 in all, of which at most 27 fit; the others must be drawn
  // correctly without being kept.
  const std::vector<Color32> want_tall = Reference(q, a, start);
  for (int frame = 0; frame < 3; ++frame)
    ASSERT_EQ(Differ(want_tall, Draw(q, a, start)), 0) << "tall, frame " << frame;
  EXPECT_LE(raster::GetSpanCacheStats().bytes, size_t(64 << 10));

  raster::SetSpanCacheBudget(0);  // keeping off
  ASSERT_EQ(Differ(want_tall, Draw(q, a, start)), 0);
  // The second draw matters: a repeated draw would normally be kept, and with no budget it must
  // leave no entries.
  ASSERT_EQ(Differ(want_tall, Draw(q, a, start)), 0);
  EXPECT_EQ(raster::GetSpanCacheStats().entries, 0u);
}

TEST_F(SpanCache, ASpriteMovingUpAndDownIsDroppedNotKeptGrowing) {
  std::mt19937 rng(10);
  auto tex = RandomTexture(rng, 400, 30, false);
  const std::vector<Color32> start = RandomTarget(rng);
  Quad q;
  q.x0 = 5.0f;
  q.x1 = 405.0f;
  q.y0 = 1.0f;
  q.y1 = 31.0f;
  for (int frame = 0; frame < 3; ++frame) Draw(q, tex, start);
  const size_t settled = raster::GetSpanCacheStats().bytes;
  ASSERT_GT(settled, 0u);
  for (int frame = 0; frame < 8; ++frame) {
    // Only the vertical position changes; the horizontal span and the texture stay equal. After
    // eight steps the top is at 33.96, still inside the target, so falling memory can't be due to
    // clipping.
    q.y0 += 0.37f;
    q.y1 += 0.37f;
    ASSERT_EQ(Differ(Reference(q, tex, start), Draw(q, tex, start)), 0) << "frame " << frame;
    // Leaves room for the settled rows and one further set, but not for a new set with every
    // frame.
    EXPECT_LE(raster::GetSpanCacheStats().bytes, 2 * settled) << "frame " << frame;
  }
  // The rows from before the movement must go too, although nothing here resets the cache.
  EXPECT_EQ(raster::GetSpanCacheStats().bytes, 0u);
}

TEST_F(SpanCache, AStillMaskGivesTheShaderLoopsBitsFromKeptAlphas) {
  std::mt19937 rng(9);
  auto mask = RandomTexture(rng, 61, 17, false);
  for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear})
    for (bool invert : {false, true})
      for (SimdLevel level : kLevels) {
        auto tex = RandomTexture(rng, 500, 30, invert);
        mask->filterMode = filter;
        float angle = 15.0f;
        // Captures angle and mask by reference, so changing the angle later alters the next draws
        // without building a new lambda.
        auto material = [&](Material& m) {
          m.SetTexture("_MaskTex", mask);
          m.SetMatrix("_MaskMatrix", Matrix4x4::TRS({0.5f, 0.2f, 0}, Quaternion::Euler(0, 0, angle),
                                                    {0.5f, 0.8f, 1}));
          m.SetInt("_Invert", invert ? 1 : 0);
        };
        Quad q;
        q.shader = "Masked/Mask";
        q.x0 = 4.6f;
        q.x1 = 660.0f;
        q.y0 = 0.2f;
        q.y1 = 38.0f;
        q.tint = invert ? Color::white() : Color(0.8f, 0.9f, 0.3f, 0.75f);
        const std::string what = std::string(LevelName(level)) +
                                 (filter == FilterMode::Point ? " point" : " bilinear") +
                                 (invert ? " inverted" : "");
        const std::vector<Color32> start = RandomTarget(rng);
        const std::vector<Color32> want = Reference(q, tex, start, material);
        Rasterizer::options().simd = level;
        raster::ResetSpanCache();
        for (int frame = 0; frame < 4; ++frame)
          ASSERT_EQ(Differ(want, Draw(q, tex, start, material)), 0) << what << ", frame " << frame;
        EXPECT_GT(raster::GetSpanCacheStats().hits, 0u) << what;

        // The mask turns, then its texels change: fresh alphas each time.
        angle = 16.0f;
        ASSERT_EQ(Differ(Reference(q, tex, start, material), Draw(q, tex, start, material)), 0)
            << what << ", turned mask";
        // XOR with a nonzero value changes every alpha it touches. The mask is shared by all
        // rounds and the changes add up, which is fine because each round computes its own
        // reference.
        for (int i = 0; i < 61 * 17; i += 3) mask->mutableData()[i].a ^= 0x5a;
        mask->Apply();
        Rasterizer::options().simd = level;
        ASSERT_EQ(Differ(Reference(q, tex, start, material), Draw(q, tex, start, material)), 0)
            << what << ", new mask texels";
        // Puts the SIMD level back so that the next round's reference is not drawn at this round's
        // level.
        Rasterizer::ResetOptions();
      }
}

// What lets a draw's other rows skip the look-up: "not kept" holds for
// every row of the draw until the next one, and only then.
TEST_F(SpanCache, ADrawNotKeptIsToldSoForEachOfItsRowsUntilTheNextDraw) {
  raster::SpanKey k;
  k.w[0] = 77;
  // Changes only the row of the shared key, so all look-ups belong to one draw. The flag is
  // cleared first so that a true left by an earlier row can't pass for a fresh answer.
  auto look = [&](uint64_t row, bool* not_kept) {
    bool hit = false;
    *not_kept = false;
    k.row = row;
    return raster::SpanCacheLookup(k, 256, &hit, not_kept);
  };
  bool not_kept = false;
  raster::SpanCacheBeginDraw();  // first seen: nothing kept
  for (uint64_t row : {1, 2, 3}) {
    EXPECT_EQ(look(row, &not_kept), nullptr) << row;
    EXPECT_TRUE(not_kept) << row;
  }
  raster::SpanCacheBeginDraw();  // seen before: its rows are kept
  for (uint64_t row : {1, 2, 3}) {
    // The same keys gave null during the first draw; only the new SpanCacheBeginDraw lets the
    // answer change.
    EXPECT_NE(look(row, &not_kept), nullptr) << row;
    EXPECT_FALSE(not_kept) << row;
  }
  // The key has been seen twice by now, so it is the zero budget alone that makes this draw
  // refused.
  raster::SetSpanCacheBudget(0);
  raster::SpanCacheBeginDraw();
  EXPECT_EQ(look(1, &not_kept), nullptr);
  EXPECT_TRUE(not_kept);
}

}  // namespace

