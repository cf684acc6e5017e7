/*
 * Keeps a map from class name to presence check, which Has consults.
 */
#include "kit/foundation/class_lookup.h"

namespace WimoWORKS {

void ClassLookup::Register(const std::string& full_name, Presence present) {
  entries_[full_name] = std::move(present);
}

void ClassLookup::Unregister(const std::string& full_name) {
  entries_.erase(full_name);
}

bool ClassLookup::Has(const std::string& full_name) {
  auto it = entries_.find(full_name);
  if (it == entries_.end()) return false;
  // An empty check means present; otherwise it runs anew on each query.
  return !it->second || it->second();
}

}  // namespace WimoWORKS
