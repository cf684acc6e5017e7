#include "engine/render/span_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/core/static_reset.h"

namespace engine::raster {
namespace {

using Words = std::array<uint64_t, 11>;

struct WordsHash {
  size_t operator()(const Words& w) const {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (uint64_t x : w) {
      h ^= x + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
      h *= 0xbf58476d1ce4e5b9ull;
    }
    return size_t(h ^ (h >> 31));
  }
};

std::atomic<size_t> budget{kSpanCacheDefaultBudget};

class Cache {
 public:
  uint8_t* Lookup(const SpanKey& key, size_t bytes, bool* hit, bool* not_kept) {
    *hit = false;
    const size_t limit = budget.load(std::memory_order_relaxed);
    if (limit == 0 || bytes == 0 || bytes > limit / 4) {
      *not_kept = true;
      return nullptr;
    }
    // The rows of one draw come one after another (with those of a second
    // texture the draw reads): its group is found once per draw.
    Group* g = nullptr;
    for (Group* r : recent_)
      if (r && r->row_bytes == bytes && r->key == key.w) {
        g = r;
        break;
      }
    if (!g) {
      // Not in the map: Find makes no group for it again in this draw.
      if (missed_draw_ == draw_ && missed_ == key.w) {
        *not_kept = true;
        return nullptr;
      }
      g = Find(key.w, bytes);
      if (!g) {
        missed_ = key.w;
        missed_draw_ = draw_;
        *not_kept = true;
        return nullptr;
      }
      recent_[next_recent_++ % recent_.size()] = g;
    }
    if (g->draw != draw_ && !Enter(*g)) {
      *not_kept = true;  // dropped, and left alone for a while
      return nullptr;
    }
    // Rows in the order of the last draw: the next one is usually it.
    size_t at = g->cursor < g->rows.size() && g->rows[g->cursor] == key.row
                    ? g->cursor
                    : size_t(std::find(g->rows.begin(), g->rows.end(), key.row) - g->rows.begin());
    if (at < g->rows.size()) {
      g->cursor = at + 1;
      ++g->hits;
      ++stats_.hits;
      *hit = true;
      return g->data.data() + at * bytes;
    }
    ++stats_.misses;
    if (g->rows.size() >= kMaxRows) return nullptr;
    if (stats_.bytes + bytes > limit) {
      EvictFor(bytes, limit, g);
      if (stats_.bytes + bytes > limit) return nullptr;
    }
    g->rows.push_back(key.row);
    g->data.resize(g->data.size() + bytes);
    g->cursor = g->rows.size();
    stats_.bytes += bytes;
    ++stats_.admitted;
    return g->data.data() + (g->rows.size() - 1) * bytes;
  }

  void BeginDraw() {
    ++draw_;
  }

  void Clear() {
    map_.clear();
    lru_.clear();
    std::fill(seen_.begin(), seen_.end(), Seen{});
    stats_ = SpanCacheStats{};
    recent_.fill(nullptr);
    missed_draw_ = 0;
  }

  SpanCacheStats Stats() const {
    SpanCacheStats s = stats_;
    s.entries = map_.size();
    return s;
  }

 private:
  struct Group {
    Words key;
    size_t row_bytes = 0;
    std::vector<uint64_t> rows;
    std::vector<uint8_t> data;  // rows.size() * row_bytes
    size_t cursor = 0;
    uint64_t draw = 0, filled_in = 0;  // the draw that last used it; that made it
    uint64_t hits = 0;                 // rows read in the draw that last used it
    std::list<Group*>::iterator lru;
  };
  // Where a draw was first seen, so that it is kept from another draw on;
  // `not_before`: a draw whose rows all missed is left alone until then.
  struct Seen {
    uint32_t tag = 0;
    uint64_t draw = 0, not_before = 0;
  };

  static constexpr size_t kSeenSlots = 4096, kMaxRows = 8192;
  static constexpr uint64_t kBackOff = 2048;  // draws: a few frames of a busy scene

  Group* Find(const Words& w, size_t bytes) {
    const size_t h = WordsHash{}(w);
    auto it = map_.find(w);
    if (it != map_.end()) {
      if (it->second.row_bytes == bytes) {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return &it->second;
      }
      Erase(it);  // same key, another length: cannot happen, but stay sound
    }
    if (seen_.empty()) seen_.resize(kSeenSlots);
    Seen& s = seen_[h % kSeenSlots];
    const uint32_t tag = uint32_t(uint64_t(h) >> 32) | 1u;
    if (s.tag != tag) {
      s = Seen{tag, draw_, 0};
      return nullptr;
    }
    if (s.draw == draw_ || draw_ < s.not_before) return nullptr;
    Group& g = map_[w];
    g.key = w;
    g.row_bytes = bytes;
    g.draw = draw_;
    g.filled_in = draw_;
    lru_.push_front(&g);
    g.lru = lru_.begin();
    return &g;
  }

  // The first row of a group in this draw: a group whose rows all missed in
  // the last draw after the one that filled it moves; it goes (false).
  bool Enter(Group& g) {
    if (g.hits == 0 && g.draw != g.filled_in && !g.rows.empty()) {
      const size_t h = WordsHash{}(g.key);
      if (!seen_.empty()) {
        Seen& s = seen_[h % kSeenSlots];
        s = Seen{uint32_t(uint64_t(h) >> 32) | 1u, draw_, draw_ + kBackOff};
      }
      Erase(map_.find(g.key));
      return false;
    }
    g.draw = draw_;
    g.hits = 0;
    g.cursor = 0;
    return true;
  }

  void EvictFor(size_t bytes, size_t limit, const Group* keep) {
    while (stats_.bytes + bytes > limit && !lru_.empty()) {
      Group* victim = lru_.back();
      if (victim == keep) {
        if (lru_.size() == 1) return;
        lru_.splice(lru_.begin(), lru_, victim->lru);
        continue;
      }
      Erase(map_.find(victim->key));
      ++stats_.evicted;
    }
  }

  void Erase(std::unordered_map<Words, Group, WordsHash>::iterator it) {
    stats_.bytes -= it->second.data.size();
    lru_.erase(it->second.lru);
    for (Group*& r : recent_)
      if (r == &it->second) r = nullptr;
    map_.erase(it);
  }

  std::unordered_map<Words, Group, WordsHash> map_;
  std::list<Group*> lru_;  // most recent first
  std::vector<Seen> seen_;  // made on first use: threads that draw nothing keep nothing
  SpanCacheStats stats_;
  std::array<Group*, 4> recent_{};  // groups of the latest rows
  size_t next_recent_ = 0;
  Words missed_{};  // a draw not kept: its other rows skip the look-up
  uint64_t missed_draw_ = 0;
  uint64_t draw_ = 1;
};

thread_local Cache cache;

[[maybe_unused]] const bool reset_registered = RegisterStaticReset(&ResetSpanCache);

}  // namespace

uint8_t* SpanCacheLookup(const SpanKey& key, size_t bytes, bool* hit, bool* not_kept) {
  bool unused = false;
  return cache.Lookup(key, bytes, hit, not_kept ? not_kept : &unused);
}

void SpanCacheBeginDraw() {
  cache.BeginDraw();
}

void SetSpanCacheBudget(size_t bytes) {
  budget.store(bytes, std::memory_order_relaxed);
  cache.Clear();
}

SpanCacheStats GetSpanCacheStats() {
  return cache.Stats();
}

void ResetSpanCache() {
  budget.store(kSpanCacheDefaultBudget, std::memory_order_relaxed);
  cache.Clear();
}

}  // namespace engine::raster
