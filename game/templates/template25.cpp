/*
 * Scrolls a wide map by moving the camera object that carries this template. Start attaches the
 * coin counter and buttons to the camera and works out the scroll limit. Update then turns pointer
 * movement into camera movement and clamps it, while ScrollTo routines do the easing between
 * drags. Drags and routines share the camera's x and the dragging flag, which makes a running
 * routine give way to a new drag.
 */
#include "game/templates/template25.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/common/scene_flow.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_services.h"

namespace game {

using engine::SceneObject;
using engine::Vector3;

void Template25::Awake() {
  MapView::SetCurrent(this);
  Template::Awake();
}

void Template25::OnDestroy() {
  MapView::Clear(this);
  Template::OnDestroy();
}

void Template25::Start() {
  Template::Start();
  mainCamera = GetComponent<engine::Camera>();
  if (!mainCamera) mainCamera = engine::Camera::main();
  if (SceneObject* coins = SceneObject::Find("Coin System")) {
    coinsSystem = coins;
    coins->transform()->SetParent(transform(), true);
  }
  SetupClamping();
  if (scrollable) {
    transform()->SetPosition(transform()->position() - Vector3(2, 0, 0));
    SceneFlow::SetBorders();
    // Read after the 2-unit shift, so buttons keep their place on screen: with the camera moved
    // from 0 to -2, a button at x 5 goes to 3.
    const float cam_x = CameraX();
    for (const auto& ref : buttons) {
      PlayObj* p = ref.get();
      if (!p) continue;
      engine::Transform* tr = p->transform();
      tr->SetParent(transform(), true);
      Vector3 pos = tr->position();
      pos.x += cam_x;
      tr->SetPosition(pos);
      // The play object writes its base position back every frame.
      p->SetPosition(pos);
    }
  }
  ClampCameraPos();
}

void Template25::SetupClamping() {
  engine::SpriteRenderer* bg = nullptr;
  // The loop does not stop at the first match, so with several "bg" sprites the last one counts.
  for (SceneObject* o : SceneObject::All()) {
    if (o->name() != "bg") continue;
    auto* sprite = o->GetComponent<engine::SpriteRenderer>();
    if (sprite && sprite->sprite) bg = sprite;
  }
  engine::Camera* cam = mainCamera.get();
  if (!bg || !cam) {
    engine::Debug::LogError(
        "Template25: the map has no \"bg\" object with a sprite (or no camera); it does not "
        "scroll");
    // With a limit of 0, ClampCameraPos puts the camera at x 0.
    clamp = 0;
    return;
  }
  // World distance from the middle of the view to its left edge. With a background 30 wide and a
  // half view of 5, clamp is 15 - 5 = 10.
  const float half_view =
      cam->ViewportToWorldPoint({0.5f, 0, 0}).x - cam->ScreenToWorldPoint({0, 0, 0}).x;
  // A background narrower than the view keeps the camera centred.
  clamp = std::max(0.0f, bg->bounds().size().x / 2 - half_view);
}

void Template25::Update() {
  Template::Update();
  if (state == STAT_COMPLETED) {
    if (!adPanelHidden) {
      WimoWORKS::AdServices::HidePanelAd(true);
      adPanelHidden = true;
    }
    return;
  }
  if (state != STAT_ENABLED) return;
  if (engine::Input::GetMouseButtonDown(0) && scrollable) {
    // Stored relative to the camera, so that the camera's own movement does not count as pointer
    // movement.
    dragStartXPos = PointerWorldX() - CameraX();
    dragging = true;
  }
  if (dragging && scrollable) {
    // Must run before Moving, which overwrites the dragStartXPos that StoppedDragging compares
    // with.
    if (engine::Input::GetMouseButtonUp(0)) StoppedDragging();
    Moving();
    ClampCameraPos();
  } else {
    dragging = false;
  }
}

void Template25::Moving() {
  const float d = PointerWorldX() - CameraX();
  // Moves the camera against the pointer so the map follows the finger: if the offset grows from 1
  // to 3, the camera goes 2 to the left. The offset d still holds after the move because it is
  // relative to the camera.
  SetCameraX(CameraX() - (d - dragStartXPos));
  dragStartXPos = d;
}

void Template25::StoppedDragging() {
  // Cleared before any routine starts, since ScrollTo quits while dragging is true.
  dragging = false;
  if (std::fabs(PointerWorldX() - CameraX() - dragStartXPos) < 0.05f) return;
  const float x = CameraX();
  // Within 1 unit of an end the camera eases 0.75 inwards. With clamp 10, a release at -9.5
  // scrolls to -8.75.
  if (x < 1 - clamp)
    StartRoutine(ScrollTo(x + 0.75f));
  else if (x > clamp - 1)
    StartRoutine(ScrollTo(x - 0.75f));
}

void Template25::ClampCameraPos() {
  SetCameraX(std::min(std::max(CameraX(), -clamp), clamp));
}

void Template25::ScrollToStartPos() {
  if (scrollable) StartRoutine(ScrollTo(0));
}

engine::Routine Template25::ScrollTo(float xPos) {
  while (true) {
    const float x = CameraX();
    // Each step covers a share of the remaining distance and so keeps shrinking; the 0.1 tolerance
    // ends the routine instead of waiting for an exact match.
    if (x >= xPos - 0.1f && x <= xPos + 0.1f) co_return;
    if (dragging || state == STAT_COMPLETED) co_return;
    // From -2 towards 0 with a frame of 0.02 s, the step is 0.02 x 2 x 1.5 = 0.06.
    SetCameraX(x + engine::Time::deltaTime() * (xPos - x) * 1.5f);
    co_await engine::NextFrame();
  }
}

void Template25::OnSceneFadeInEnd() {
  Template::OnSceneFadeInEnd();
  ScrollToStartPos();
  if (!SceneFlow::HasManager()) return;
  const int index = engine::SceneManager::GetActiveScene().buildIndex();
  WimoWORKS::AdServices::ShowAd(SceneFlow::IsFirstMap(index)
                                    ? WimoWORKS::AdLocation::KEYWORD_MAIN_MAP_PANEL
                                    : WimoWORKS::AdLocation::KEYWORD_MAP_PANEL);
}

void Template25::PlayEndAnimationsAndSounds() {
  if (SceneObject* coins = coinsSystem.get()) {
    // Detached from the camera before it is marked to outlive the scene, and before the base class
    // starts the end sequence.
    coins->transform()->SetParent(nullptr, true);
    engine::DontDestroyOnLoad(coins);
  }
  Template::PlayEndAnimationsAndSounds();
}

float Template25::PointerWorldX() const {
  engine::Camera* cam = mainCamera.get();
  const Vector3 p = engine::Input::mousePosition();
  return cam ? cam->ScreenToWorldPoint({p.x, p.y, 0}).x : p.x;
}

float Template25::CameraX() const {
  return transform()->position().x;
}

void Template25::SetCameraX(float x) {
  Vector3 p = transform()->position();
  p.x = x;
  transform()->SetPosition(p);
}

}  // namespace game
