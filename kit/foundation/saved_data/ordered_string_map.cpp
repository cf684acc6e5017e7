/*
 * Stores pairs in numbered slots and finds them through index_, whose cells hold slot + 1. Set and
 * Load both go through Slot, which grows the index, probes for the key and picks a slot; they
 * differ in who owns the text, the pair or a shared block. Erase frees the slot without shifting
 * entries_, as that would change the numbers the index holds. Find and Erase check for an empty
 * map first because Probe needs a non-empty index.
 */
#include "kit/foundation/saved_data/ordered_string_map.h"

#include <algorithm>
#include <cstring>

namespace WimoWORKS {

namespace {

// Eight bytes a step, every step mixed down into the low bits the index uses.
// The last bytes are read in whole words (overlapping ones), never byte by byte.
size_t HashOf(std::string_view key) {
  const char* p = key.data();
  size_t n = key.size();
  // Seeding with the length tells "a" from "aa", which give the same tail below.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  auto mix = [&h](uint64_t w) {
    h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  };
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    mix(w);
  }
  uint64_t tail = 0;
  if (n > 0 && key.size() >= 8) {
    // For an 11-byte key n is 3 here: bytes 3 to 10 are read, and on a little-endian machine the
    // shift by 40 drops the five already mixed. With n at 0 the shift would be 64, which is
    // undefined, hence the check.
    std::memcpy(&tail, p + n - 8, 8);
    tail >>= 8 * (8 - n);  // the last n bytes
  } else if (n >= 4) {
    uint32_t first, last;
    // A 5-byte key reads bytes 0 to 3 and 1 to 4, staying inside the text.
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    tail = first | static_cast<uint64_t>(last) << 32;
  } else if (n > 0) {
    tail = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
           static_cast<unsigned char>(p[n - 1]) << 16;
  }
  mix(tail);
  h *= 0x94D049BB133111EBull;
  return static_cast<size_t>(h ^ (h >> 29));
}

// Blocks of loaded text that were not sized by ReserveText.
constexpr size_t kBlockBytes = 16 * 1024;

}  // namespace

void OrderedStringMap::Text::Assign(std::string_view s) {
  if (s.empty()) {
    Release();
    return;
  }
  // Borrowed text has capacity 0, so it gets a buffer of its own here and the shared block is left
  // unwritten.
  if (capacity_ < s.size()) {
    char* fresh = new char[s.size()];
    // Copied before Release, since s may view the buffer being freed.
    std::memcpy(fresh, s.data(), s.size());
    Release();
    data_ = fresh;
    capacity_ = s.size();
  } else {
    // `s` may be a part of this text itself.
    std::memmove(const_cast<char*>(data_), s.data(), s.size());
  }
  size_ = s.size();
}

OrderedStringMap& OrderedStringMap::operator=(OrderedStringMap&& other) noexcept {
  if (this == &other) return *this;
  entries_ = std::move(other.entries_);
  free_ = std::move(other.free_);
  index_ = std::move(other.index_);
  size_ = other.size_;
  blocks_ = std::move(other.blocks_);
  block_at_ = other.block_at_;
  block_left_ = other.block_left_;
  other.Clear();  // left empty, and with no room in blocks it no longer owns
  return *this;
}

OrderedStringMap::OrderedStringMap(const OrderedStringMap& other) {
  *this = other;
}

OrderedStringMap& OrderedStringMap::operator=(const OrderedStringMap& other) {
  if (this == &other) return *this;
  Clear();
  // Slot for slot, so that later additions reuse the same freed slots.
  entries_.resize(other.entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& from = other.entries_[i];
    Entry& to = entries_[i];
    // Copied text is owned by the new pair, so the copy needs none of the other map's blocks.
    to.key.Assign(from.key.view());
    to.value.Assign(from.value.view());
    to.hash = from.hash;
    to.used = from.used;
  }
  free_ = other.free_;
  index_ = other.index_;
  size_ = other.size_;
  return *this;
}

size_t OrderedStringMap::Probe(std::string_view key, size_t hash) const {
  // Needs a power-of-two index with a free cell; as the index is at most half full, the walk ends
  // at the key or an empty cell.
  const size_t mask = index_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    uint32_t cell = index_[i];
    if (cell == kEmpty) return i;
    const Entry& e = entries_[cell - 1];
    if (e.hash == hash && e.key.view() == key) return i;
  }
}

