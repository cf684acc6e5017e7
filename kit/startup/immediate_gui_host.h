#pragma once
// A hidden, kept-across-scenes object whose immediate-mode GUI pass runs the
// kit's GUI callbacks in the order they were added. Main thread.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/gui_behaviour.h"

namespace WimoWORKS {

class ImmediateGUIHost : public engine::Component, public engine::GuiBehaviour {
 public:
  engine::EventHandle Add(std::function<void()> fn);
  void Remove(engine::EventHandle id);
  void OnGUI() override;
  const char* TypeName() const override { return "ImmediateGUIHost"; }

 private:
  std::vector<std::pair<engine::EventHandle, std::function<void()>>> callbacks_;
  engine::EventHandle next_id_ = 0;
};

}  // namespace WimoWORKS
