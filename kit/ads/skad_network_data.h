#pragma once
// The attribution document of ad networks: no operation reads or writes it.

#include "kit/ads/skadnetworks.h"

struct SkadNetworkData {
  Skadnetworks skadnetworks;
};
