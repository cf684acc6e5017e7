#pragma once
// Demo content: loads a page into the web view element on this object when
// the scene starts, standing in for the scene events that bind SetLink and
// SetHtml in the game.

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"

namespace app {

class DemoWebPage : public engine::Component {
 public:
  std::string url;   // loaded with SetLink
  std::string html;  // loaded with SetHtml instead, when given

  void Start() override;
  const char* TypeName() const override { return "DemoWebPage"; }

  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace app
