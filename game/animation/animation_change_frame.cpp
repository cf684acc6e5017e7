/*
 * Keeps a frame number counted from 1 in the pose and moves it when a cycle completes, wrapping by
 * the total that InitFrameKind reads from the clip beforehand.
 */
#include "game/animation/animation_change_frame.h"

namespace game {

void InitFrameKind(ScriptedAnimation& a, IMovieClipImitator*& clip, int32_t& total) {
  clip = nullptr;
  if (engine::Transform* t = a.mainTransform()) {
    // The first component that implements the interface is taken.
    for (const auto& c : t->gameObject()->components()) {
      if (auto* m = dynamic_cast<IMovieClipImitator*>(c.get())) {
        clip = m;
        break;
      }
    }
  }
  // Without a clip the total keeps its earlier value.
  if (clip) {
    total = clip->totalFrames();
    clip->gotoAndStop(Animation_change_frame::START_FRAME);
  }
  a.progress().SetFrame(Animation_change_frame::START_FRAME);
}

void Animation_change_frame::SetInitValues() {
  InitFrameKind(*this, m_externalAnimation, m_totalFrames);
}

void Animation_change_frame::PlayCurrentFrame(float /*_deltaTime*/) {
  if (m_progress.completed() < 1) return;
  int32_t f = m_progress.frame() + (m_settings->m_invert ? -1 : 1);
  // With 5 frames, 5 + 1 wraps to 1, and inverted 1 - 1 = 0 wraps to 5.
  if (f > m_totalFrames) f = 1;
  if (f <= 0) f = m_totalFrames;
  m_progress.SetFrame(f);
}

}  // namespace game
