#pragma once
// The groups of four texels along each texture row (columns 4 g to 4 g + 3)
// that are wholly opaque (alpha 255) and those that are neither that nor
// wholly transparent. Rows read one texel a pixel under a straight-alpha
// over blend only the second list, store the first under an opaque tint and
// skip the rest: the bits of the blend, since alpha 0 leaves the destination
// as it is and alpha 255 replaces it. Groups are disjoint, so each list can
// be walked without a test per group. Each list is also kept as runs of
// side-by-side groups, which vector code walks eight texels at a time.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine::raster {

struct TexelGroups {
  static constexpr int kSize = 4;
  static constexpr int kMaxWidth = kSize * 65536;  // group numbers are 16 bits

  // Groups first to last (inclusive), side by side.
  struct Run {
    uint16_t first, last;
  };

  // Groups of w x h texels (w <= kMaxWidth), row 0 first. Columns past the
  // last whole group belong to none.
  static TexelGroups Build(const Color32* texels, int w, int h);

  // Row y's mixed groups, then its opaque ones, each list in order.
  const uint16_t* mixedBegin(int y) const { return groups.data() + bounds[2 * size_t(y)]; }
  const uint16_t* mixedEnd(int y) const { return groups.data() + bounds[2 * size_t(y) + 1]; }
  const uint16_t* solidBegin(int y) const { return mixedEnd(y); }
  const uint16_t* solidEnd(int y) const { return groups.data() + bounds[2 * size_t(y) + 2]; }

  // Row y's runs of mixed groups, of opaque ones, and of both together
  // (every group with a texel of some alpha), each list in order.
  const Run* mixedRunsBegin(int y) const { return runs.data() + run_bounds[3 * size_t(y)]; }
  const Run* mixedRunsEnd(int y) const { return runs.data() + run_bounds[3 * size_t(y) + 1]; }
  const Run* solidRunsBegin(int y) const { return mixedRunsEnd(y); }
  const Run* solidRunsEnd(int y) const { return runs.data() + run_bounds[3 * size_t(y) + 2]; }
  const Run* visibleRunsBegin(int y) const { return solidRunsEnd(y); }
  const Run* visibleRunsEnd(int y) const { return runs.data() + run_bounds[3 * size_t(y) + 3]; }

  // Whether enough groups are transparent or opaque for the lists to pay
  // (a texture of mixed texels nearly everywhere blends faster row by row).
  bool useful = false;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> bounds;  // 2 h + 1 offsets into groups
  std::vector<uint16_t> groups;
  std::vector<uint32_t> run_bounds;  // 3 h + 1 offsets into runs
  std::vector<Run> runs;
  std::vector<uint8_t> tail_visible;  // per row: a texel past the last whole group has alpha
};

}  // namespace engine::raster
