#pragma once
// The deep-link configuration asset: the links enabled per platform.

#include <string>
#include <vector>

#include "engine/scene/asset.h"
#include "kit/foundation/deeplinking/deep_link_data.h"

namespace WimoWORKS {

class DeepLinkConfigObject : public engine::Asset {
 public:
  struct PlatformDeepLinkData {
    bool enabled = false;
    std::string platform;  // compared exactly with "android"
    std::vector<DeepLinkData> deep_links;
  };

  std::string scheme = "vexadl";     // not read at run time
  std::string authority = "mylink";  // not read at run time
  std::vector<PlatformDeepLinkData> platform_deep_link_data;
};

}  // namespace WimoWORKS
