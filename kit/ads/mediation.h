#pragma once
// The ad networks of one mediation, for attribution.

#include <vector>

#include "kit/ads/ad_network.h"

struct Mediation {
  std::vector<AdNetwork> ad_networks;
};
