/*
 * Runs a skeleton's animation state and draws the skeleton as one tinted rectangle the size of its
 * data's bounds. Initialize builds the skeleton and its state from skeleton_data, Awake then
 * attaches the mesh and its renderer, Update advances the tracks and LateUpdate rewrites the mesh.
 * UpdateMesh does nothing until EnsureDrawing has made mesh_, so Initialize may run first.
 */
#include "engine/animation/skeleton_animation.h"

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"

namespace engine {

void SkeletonAnimation::Initialize(bool overwrite) {
  // Without `overwrite` a skeleton that is already valid keeps its tracks; with it both objects
  // are rebuilt and playback starts afresh.
  if (valid() && !overwrite) return;
  skeleton_.reset();
  state_.reset();
  if (!skeleton_data) {
    UpdateMesh();
    return;
  }
  skeleton_ = std::make_unique<Skeleton>(skeleton_data);
  state_ = std::make_unique<SkeletonAnimationState>(skeleton_data);
  if (!animation_name.empty()) state_->SetAnimation(0, animation_name, loop);
  UpdateMesh();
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
  // All four corners are transformed, since two opposite ones would not enclose a turned
  // rectangle: a 2 x 2 square at 45 degrees needs a box about 2.83 wide.
  Bounds b(m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), {});
  b.Encapsulate(m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}));
  b.Encapsulate(m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}));
  b.Encapsulate(m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}));
  return b;
}

void SkeletonAnimation::Awake() {
  Initialize(false);
  EnsureDrawing();
}

void SkeletonAnimation::LateUpdate() {
  UpdateMesh();
}

namespace {
const std::shared_ptr<Material>& PlainMaterial() {
  // One material shared by the skeletons whose renderer has none; the tint comes from the vertex
  // colours, so no copies are needed.
  static const std::shared_ptr<Material> m = [] {
    auto mat = Material::Create("Sprites/Default");
    mat->name = "Skeleton-Plain";
    mat->SetMainTexture(Texture2D::whiteTexture());
    return mat;
  }();
  return m;
}
}  // namespace

void SkeletonAnimation::EnsureDrawing() {
  SceneObject* o = gameObject();
  if (!o) return;
  auto* filter = o->GetComponent<MeshFilter>();
  if (!filter) filter = o->AddComponent<MeshFilter>();
  auto* renderer = o->GetComponent<MeshRenderer>();
  if (!renderer) renderer = o->AddComponent<MeshRenderer>();
  if (!mesh_) {
    mesh_ = Mesh::Create();
    mesh_->SetName(name());
    mesh_->MarkDynamic();
  }
  // A mesh or material set beforehand is left in place.
  if (filter && !filter->mesh) filter->mesh = mesh_;
  if (renderer && !renderer->sharedMaterial()) renderer->SetSharedMaterial(PlainMaterial());
  UpdateMesh();
}

void SkeletonAnimation::UpdateMesh() {
  if (!mesh_) return;
  if (!skeleton_) {
    mesh_->Clear();
    return;
  }
  const Rect r = skeleton_->data->bounds;
  const Color c = skeleton_->color;
  mesh_->vertices = {{r.xMin(), r.yMin(), 0},
                     {r.xMax(), r.yMin(), 0},
                     {r.xMax(), r.yMax(), 0},
                     {r.xMin(), r.yMax(), 0}};
  mesh_->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh_->colors.assign(4, c);
  mesh_->triangles = {0, 1, 2, 0, 2, 3};
  mesh_->RecalculateBounds();
}

void SkeletonAnimation::Update() {
  if (state_) state_->Update(Time::deltaTime() * time_scale);
}

}  // namespace engine
