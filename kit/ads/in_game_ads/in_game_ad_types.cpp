/*
 * Enters the in-game ad types in the engine's registry in one call: the two enums, then the
 * configuration asset, then the components. The asset and the components come with field tables,
 * the components' own built by their Fields functions.
 */
#include "kit/ads/in_game_ads/in_game_ad_types.h"

#include "engine/scene/component_registry.h"
#include "kit/ads/in_game_ads/force_in_game_ad_unit_size.h"
#include "kit/ads/in_game_ads/in_game_ad_unit.h"
#include "kit/ads/in_game_ads/in_game_ad_unit_click_handler.h"
#include "kit/ads/in_game_ads/in_game_ad_unit_config.h"
#include "kit/ads/in_game_ads/panel_ad_controller.h"
#include "kit/ads/in_game_ads/placeholder_references.h"

namespace WimoWORKS {

void RegisterInGameAdTypes(engine::ComponentRegistry& registry) {
  using InGameAds::InGameAdUnitConfig;
  using InGameAds::RenderType;
  // RenderType is the type of the asset's renderType field and State that of the unit's
  // internalState, both named in field tables registered below.
  registry.RegisterEnum<RenderType>({{"Video", RenderType::Video}, {"Banner", RenderType::Banner}});
  registry.RegisterEnum<InGameAdUnit::State>({{"Disabled", InGameAdUnit::State::Disabled},
                                              {"Enabled", InGameAdUnit::State::Enabled},
                                              {"ShowingAd", InGameAdUnit::State::ShowingAd}});
  // The configuration class has no Fields function, so its table is written out here and has to
  // follow changes to its fields.
  registry.RegisterAsset<InGameAdUnitConfig>(
      InGameAdUnitConfig::ASSET_NAME,
      engine::FieldTable<InGameAdUnitConfig>()
          .Field("renderType", &InGameAdUnitConfig::renderType)
          .Field("aspectRatio", &InGameAdUnitConfig::aspectRatio));
  // The component names repeat what each class returns from TypeName; a rename has to change both.
  registry.Register<PanelAdController>("PanelAdController", PanelAdController::Fields());
  registry.Register<InGameAdUnit>("InGameAdUnit", InGameAdUnit::Fields());
  registry.Register<InGameAdUnitClickHandler>("InGameAdUnitClickHandler",
                                              InGameAdUnitClickHandler::Fields());
  registry.Register<ForceInGameAdUnitSize>("ForceInGameAdUnitSize", ForceInGameAdUnitSize::Fields());
  registry.Register<PlaceholderReferences>("PlaceholderReferences", PlaceholderReferences::Fields());
}

}  // namespace WimoWORKS
