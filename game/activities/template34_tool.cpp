/*
 * Drags a tool with the pointer and brings it home after release. The mouse callbacks switch
 * `active`, the sounds and the skeleton clip, while Update does the moving through the play
 * object; a tool without one is not moved after Start. Start has to come first, because it creates
 * the box that the layers test and records the rest position.
 */
#include "game/activities/template34_tool.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/objects/play_obj.h"

namespace game {

using engine::Vector3;

namespace {

// Without a main camera the result is the raw screen position in pixels.
Vector3 PointerWorldPoint() {
  const Vector3 screen = engine::Input::mousePosition();
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->ScreenToWorldPoint(screen) : screen;
}

}  // namespace

// The box size is local, so the scale is divided out: 3 units wide at scale 1.5 gives 2. An axis
// with scale 0 keeps the world size, which avoids a division by zero.
void Template34Tool::FitCollider(Vector3 size) {
  engine::BoxCollider2D* box = boxCollider.get();
  if (!box) return;
  const Vector3 s = transform()->localScale();
  box->SetSize({s.x != 0 ? size.x / s.x : size.x, s.y != 0 ? size.y / s.y : size.y});
}

void Template34Tool::Start() {
  engine::Transform* tr = transform();
  Vector3 p = tr->position();
  // Shifted before it is saved, so the way home leads to the shifted depth.
  p.z -= 1;
  tr->SetPosition(p);
  startingPos = p;

  boxCollider = gameObject()->AddComponent<engine::BoxCollider2D>();
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
    const engine::Quaternion rotation = tr->rotation();
    // Bounds are aligned to the world axes and grow with rotation: a unit square turned by 45
    // degrees measures about 1.41. The tool is therefore measured upright and turned back
    // afterwards.
    tr->SetRotation(engine::Quaternion::identity());
    FitCollider(sprite->bounds().size());
    tr->SetRotation(rotation);
  }
  if (auto* sk = GetComponent<engine::SkeletonAnimation>()) {
    skeletonAnimation = sk;
    sk->loop = true;
  }
  playObj = GetComponent<PlayObj>();
  meshRenderer = GetComponent<engine::MeshRenderer>();
  // The play object may have read its base pose already.
  if (PlayObj* po = playObj.get()) po->SetPosition(p);
  engine::Input::SetMultiTouchEnabled(false);
}

void Template34Tool::Update() {
  engine::BoxCollider2D* box = boxCollider.get();
  // A width below 0.01 or of exactly 1 counts as not yet measured, so the fit is repeated in later
  // frames until another width comes out.
  if (engine::MeshRenderer* mesh = meshRenderer.get();
      mesh && box && (box->size.x < 0.01f || box->size.x == 1)) {
    engine::Transform* tr = transform();
    const engine::Quaternion rotation = tr->rotation();
    tr->SetRotation(engine::Quaternion::identity());
    FitCollider(mesh->bounds().size());
    tr->SetRotation(rotation);
  }

  if (PlayObj* p = playObj.get()) {
    if (active) {
      p->SetPosition(PointerWorldPoint() + offset);
    } else {
      // True just in the first update after release, so the particles are stopped once.
      if (wasActive) p->StopParticles(PlayObj::Event::INTERACTIVE);
      // A little slack, so that ten steps of 0.3 cover 3 units despite rounding.
      const Vector3 at = p->position();
      // The step is per frame and not scaled by time: from 1 unit away the tool passes 0.7, 0.4
      // and 0.1 and is home in the fourth frame.
      p->SetPosition(Vector3::Distance(at, startingPos) <= kReturnStep + 1e-4f
                         ? startingPos
                         : Vector3::MoveTowards(at, startingPos, kReturnStep));
    }
  }
  wasActive = active;
}

void Template34Tool::SetClip(const char* name) {
  if (engine::SkeletonAnimation* sk = skeletonAnimation.get())
    if (auto* st = sk->state()) st->SetAnimation(0, name, true);
}

void Template34Tool::OnMouseDown() {
  active = true;
  // Keeps the grabbed spot under the pointer: a tool at x 5 pressed at 4.5 stays 0.5 to the right
  // of it throughout the drag.
  offset = transform()->position() - PointerWorldPoint();
  if (clickSound) {
    engine::Camera* cam = engine::Camera::main();
    engine::AudioSource::PlayClipAtPoint(clickSound, cam ? cam->transform()->position() : Vector3{},
                                         clickSoundVolume);
  }
  if (holdSound)
    if (engine::AudioSource* source = audioSource.get()) source->Play();
  SetClip("on");
  if (PlayObj* p = playObj.get()) p->TriggerEvent(PlayObj::Event::INTERACTIVE);
}

void Template34Tool::OnMouseUp() {
  if (holdSound)
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
  active = false;
  SetClip("idle");
}

}  // namespace game