void OrderedStringMap::Rehash(size_t cells) {
  index_.assign(cells, kEmpty);
  const size_t mask = cells - 1;
  for (size_t slot = 0; slot < entries_.size(); ++slot) {
    if (!entries_[slot].used) continue;
    size_t i = entries_[slot].hash & mask;
    while (index_[i] != kEmpty) i = (i + 1) & mask;
    index_[i] = static_cast<uint32_t>(slot + 1);
  }
}

void OrderedStringMap::Reserve(size_t n) {
  entries_.reserve(n);
  // For n = 100 this doubles from 16 to 256, the first size with at least 200 cells.
  size_t cells = 16;
  while (cells < 2 * n) cells *= 2;
  if (cells > index_.size()) Rehash(cells);
}

void OrderedStringMap::ReserveText(size_t bytes) {
  if (bytes <= block_left_) return;
  // Room left in the previous block is given up, but the block stays, as pairs may still view it.
  blocks_.emplace_back(new char[bytes]);
  block_at_ = blocks_.back().get();
  block_left_ = bytes;
}

const char* OrderedStringMap::Keep(std::string_view s) {
  if (s.empty()) return "";
  if (s.size() > block_left_) ReserveText(std::max(s.size(), kBlockBytes));
  char* at = block_at_;
  std::memcpy(at, s.data(), s.size());
  block_at_ += s.size();
  block_left_ -= s.size();
  return at;
}

std::optional<std::string_view> OrderedStringMap::Find(std::string_view key) const {
  if (size_ == 0) return std::nullopt;
  uint32_t cell = index_[Probe(key, HashOf(key))];
  if (cell == kEmpty) return std::nullopt;
  return entries_[cell - 1].value.view();
}

OrderedStringMap::Entry& OrderedStringMap::Slot(std::string_view key, bool* added) {
  const size_t hash = HashOf(key);
  // Checked before probing, because a rehash would make the found cell stale. With 16 cells the
  // ninth key needs 18, so the index grows to 32.
  if (index_.empty() || 2 * (size_ + 1) > index_.size())
    Rehash(index_.empty() ? 16 : 2 * index_.size());
  size_t at = Probe(key, hash);
  if (index_[at] != kEmpty) {
    *added = false;
    return entries_[index_[at] - 1];
  }
  size_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = entries_.size();
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  e.hash = hash;
  e.used = true;
  index_[at] = static_cast<uint32_t>(slot + 1);
  ++size_;
  *added = true;
  return e;
}

void OrderedStringMap::Set(std::string_view key, std::string_view value) {
  bool added;
  Entry& e = Slot(key, &added);
  if (added) e.key.Assign(key);
  e.value.Assign(value);
}

void OrderedStringMap::Load(std::string_view key, std::string_view value) {
  bool added;
  Entry& e = Slot(key, &added);
  // A key loaded twice keeps its first key text and takes the later value; the earlier loaded
  // value's bytes stay in the block until Clear.
  if (added) e.key.Borrow(Keep(key), key.size());
  e.value.Borrow(Keep(value), value.size());
}

bool OrderedStringMap::Erase(std::string_view key) {
  if (size_ == 0) return false;
  size_t hole = Probe(key, HashOf(key));
  if (index_[hole] == kEmpty) return false;
  const size_t slot = index_[hole] - 1;
  Entry& e = entries_[slot];
  e.used = false;
  e.key.Release();
  e.value.Release();
  free_.push_back(slot);
  --size_;
  // Moves later cells of the probe run back so that no lookup stops early at the hole.
  const size_t mask = index_.size() - 1;
  for (size_t j = (hole + 1) & mask; index_[j] != kEmpty; j = (j + 1) & mask) {
    size_t home = entries_[index_[j] - 1].hash & mask;
    // A cell stays when its home lies after the hole, up to j, counting round the end. With 16
    // cells, hole 14 and j 1, home 15 stays and home 14 moves back.
    bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (stays) continue;
    index_[hole] = index_[j];
    hole = j;
  }
  index_[hole] = kEmpty;
  return true;
}

void OrderedStringMap::Clear() {
  entries_.clear();
  free_.clear();
  index_.clear();
  size_ = 0;
  blocks_.clear();
  block_at_ = nullptr;
  block_left_ = 0;
}

std::vector<std::pair<std::string, std::string>> OrderedStringMap::Items() const {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(size());
  ForEach([&](std::string_view k, std::string_view v) { out.emplace_back(k, v); });
  return out;
}

}  // namespace WimoWORKS
