#include "kit/foundation/saved_data/ordered_string_map.h"

namespace WimoWORKS {

const std::string* OrderedStringMap::Find(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].value;
}

void OrderedStringMap::Set(const std::string& key, std::string value) {
  auto it = index_.find(key);
  if (it != index_.end()) {
    entries_[it->second].value = std::move(value);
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
  e.key = key;
  e.value = std::move(value);
  e.used = true;
  index_.emplace(key, slot);
}

bool OrderedStringMap::Erase(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return false;
  Entry& e = entries_[it->second];
  e.used = false;
  e.key.clear();
  e.value.clear();
  free_.push_back(it->second);
  index_.erase(it);
  return true;
}

std::string& OrderedStringMap::operator[](const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end()) {
    Set(key, "");
    it = index_.find(key);
  }
  return entries_[it->second].value;
}

void OrderedStringMap::Clear() {
  entries_.clear();
  free_.clear();
  index_.clear();
}

std::vector<std::pair<std::string, std::string>> OrderedStringMap::Items() const {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(size());
  ForEach([&](const std::string& k, const std::string& v) { out.emplace_back(k, v); });
  return out;
}

}  // namespace WimoWORKS
