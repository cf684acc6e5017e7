/*
 * Runs a background load beside a per-frame update. LoadRoutine writes the target into
 * progressValue and holds the timer at 0 until the load is ready; Update reads both to move the
 * bar and to decide when the scene may activate. Each path to activation ends in
 * OnProgressBarDone, which lifts the hold that LoadRoutine placed.
 */
#include "kit/foundation/intro/loader.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"

namespace WimoWORKS {

void Loader::Start() {
  if (ProgressBar* bar = progressBar.get()) {
    bar->Refresh();
    bar->SetValue(progressValue);
  }
  // Hidden until Update finds it is needed; the holder's active state later tells Update whether
  // ShowLoader has run.
  if (engine::SceneObject* holder = progressBarHolder.get()) holder->SetActive(false);
  StartRoutine(LoadRoutine());
}

engine::Routine Loader::LoadRoutine() {
  co_await engine::NextFrame();
  asyncOperation = sceneToLoad.empty() ? engine::SceneManager::LoadSceneAsync(1)
                                       : engine::SceneManager::LoadSceneAsync(sceneToLoad);
  if (!asyncOperation) co_return;  // the scene manager has logged why
  asyncOperation->SetAllowSceneActivation(false);
  while (!asyncOperation->isDone()) {
    const float progress = asyncOperation->progress();
    // The load counts as complete at 0.9, so progress is rescaled to that: 0.45 gives 0.5.
    progressValue = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    // Resetting the timer on each pass makes it measure only the time since the load became ready.
    if (progress < 0.9f)
      timer = 0;
    else
      progressValue = 1;
    co_await engine::NextFrame();
  }
}

bool Loader::AnimationFinished() const {
  // Without an animator nothing would ever end the logo: count it as ended.
  const engine::Animator* a = animator.get();
  return !a || !a->GetCurrentAnimatorStateInfo(0).IsName(animName);
}

void Loader::Update() {
  engine::SceneObject* holder = progressBarHolder.get();
  // Without a holder, shown_ stands in for its active state, so ShowLoader does not run again each
  // frame and add its handlers twice.
  const bool holder_shown = holder ? holder->activeSelf() : shown_;
  if (AnimationFinished() && !holder_shown) {
    if (progressValue < 1)
      ShowLoader();
    else
      OnProgressBarDone();
  }
  // Without a bar nothing would report it full: go on once the load is ready.
  if (shown_ && !progressBar && progressValue >= 1) OnProgressBarDone();
  if (asyncOperation) {
    timer += engine::Time::deltaTime();
    if (ProgressBar* bar = progressBar.get()) {
      float v = bar->Value();
      // Moves the bar by a share of the remaining distance, the share being the timer cut to 0..1.
      // From 0.5 toward 1 with the timer at 0.2 it goes to 0.6; once the timer reaches 1 it lands
      // on the target.
      bar->SetValue(v + std::clamp(timer, 0.0f, 1.0f) * (progressValue - v));
    }
  }
}

void Loader::ShowLoader() {
  shown_ = true;
  if (engine::SceneObject* holder = progressBarHolder.get()) holder->SetActive(true);
  ProgressBar* bar = progressBar.get();
  if (!bar) return;
  bar->SetValue(progressValue);
  // The bar keeps these handlers, so they hold a reference that is checked at each call instead of
  // a bare `this`.
  engine::Ref<Loader> self(this);
  bar->OnChange([self](float percent) {
    if (Loader* l = self.get()) l->OnProgressBarChange(percent);
  });
  bar->OnDone([self] {
    if (Loader* l = self.get()) l->OnProgressBarDone();
  });
}

// May be called repeatedly, and before the load exists, when it does nothing.
void Loader::OnProgressBarDone() {
  if (asyncOperation) asyncOperation->SetAllowSceneActivation(true);
}

}  // namespace WimoWORKS
