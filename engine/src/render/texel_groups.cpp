/*
 * Sorts each row's groups of four texels by alpha and joins neighbouring groups into runs. Build
 * does this in two passes: the first fills groups and bounds, and the second reads them back
 * through the row accessors, whose pointers need groups to have stopped growing.
 */
#include "texel_groups.h"

#include <algorithm>

namespace engine::raster {
namespace {

// Appends the runs of the ascending groups [g, end).
void AddRuns(const uint16_t* g, const uint16_t* end, std::vector<TexelGroups::Run>& out) {
  while (g < end) {
    TexelGroups::Run r{*g, *g};
    // Groups 2, 3, 4, 7 give the runs 2 to 4 and 7 to 7.
    for (++g; g < end && *g == r.last + 1; ++g) r.last = *g;
    out.push_back(r);
  }
}

}  // namespace

TexelGroups TexelGroups::Build(const Color32* texels, int w, int h) {
  TexelGroups t;
  t.width = w;
  t.height = h;
  t.bounds.reserve(2 * size_t(h) + 1);
  t.tail_visible.reserve(size_t(h));
  t.bounds.push_back(0);
  std::vector<uint16_t> solid, visible;
  size_t mixed = 0;
  for (int y = 0; y < h; ++y) {
    const Color32* row = texels + size_t(y) * size_t(w);
    // Opaque groups wait here until the row ends, because the row's mixed ones must come first in
    // groups.
    solid.clear();
    for (int g = 0; (g + 1) * kSize <= w; ++g) {
      bool all_clear = true, all_solid = true;
      for (int k = 0; k < kSize; ++k) {
        const uint8_t a = row[g * kSize + k].a;
        all_clear = all_clear && a == 0;
        all_solid = all_solid && a == 255;
      }
      if (all_solid)
        solid.push_back(uint16_t(g));
      else if (!all_clear)
        t.groups.push_back(uint16_t(g));
    }
    t.bounds.push_back(uint32_t(t.groups.size()));
    // The last bound is now the end of this row's mixed groups, and the one before it is the row's
    // start.
    mixed += t.groups.size() - t.bounds[t.bounds.size() - 2];
    t.groups.insert(t.groups.end(), solid.begin(), solid.end());
    t.bounds.push_back(uint32_t(t.groups.size()));
    bool tail = false;
    for (int x = w / kSize * kSize; x < w; ++x) tail = tail || row[x].a != 0;
    t.tail_visible.push_back(tail ? 1 : 0);
  }
  t.run_bounds.reserve(3 * size_t(h) + 1);
  t.run_bounds.push_back(0);
  for (int y = 0; y < h; ++y) {
    AddRuns(t.mixedBegin(y), t.mixedEnd(y), t.runs);
    t.run_bounds.push_back(uint32_t(t.runs.size()));
    AddRuns(t.solidBegin(y), t.solidEnd(y), t.runs);
    t.run_bounds.push_back(uint32_t(t.runs.size()));
    visible.resize(size_t(t.solidEnd(y) - t.mixedBegin(y)));
    // Both lists ascend and share no group, so the merged one ascends too, as AddRuns needs.
    std::merge(t.mixedBegin(y), t.mixedEnd(y), t.solidBegin(y), t.solidEnd(y), visible.begin());
    AddRuns(visible.data(), visible.data() + visible.size(), t.runs);
    t.run_bounds.push_back(uint32_t(t.runs.size()));
  }
  // True while at most three quarters of the groups are mixed: of 16 groups, 12 pass and 13 do
  // not.
  t.useful = 4 * mixed <= 3 * (size_t(w / kSize) * size_t(h));
  return t;
}

}  // namespace engine::raster
