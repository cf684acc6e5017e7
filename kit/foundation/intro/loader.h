#pragma once
// The intro scene's loader: one frame after it starts it loads the next
// scene in the background with activation held ("" loads build index 1).
// When the logo animation has left its state (or there is no animator) the
// scene is activated at once if the load has reached 90 %, else the progress
// bar is shown and the scene activates when the bar is done. The bar moves
// toward the load's progress and stands at 1 one second after the load
// reached 90 %. Main thread.

#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/async_operation.h"
#include "kit/foundation/intro/progress_bar.h"

namespace WimoWORKS {

class Loader : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> progressBarHolder;
  engine::Ref<ProgressBar> progressBar;
  std::shared_ptr<engine::AsyncOperation> asyncOperation;
  std::string sceneToLoad;
  float progressValue = 0;
  float timer = 0;
  engine::Ref<engine::Animator> animator;  // may be empty
  std::string animName = "owl_full_4";

  void ShowLoader();
  void OnProgressBarChange(float /*percent*/) {}
  void OnProgressBarDone();

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "Loader"; }

 private:
  engine::Routine LoadRoutine();
  bool AnimationFinished() const;
  bool shown_ = false;
};

}  // namespace WimoWORKS
