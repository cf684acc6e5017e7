#pragma once
// What a span read from its textures before blending (the shaded colours of
// a sprite row, the alphas of a mask row), kept for spans that repeat with
// the same inputs frame after frame: a static sprite is then one blend of
// the kept row. Keys hold everything the result depends on (texture uid and
// version, sampler, span parameters, tint, SIMD level), so a texture that
// changes, a sprite that moves or a new tint simply misses. A draw's rows
// are kept from its second draw on (a sprite that moves sideways never pays
// for keeping; one whose rows all miss again is dropped and left alone for a
// while), and the least recently used draws go when the byte budget is
// reached.
// One cache per thread; the rasterizer's spans run on the main thread.

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine::raster {

// `w`: what the rows of one draw share (texture, sampler, span parameters,
// tint, length); `row`: what tells its rows apart (the row's texture v, or
// the mask's local position).
struct SpanKey {
  std::array<uint64_t, 11> w{};
  uint64_t row = 0;
};

struct SpanCacheStats {
  size_t entries = 0, bytes = 0;  // draws kept, bytes of their rows
  uint64_t hits = 0, misses = 0, admitted = 0, evicted = 0;  // rows; draws evicted
};

// The kept bytes of `key` (`*hit` true), or room for them to be filled now
// (`*hit` false; valid until the next call), or null when the span is not
// kept (a draw not seen in an earlier draw, a row larger than the budget,
// or keeping is off).
// `*not_kept` (when given) is set where the answer is null for every row of
// `key.w` until the next draw (a draw not kept), so that its other rows
// may skip the look-up.
uint8_t* SpanCacheLookup(const SpanKey& key, size_t bytes, bool* hit, bool* not_kept = nullptr);
// Called at the start of every draw.
void SpanCacheBeginDraw();

// The byte budget (0: nothing is kept); the default is kSpanCacheDefaultBudget.
constexpr size_t kSpanCacheDefaultBudget = size_t(16) << 20;
void SetSpanCacheBudget(size_t bytes);
SpanCacheStats GetSpanCacheStats();
// Empties the cache and restores the default budget.
void ResetSpanCache();

// Spans shorter than this are drawn directly: the look-up would cost more
// than it saves.
constexpr int kSpanCacheMinPixels = 48;

}  // namespace engine::raster
