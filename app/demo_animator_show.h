#pragma once
// Demo content: the look of an animator state, for art that has no
// animation of its own. While the object's Animator is in one of `states`,
// `content` is active (or, without content, the object has `shownScale`);
// in every other state it is inactive (or scaled to zero, which also takes
// its colliders out of reach).

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"

namespace app {

class DemoAnimatorShow : public engine::Component {
 public:
  std::vector<std::string> states;
  engine::Ref<engine::SceneObject> content;
  engine::Vector3 shownScale{1, 1, 1};

  static void Register(engine::ComponentRegistry& r);

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  const char* TypeName() const override { return "DemoAnimatorShow"; }

 private:
  void Apply();
};

}  // namespace app
