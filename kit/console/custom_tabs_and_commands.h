#pragma once
// A sample of how a package adds a console tab and a command.

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/scene/prefab.h"

namespace WimoWORKS {

class CustomTabsAndCommands : public engine::Component {
 public:
  std::shared_ptr<engine::Prefab> tab;

  void Start() override;
  // Wants exactly one argument after the command word.
  static void OnCommand(const std::string& text);
  const char* TypeName() const override { return "CustomTabsAndCommands"; }
};

}  // namespace WimoWORKS
