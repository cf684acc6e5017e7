#pragma once
// Places the console prefab in a scene when no console exists yet, and
// keeps it across scene loads when asked to.

#include <memory>

#include "engine/core/object.h"
#include "engine/scene/prefab.h"

namespace WimoWORKS {

class DebugConsoleSpawner : public engine::Component {
 public:
  std::shared_ptr<engine::Prefab> prefab;
  bool dont_destroy_on_load = true;

  void Awake() override;
  const char* TypeName() const override { return "DebugConsoleSpawner"; }
};

}  // namespace WimoWORKS
