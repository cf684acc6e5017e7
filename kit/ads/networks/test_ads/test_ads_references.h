#pragma once
// The labels of the test overlay, kept on the overlay template's root.

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace WimoWORKS {

class TestAdsReferences : public engine::Component {
 public:
  engine::Ref<engine::Text> textAdLocationName;
  engine::Ref<engine::Text> textAdTypeName;
  const char* TypeName() const override { return "TestAdsReferences"; }
};

}  // namespace WimoWORKS
