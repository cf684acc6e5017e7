#pragma once
// Ties a placeholder's transform to its in-game unit for an adapter that
// sizes its rendering to the unit; it has no behaviour of its own.

#include "engine/core/object.h"
#include "engine/scene/field_table.h"
#include "kit/ads/in_game_ads/in_game_ad_unit.h"

namespace WimoWORKS {

class ForceInGameAdUnitSize : public engine::Component {
 public:
  engine::Ref<engine::Transform> placeholderTransform;
  engine::Ref<InGameAdUnit> adUnit;

  const char* TypeName() const override { return "ForceInGameAdUnitSize"; }
  static engine::FieldTable<ForceInGameAdUnitSize> Fields() {
    return engine::FieldTable<ForceInGameAdUnitSize>()
        .Field("placeholderTransform", &ForceInGameAdUnitSize::placeholderTransform)
        .Field("adUnit", &ForceInGameAdUnitSize::adUnit);
  }
};

}  // namespace WimoWORKS
