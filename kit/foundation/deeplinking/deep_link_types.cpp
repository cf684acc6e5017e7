/*
 * Describes the deep-link types to the component registry by pairing text names with member
 * pointers. The types nest: the manager refers to a configuration asset, which holds platform
 * records, which hold link records. Registration runs from the innermost record outwards to the
 * manager.
 */
#include "kit/foundation/deeplinking/deep_link_types.h"

#include "kit/foundation/deeplinking/deep_linking_manager.h"

namespace WimoWORKS {

// The quoted names are what scene and asset files use, so changing one breaks files already
// written with it, while renaming a C++ member only needs its pointer updated here. A new member
// stays out of the registry until it gets its own Field entry.
void RegisterDeepLinkTypes(engine::ComponentRegistry& registry) {
  using engine::FieldTable;
  registry.RegisterRecord<DeepLinkData>("DeepLinkData",
                                        FieldTable<DeepLinkData>()
                                            .Field("enabled", &DeepLinkData::enabled)
                                            .Field("scheme", &DeepLinkData::scheme)
                                            .Field("authority", &DeepLinkData::authority)
                                            .Field("route", &DeepLinkData::route));
  using Platform = DeepLinkConfigObject::PlatformDeepLinkData;
  registry.RegisterRecord<Platform>("PlatformDeepLinkData",
                                    FieldTable<Platform>()
                                        .Field("enabled", &Platform::enabled)
                                        .Field("platform", &Platform::platform)
                                        .Field("deep_links", &Platform::deep_links));
  registry.RegisterAsset<DeepLinkConfigObject>(
      "DeepLinkConfigObject",
      FieldTable<DeepLinkConfigObject>()
          .Field("scheme", &DeepLinkConfigObject::scheme)
          .Field("authority", &DeepLinkConfigObject::authority)
          .Field("platform_deep_link_data", &DeepLinkConfigObject::platform_deep_link_data));
  registry.Register<DeepLinkingManager>(
      "DeepLinkingManager", FieldTable<DeepLinkingManager>()
                                .Field("deep_link_config", &DeepLinkingManager::deep_link_config)
                                .Field("controllers", &DeepLinkingManager::controllers));
}

}  // namespace WimoWORKS
