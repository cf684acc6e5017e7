/*
 * Keeps one process-wide, ordered list of names in which a name's position is its ID. Names are
 * only appended until Reset, so an ID keeps its meaning while the list grows, and 0 is the
 * fallback for a name or ID that is not in it.
 */
#include "engine/render/sorting_layer.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
}  // namespace

// Adding a known name returns the ID it already has: on a fresh list "UI" gives 1, and so does a
// second "UI".
int SortingLayer::Add(const std::string& name) {
  auto& l = Layers();
  auto it = std::find(l.begin(), l.end(), name);
  if (it != l.end()) return static_cast<int>(it - l.begin());
  l.push_back(name);
  return static_cast<int>(l.size()) - 1;
}

int SortingLayer::NameToID(const std::string& name) {
  auto& l = Layers();
  auto it = std::find(l.begin(), l.end(), name);
  return it == l.end() ? 0 : static_cast<int>(it - l.begin());
}

std::string SortingLayer::IDToName(int id) {
  auto& l = Layers();
  return id >= 0 && id < static_cast<int>(l.size()) ? l[id] : std::string();
}

int SortingLayer::GetLayerValueFromID(int id) {
  return id >= 0 && id < static_cast<int>(Layers().size()) ? id : 0;
}

std::vector<std::string> SortingLayer::names() {
  return Layers();
}

void SortingLayer::Reset() {
  Layers() = {"Default"};
}

}  // namespace engine
