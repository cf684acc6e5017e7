#pragma once
// Skeletal animation component stand-in: a skeleton and its animation state
// built from shared skeleton data, advanced each frame by scaled time times
// `time_scale`. Several components may share one data asset; each has its
// own skeleton and tracks.
//
// It draws the data's bounds as a plain rectangle, white tinted by the
// skeleton's colour (so its alpha shows), through a MeshFilter and
// MeshRenderer on its object, added on Awake when missing: a skeletal object
// is drawn by a mesh renderer, never by a sprite renderer. The mesh follows
// the bounds and colour each LateUpdate.

#include <memory>
#include <string>

#include "engine/animation/skeleton.h"
#include "engine/animation/skeleton_animation_state.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace engine {

class SkeletonAnimation : public Component {
 public:
  std::shared_ptr<SkeletonData> skeleton_data;
  std::string animation_name;  // started on track 0 by Initialize
  bool loop = false;
  float time_scale = 1;

  // Builds the skeleton and state; keeps existing ones unless `overwrite`.
  void Initialize(bool overwrite);
  bool valid() const { return state_ != nullptr; }
  Skeleton* skeleton() const { return skeleton_.get(); }
  SkeletonAnimationState* state() const { return state_.get(); }
  // The clip now on track 0 (empty for none); setting it starts it with `loop`.
  std::string AnimationName() const;
  void SetAnimationName(const std::string& clip);
  // World bounds of the drawing.
  Bounds GetBounds() const;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  const char* TypeName() const override { return "SkeletonAnimation"; }

 private:
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<SkeletonAnimationState> state_;
  std::shared_ptr<Mesh> mesh_;
  void EnsureDrawing();
  void UpdateMesh();
};

}  // namespace engine
