/*
 * Checks that the lookups between layer names and numbers agree with each other, and how named
 * layers are combined into one bit mask.
 */
#include "engine/core/layer_mask.h"

#include <gtest/gtest.h>

namespace {

using engine::LayerMask;

TEST(LayerMaskTest, NamesAndLayersRoundTripAndMasksCombineNamedLayers) {
  for (int layer = 0; layer < 32; ++layer) {
    const std::string name = LayerMask::LayerToName(layer);
    if (!name.empty()) {
      EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
    }
  }
  EXPECT_EQ(LayerMask::NameToLayer("Draw"), 9);
  EXPECT_EQ(LayerMask::NameToLayer("Erase"), 10);
  EXPECT_EQ(LayerMask::LayerToName(10), "Erase");
  EXPECT_EQ(LayerMask::NameToLayer("draw"), -1);
  EXPECT_EQ(LayerMask::LayerToName(8), "");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // Layers 9 and 10 give 0x200 | 0x400 = 0x600. An unknown name adds no bit.
  EXPECT_EQ(LayerMask::GetMask({"Draw", "Erase"}), 0x600);
  EXPECT_EQ(LayerMask::GetMask({"Draw", "Nope"}), 0x200);
  EXPECT_EQ(LayerMask::GetMask({}), 0);
}

}  // namespace
