#pragma once
// The object type codes of the scene data (PlayObj::subtype). Nothing in the
// game reads them; scene files may carry the component.

#include "engine/core/object.h"

namespace game {

class ObjectSubType : public engine::Component {
 public:
  static constexpr int TYPE_IMAGE = 0;
  static constexpr int TYPE_REWARD = 50;
  static constexpr int TYPE_NOTE = 50;
  static constexpr int TYPE_RANDOM_OBJECT = 65;

  const char* TypeName() const override { return "ObjectSubType"; }
};

}  // namespace game
