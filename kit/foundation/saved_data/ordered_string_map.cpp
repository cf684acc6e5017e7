#include "kit/foundation/saved_data/ordered_string_map.h"

#include <cstring>

namespace WimoWORKS {

namespace {

// Eight bytes a step, every step mixed down into the low bits the index uses.
size_t HashOf(std::string_view key) {
  const char* p = key.data();
  size_t n = key.size();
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
  std::memcpy(&tail, p, n);
  mix(tail);
  h *= 0x94D049BB133111EBull;
  return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace

size_t OrderedStringMap::Probe(std::string_view key, size_t hash) const {
  const size_t mask = index_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    uint32_t cell = index_[i];
    if (cell == kEmpty) return i;
    const Entry& e = entries_[cell - 1];
    if (e.hash == hash && e.key == key) return i;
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
  size_t cells = 16;
  while (cells < 2 * n) cells *= 2;
  if (cells > index_.size()) Rehash(cells);
}

const std::string* OrderedStringMap::Find(std::string_view key) const {
  if (size_ == 0) return nullptr;
  uint32_t cell = index_[Probe(key, HashOf(key))];
  return cell == kEmpty ? nullptr : &entries_[cell - 1].value;
}

void OrderedStringMap::Set(std::string key, std::string value) {
  const size_t hash = HashOf(key);
  if (index_.empty() || 2 * (size_ + 1) > index_.size())
    Rehash(index_.empty() ? 16 : 2 * index_.size());
  size_t at = Probe(key, hash);
  if (index_[at] != kEmpty) {
    entries_[index_[at] - 1].value = std::move(value);
    return;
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
  e.key = std::move(key);
  e.value = std::move(value);
  e.hash = hash;
  e.used = true;
  index_[at] = static_cast<uint32_t>(slot + 1);
  ++size_;
}

bool OrderedStringMap::Erase(std::string_view key) {
  if (size_ == 0) return false;
  size_t hole = Probe(key, HashOf(key));
  if (index_[hole] == kEmpty) return false;
  const size_t slot = index_[hole] - 1;
  Entry& e = entries_[slot];
  e.used = false;
  e.key.clear();
  e.value.clear();
  free_.push_back(slot);
  --size_;
  // Moves later cells of the probe run back so that no lookup stops early at the hole.
  const size_t mask = index_.size() - 1;
  for (size_t j = (hole + 1) & mask; index_[j] != kEmpty; j = (j + 1) & mask) {
    size_t home = entries_[index_[j] - 1].hash & mask;
    bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (stays) continue;
    index_[hole] = index_[j];
    hole = j;
  }
  index_[hole] = kEmpty;
  return true;
}

std::string& OrderedStringMap::operator[](const std::string& key) {
  if (const std::string* v = Find(key)) return const_cast<std::string&>(*v);
  Set(key, "");
  return const_cast<std::string&>(*Find(key));
}

void OrderedStringMap::Clear() {
  entries_.clear();
  free_.clear();
  index_.clear();
  size_ = 0;
}

std::vector<std::pair<std::string, std::string>> OrderedStringMap::Items() const {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(size());
  ForEach([&](const std::string& k, const std::string& v) { out.emplace_back(k, v); });
  return out;
}

}  // namespace WimoWORKS
