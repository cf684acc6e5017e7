#pragma once
// State-machine animator stand-in: one layer of named states that advance by
// scaled frame time times `speed`. It animates nothing itself; scripts read
// its state and time. A disabled animator does not advance.

#include <memory>
#include <string>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_state_info.h"
#include "engine/core/object.h"

namespace engine {

class Animator : public Component {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;

  // Starts a state at once (layer -1 or 0). An unknown state is logged and
  // changes nothing.
  void Play(const std::string& state, int layer = -1, float normalized_time = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // Freezes the current state until the next Play.
  void StopPlayback() { stopped_ = true; }
  bool isStopped() const { return stopped_; }

  void OnEnable() override;
  void Update() override;
  const char* TypeName() const override { return "Animator"; }

 private:
  const AnimatorController::State* state_ = nullptr;
  std::shared_ptr<AnimatorController> state_owner_;
  float normalized_ = 0;
  bool stopped_ = false;
};

}  // namespace engine
