#pragma once
// A button that goes straight to the next scene when pressed, without the
// template's end sequence. It gets a circle collider at its first frame.

#include "engine/core/object.h"

namespace game {

class NextSceneButton : public engine::Component {
 public:
  void Start() override;
  void OnMouseDown() override;
  const char* TypeName() const override { return "NextSceneButton"; }
};

}  // namespace game
