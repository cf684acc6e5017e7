#pragma once
// A string-to-string map that iterates in slot order: new keys go to the end,
// except that a key added after a removal takes the most recently freed slot.
// Lookups are hashed through a flat open-addressing index of slots, so a key
// is stored once. Text set through Set is held by its pair; text added with
// Load is copied into a few large blocks shared by the loaded pairs, so that
// loading a file allocates per file and not per string. A later Set of a
// loaded pair gives that pair text of its own. Not thread-safe.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace WimoWORKS {

class OrderedStringMap {
 public:
  OrderedStringMap() = default;
  OrderedStringMap(OrderedStringMap&& other) noexcept { *this = std::move(other); }
  OrderedStringMap& operator=(OrderedStringMap&& other) noexcept;
  OrderedStringMap(const OrderedStringMap& other);
  OrderedStringMap& operator=(const OrderedStringMap& other);

  // The value of `key`; valid until the pair is next set or erased.
  std::optional<std::string_view> Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key).has_value(); }
  size_t count(std::string_view key) const { return Contains(key) ? 1 : 0; }
  void Set(std::string_view key, std::string_view value);
  // Set, with the text copied into the map's blocks rather than held by the
  // pair: for the pairs of a file being loaded. Room for them is best made
  // first with ReserveText.
  void Load(std::string_view key, std::string_view value);
  bool Erase(std::string_view key);
  void Clear();
  // Room for `n` keys without growing.
  void Reserve(size_t n);
  // Room for `bytes` of loaded text in one block.
  void ReserveText(size_t bytes);
  // std::map spellings, for code written against a plain map; [] reads
  // (empty for a missing key).
  void clear() { Clear(); }
  std::string_view operator[](std::string_view key) const { return Find(key).value_or(""); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Calls f(key, value) with two string_views for every pair in iteration order.
  template <typename F>
  void ForEach(F&& f) const {
    for (const Entry& e : entries_)
      if (e.used) f(e.key.view(), e.value.view());
  }
  std::vector<std::pair<std::string, std::string>> Items() const;

 private:
  // Text of a pair: either its own heap copy (`capacity` > 0) or a view into
  // a block (or of a literal, when empty).
  class Text {
   public:
    Text() = default;
    Text(Text&& o) noexcept : data_(o.data_), size_(o.size_), capacity_(o.capacity_) {
      o.data_ = "";
      o.size_ = o.capacity_ = 0;
    }
    Text& operator=(Text&& o) noexcept {
      if (this != &o) {
        Release();
        data_ = o.data_, size_ = o.size_, capacity_ = o.capacity_;
        o.data_ = "";
        o.size_ = o.capacity_ = 0;
      }
      return *this;
    }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { Release(); }

    std::string_view view() const { return {data_, size_}; }
    // A copy of its own, reusing its buffer when it is large enough.
    void Assign(std::string_view s);
    // A view into a block that outlives it.
    void Borrow(const char* data, size_t size) {
      Release();
      data_ = data;
      size_ = size;
    }
    void Release() {
      if (capacity_ > 0) delete[] const_cast<char*>(data_);
      data_ = "";
      size_ = capacity_ = 0;
    }

   private:
    const char* data_ = "";
    size_t size_ = 0;
    size_t capacity_ = 0;
  };

  struct Entry {
    Text key;
    Text value;
    size_t hash = 0;
    bool used = false;
  };
  static constexpr uint32_t kEmpty = 0;  // index cells hold slot + 1

  // The index cell of `key`, or the empty cell where it would go.
  size_t Probe(std::string_view key, size_t hash) const;
  void Rehash(size_t cells);
  // The pair of `key`, added when missing (its value then empty); `added`
  // tells which.
  Entry& Slot(std::string_view key, bool* added);
  // `s` copied into a block.
  const char* Keep(std::string_view s);

  std::vector<Entry> entries_;
  std::vector<size_t> free_;
  std::vector<uint32_t> index_;  // a power of two in size, at most half full
  size_t size_ = 0;
  // Blocks of loaded text, kept until Clear; never moved once made.
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* block_at_ = nullptr;  // free room of the newest block
  size_t block_left_ = 0;
};

}  // namespace WimoWORKS
