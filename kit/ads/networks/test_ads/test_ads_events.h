#pragma once
// On each close button of the test overlay: a press closes the test ad as
// completed or not, as `completed` says.

#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace WimoWORKS {

class TestAdsEvents : public engine::Component {
 public:
  bool completed = true;  // which of the two operations the button runs

  void CloseCompleted();
  void CloseNotCompleted();

  // Binds the press of the Button on the same object.
  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "TestAdsEvents"; }

 private:
  engine::Ref<engine::Button> button_;
  engine::EventHandle click_ = 0;
};

}  // namespace WimoWORKS
