#pragma once
// A background scene load (SceneManager::LoadSceneAsync).
//
// The scene file is read in the first frame after the call; progress then
// stands at 0.9. With allowSceneActivation on (the default) the scene is
// activated in that same frame; while it is off the load holds at 0.9, and
// the scene is activated at the start of the frame after it is turned on.
// Then progress is 1, isDone is true and `completed` is raised once. Loads
// activate in the order they were started: a held load holds later ones.
// A load whose file is broken finishes without a scene (`failed`).

#include "engine/core/event.h"

namespace engine {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  bool allowSceneActivation() const { return allow_; }
  void SetAllowSceneActivation(bool allow) { allow_ = allow; }
  Event<AsyncOperation&> completed;

  // Used by the scene manager.
  void SetProgress(float p) { progress_ = p; }
  void Finish(bool failed) {
    if (done_) return;
    failed_ = failed;
    done_ = true;
    progress_ = 1.0f;
    completed.Invoke(*this);
  }

 private:
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  bool allow_ = true;
};

}  // namespace engine
