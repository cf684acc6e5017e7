#pragma once
// Shrinks the two logo parts to 0.3 (x and y) when the intro starts in
// portrait; in landscape they keep their authored scale.

#include "engine/core/object.h"

namespace WimoWORKS {

class OrientationFix : public engine::Component {
 public:
  engine::Ref<engine::Transform> owl;
  engine::Ref<engine::Transform> wimo;

  void Start() override;
  const char* TypeName() const override { return "OrientationFix"; }
};

}  // namespace WimoWORKS
