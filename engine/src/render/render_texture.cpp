/*
 * Implements textures that can be rendered into, a pool that recycles temporary ones, and a single
 * active target. A temporary is borrowed with GetTemporary, returned with ReleaseTemporary and
 * handed out again when width, height and depth all match. Separately, a short ring of row changes
 * lets a reader that remembers an older version learn which rows differ now.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/render/pixel_ops.h"

namespace engine {
namespace {
constexpr size_t kPoolLimit = 16;
std::vector<std::shared_ptr<RenderTexture>>& Pool() {
  static std::vector<std::shared_ptr<RenderTexture>> pool;
  return pool;
}
std::shared_ptr<RenderTexture>& Active() {
  static std::shared_ptr<RenderTexture> active;
  return active;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(width, height), depth_(depth) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depth) {
  return std::make_shared<RenderTexture>(width, height, depth);
}

void RenderTexture::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  Reallocate(width, height);
}

void RenderTexture::Clear(Color c) {
  Fill(pixel::ToColor32(c));
}

void RenderTexture::Fill(Color32 c) {
  // Sixteen pixels a step as one 64-byte copy, which compilers turn into
  // vector stores (a fill of Color32 alone stores four bytes at a time).
  Color32 block[16];
  std::fill(std::begin(block), std::end(block), c);
  Color32* p = pixels_.data();
  const size_t n = pixels_.size();
  size_t i = 0;
  // With 40 pixels this copies two blocks and stops at i = 32; the fill below writes the last 8.
  for (; i + 16 <= n; i += 16) std::memcpy(p + i, block, sizeof block);
  std::fill(p + i, p + n, c);
  MarkChanged();
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth) {
  width = std::max(1, width);
  height = std::max(1, height);
  auto& pool = Pool();
  for (size_t i = 0; i < pool.size(); ++i) {
    auto& rt = pool[i];
    if (rt->width_ == width && rt->height_ == height && rt->depth_ == depth) {
      // rt refers into the vector, so the pointer is copied before the erase shifts the elements.
      // The pixels still hold what the last user drew.
      auto out = rt;
      pool.erase(pool.begin() + static_cast<long>(i));
      out->in_pool_ = false;
      return out;
    }
  }
  auto rt = Create(width, height, depth);
  rt->temporary_ = true;
  return rt;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
  // A second release must do nothing, or the pool would hold the texture twice and lend it to two
  // users.
  if (!rt || !rt->temporary_ || rt->in_pool_) return;
  auto& pool = Pool();
  if (Active() == rt) Active().reset();
  rt->in_pool_ = true;
  pool.push_back(rt);
  // The 17th entry pushes out the oldest, which lives on only while someone else holds it.
  if (pool.size() > kPoolLimit) pool.erase(pool.begin());
}

void RenderTexture::RecordRowsChanged(uint64_t before, int y0, int y1) {
  changes_[next_change_] = {before, version(), y0, y1};
  next_change_ = (next_change_ + 1) % kKeptChanges;
}

bool RenderTexture::RowsChangedSince(uint64_t seen, int* y0, int* y1) const {
  int lo = 0, hi = 0;
  // Follow the recorded renders from `seen` to now; each step must start
  // where the last ended (any other change leaves a gap).
  for (int steps = 0; seen != version(); ++steps) {
    const RowChange* next = nullptr;
    for (const RowChange& c : changes_)
      if (c.before == seen && c.after > seen) next = &c;
    // The chain is broken or longer than the ring, so the changed rows are unknown and the outputs
    // stay unset.
    if (!next || steps == kKeptChanges) return false;
    // Rows 10 to 20 followed by 15 to 40 give 10 to 40. An empty range moves the version on
    // without widening the result.
    if (next->y0 < next->y1) {
      lo = lo < hi ? std::min(lo, next->y0) : next->y0;
      hi = std::max(hi, next->y1);
    }
    seen = next->after;
  }
  *y0 = lo;
  *y1 = hi;
  return true;
}

void RenderTexture::ClearPool() {
  Pool().clear();
}
size_t RenderTexture::pooledCount() {
  return Pool().size();
}

const std::shared_ptr<RenderTexture>& RenderTexture::active() {
  return Active();
}
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> rt) {
  Active() = std::move(rt);
}

}  // namespace engine
