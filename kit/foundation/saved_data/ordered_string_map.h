#pragma once
// A string-to-string map that iterates in slot order: new keys go to the end,
// except that a key added after a removal takes the most recently freed slot.
// Lookups are hashed through a flat open-addressing index of slots, so a key
// is stored once and adding one allocates nothing beyond its strings.
// Not thread-safe.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace WimoWORKS {

class OrderedStringMap {
 public:
  const std::string* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  size_t count(std::string_view key) const { return Contains(key) ? 1 : 0; }
  void Set(std::string key, std::string value);
  bool Erase(std::string_view key);
  void Clear();
  // Room for `n` keys without growing.
  void Reserve(size_t n);
  // std::map spellings, for code written against a plain map.
  void clear() { Clear(); }
  std::string& operator[](const std::string& key);
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Calls f(key, value) for every pair in iteration order.
  template <typename F>
  void ForEach(F&& f) const {
    for (const Entry& e : entries_)
      if (e.used) f(e.key, e.value);
  }
  std::vector<std::pair<std::string, std::string>> Items() const;

 private:
  struct Entry {
    std::string key;
    std::string value;
    size_t hash = 0;
    bool used = false;
  };
  static constexpr uint32_t kEmpty = 0;  // index cells hold slot + 1

  // The index cell of `key`, or the empty cell where it would go.
  size_t Probe(std::string_view key, size_t hash) const;
  void Rehash(size_t cells);

  std::vector<Entry> entries_;
  std::vector<size_t> free_;
  std::vector<uint32_t> index_;  // a power of two in size, at most half full
  size_t size_ = 0;
};

}  // namespace WimoWORKS
