#pragma once
// Makes the composed image of a scene's "smart_obj" from the objects drawn
// into it. Only the call so far: it keeps what it was given; drawing and
// saving the image come later.

#include <vector>

#include "engine/core/object.h"
#include "game/objects/play_obj.h"

namespace game {

class SmartObjectGeneratorTemplate45 : public engine::Component {
 public:
  engine::Ref<PlayObj> target;
  std::vector<engine::Ref<engine::SceneObject>> items;

  void GenerateSmart(PlayObj* smart, std::vector<engine::Ref<engine::SceneObject>> drawn) {
    target = smart;
    items = std::move(drawn);
  }
  const char* TypeName() const override { return "SmartObjectGeneratorTemplate45"; }
};

}  // namespace game
