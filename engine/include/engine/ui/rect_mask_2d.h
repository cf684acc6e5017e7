#pragma once
// Clips every Graphic under it to its rectangle (the rectangle's bounds in
// target pixels), for drawing and for pointer hits.

#include "engine/core/object.h"

namespace engine {

class RectMask2D : public Component {
 public:
  const char* TypeName() const override { return "RectMask2D"; }
};

}  // namespace engine
