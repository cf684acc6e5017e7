/*
 * Places a map arrow at its screen edge and scrolls the main camera while it is held. Start
 * settles the side once, the mouse handlers only switch the moving flag, and Update does the
 * scrolling.
 */
#include "game/objects/main_menu_arrow.h"

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game {

using engine::Vector3;

void MainMenuArrow::Start() {
  if (!GetComponent<engine::PolygonCollider2D>())
    gameObject()->AddComponent<engine::PolygonCollider2D>();
  template25 = MapView::current();
  if (template25 && !template25->IsScrollable()) {
    gameObject()->SetActive(false);
    return;
  }
  // An extension leaves before the placement code, so it keeps its place relative to its parent.
  if (isBtnExtension) {
    CopyParentSide();
    return;
  }
  // The side must be read before the arrow is moved and parented below.
  leftButton = transform()->position().x < 0;
  engine::Camera* cam = engine::Camera::main();
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!cam || !renderer || !renderer->sprite || !renderer->sprite->texture()) {
    engine::Debug::LogError("MainMenuArrow: '" + name() +
                            "' needs a sprite and a main camera to find its screen edge");
    return;
  }
  const float edge = cam->ViewportToWorldPoint({leftButton ? 0.0f : 1.0f, 0, 10}).x;
  const float width = static_cast<float>(renderer->sprite->texture()->width());
  const Vector3 p = transform()->position();
  // The shift from the edge follows the sign of the x scale: scale 1 and a 100-pixel texture give
  // 0.225 units.
  transform()->SetPosition({edge + transform()->localScale().x * width / 400 * 0.9f, 0, p.z});
  // Parenting comes after placement and keeps the world position.
  transform()->SetParent(cam->transform(), true);
}

void MainMenuArrow::CopyParentSide() {
  engine::Transform* parent = transform()->parent();
  if (!parent) return;
  if (auto* arrow = parent->gameObject()->GetComponent<MainMenuArrow>())
    leftButton = arrow->leftButton;
}

void MainMenuArrow::Update() {
  // The button state is checked too, so a flag left set does not scroll after the release.
  if (!moving || !engine::Input::GetMouseButton(0)) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Transform* t = cam->transform();
  const float step = moveSpeed * engine::Time::deltaTime();
  t->SetPosition(t->position() + Vector3(leftButton ? -step : step, 0, 0));
  // Clamping follows the move in the same frame, so the camera does not stay outside the map's
  // bounds.
  if (MapView* map = MapView::current()) map->ClampCameraPos();
}

void MainMenuArrow::OnMouseDown() {
  // The parent may have found its side after this extension's first frame.
  if (isBtnExtension) CopyParentSide();
  moving = true;
}

void MainMenuArrow::OnMouseUp() {
  moving = false;
}

}  // namespace game
