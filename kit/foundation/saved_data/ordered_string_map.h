#pragma once
// A string-to-string map that iterates in slot order: new keys go to the end,
// except that a key added after a removal takes the most recently freed slot.
// Lookups are hashed. Not thread-safe.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace WimoWORKS {

class OrderedStringMap {
 public:
  const std::string* Find(const std::string& key) const;
  bool Contains(const std::string& key) const { return index_.count(key) > 0; }
  size_t count(const std::string& key) const { return index_.count(key); }
  void Set(const std::string& key, std::string value);
  bool Erase(const std::string& key);
  void Clear();
  // std::map spellings, for code written against a plain map.
  void clear() { Clear(); }
  std::string& operator[](const std::string& key);
  size_t size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }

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
    bool used = false;
  };
  std::vector<Entry> entries_;
  std::vector<size_t> free_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace WimoWORKS
