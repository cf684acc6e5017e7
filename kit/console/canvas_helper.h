#pragma once
// Authoring data of the console's canvas: its safe area and orientation.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/screen.h"

namespace WimoWORKS {

class CanvasHelper : public engine::Component {
 public:
  engine::Rect safeAreaRect;
  engine::ScreenOrientation orientation = engine::ScreenOrientation::LandscapeLeft;
  const char* TypeName() const override { return "CanvasHelper"; }
};

}  // namespace WimoWORKS
