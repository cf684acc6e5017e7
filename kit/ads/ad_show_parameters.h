#pragma once
// Optional parameters of a show. Naming a live in-game unit sends the show
// down the in-game path.

#include "engine/core/object.h"
#include "kit/ads/in_game_ads/in_game_ad_unit.h"

namespace WimoWORKS {

struct AdShowParameters {
  // Reads as absent once the unit is destroyed.
  engine::Ref<InGameAdUnit> in_game_ad_unit;
};

}  // namespace WimoWORKS
