#include "engine/animation/skeleton_animation.h"

#include "engine/core/time.h"

namespace engine {

void SkeletonAnimation::Initialize(bool overwrite) {
  if (valid() && !overwrite) return;
  skeleton_.reset();
  state_.reset();
  if (!skeleton_data) return;
  skeleton_ = std::make_unique<Skeleton>(skeleton_data);
  state_ = std::make_unique<SkeletonAnimationState>(skeleton_data);
  if (!animation_name.empty()) state_->SetAnimation(0, animation_name, loop);
}

std::string SkeletonAnimation::AnimationName() const {
  if (!state_) return "";
  auto e = state_->GetCurrent(0);
  return e ? e->animation_name : "";
}

void SkeletonAnimation::SetAnimationName(const std::string& clip) {
  if (!state_) return;
  if (clip.empty()) {
    state_->ClearTrack(0);
  } else {
    state_->SetAnimation(0, clip, loop);
  }
  animation_name = clip;
}

Bounds SkeletonAnimation::GetBounds() const {
  if (!skeleton_data) return Bounds(transform()->position(), {});
  const Rect& r = skeleton_data->bounds;
  const Matrix4x4& m = transform()->localToWorldMatrix();
  Bounds b(m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), {});
  b.Encapsulate(m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}));
  b.Encapsulate(m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}));
  b.Encapsulate(m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}));
  return b;
}

void SkeletonAnimation::Awake() {
  Initialize(false);
}

void SkeletonAnimation::Update() {
  if (state_) state_->Update(Time::deltaTime() * time_scale);
}

}  // namespace engine
