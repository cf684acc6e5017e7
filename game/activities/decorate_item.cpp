/*
 * Lets the user drag a placed item, throw it into the bin or have it slide out from behind a menu
 * list. A press records the grab offset and shows the bin; Update then moves the item with the
 * pointer until the release decides between destroying it, gliding and leaving it where it is. The
 * bin decision rests on the overlap test below, run piece by piece on the world shapes of both
 * colliders. Positions go through MoveTo so that the transform and the play object agree.
 */
#include "game/activities/decorate_item.h"

#include <algorithm>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider_shape.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/activities/category_controller.h"
#include "game/activities/default_sound.h"
#include "game/templates/template45_base.h"

namespace game {

namespace {

// Separating-axis test of two convex pieces; circles count by their square.
engine::ColliderShape AsPolygon(const engine::ColliderShape& s) {
  if (s.kind == engine::ColliderShape::Kind::Polygon) return s;
  engine::ColliderShape p;
  p.count = 4;
  const float r = s.radius;
  // The corners run round the square in order, because neighbouring points are read as edges.
  // Centre (1, 1) with radius 0.5 gives corners from 0.5 to 1.5 on both axes.
  p.points[0] = {s.center.x - r, s.center.y - r};
  p.points[1] = {s.center.x + r, s.center.y - r};
  p.points[2] = {s.center.x + r, s.center.y + r};
  p.points[3] = {s.center.x - r, s.center.y + r};
  return p;
}

// Projects both pieces onto the normal of each edge of `a`; one axis on which the two intervals
// are apart proves that the pieces do not meet.
bool SeparatedAlongEdgesOf(const engine::ColliderShape& a, const engine::ColliderShape& b) {
  for (int i = 0; i < a.count; ++i) {
    const engine::Vector2 p = a.points[i], q = a.points[(i + 1) % a.count];
    // The normal of the edge, left unnormalised because only intervals on the same axis are
    // compared. The edge (0, 0) to (2, 0) gives (0, -2).
    const engine::Vector2 axis{q.y - p.y, p.x - q.x};
    float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
    for (int k = 0; k < a.count; ++k) {
      const float d = a.points[k].x * axis.x + a.points[k].y * axis.y;
      amin = std::min(amin, d);
      amax = std::max(amax, d);
    }
    for (int k = 0; k < b.count; ++k) {
      const float d = b.points[k].x * axis.x + b.points[k].y * axis.y;
      bmin = std::min(bmin, d);
      bmax = std::max(bmax, d);
    }
    // Strict comparisons, so pieces that merely touch count as overlapping.
    if (amax < bmin || bmax < amin) return true;
  }
  return false;
}

bool PiecesOverlap(const engine::ColliderShape& s, const engine::ColliderShape& t) {
  const engine::ColliderShape a = AsPolygon(s), b = AsPolygon(t);
  if (a.count < 2 || b.count < 2) return false;
  // Both calls are needed, since each tries only the normals of its first argument.
  return !SeparatedAlongEdgesOf(a, b) && !SeparatedAlongEdgesOf(b, a);
}

}  // namespace

void DecorateItem::Start() {
  playObj = GetComponent<PlayObj>();
  boxCollider = GetComponent<engine::BoxCollider2D>();
  if (!boxCollider) boxCollider = gameObject()->AddComponent<engine::BoxCollider2D>();
  polygonCollider = GetComponent<engine::PolygonCollider2D>();
  if (!polygonCollider) polygonCollider = gameObject()->AddComponent<engine::PolygonCollider2D>();
  spawnPosition = transform()->position();
}

void DecorateItem::OnDestroy() {
  // A thrown-away item is neither drawn into the composed image nor saved.
  if (Template* t = Template::activeInstance.get()) {
    auto& drawn = t->itemsToDrawInSmart;
    // Also sweeps out references whose objects are already gone.
    std::erase_if(drawn, [this](const engine::Ref<engine::SceneObject>& o) {
      return !o || o.get() == gameObject();
    });
  }
}

engine::Vector3 DecorateItem::PointerWorld() const {
  engine::Camera* cam = engine::Camera::main();
  const engine::Vector3 m = engine::Input::mousePosition();
  return cam ? cam->ScreenToWorldPoint(m) : m;
}

void DecorateItem::MoveTo(engine::Vector3 world) {
  transform()->SetPosition(world);
  // The component is looked up when Start has not cached it yet, so an item can be moved right
  // after it is created.
  if (PlayObj* p = playObj ? playObj.get() : GetComponent<PlayObj>()) p->SetPosition(world);
}

void DecorateItem::OnMouseDown() {
  if (!canFollowMouse) return;
  // Picking the item up cancels a glide that is still under way.
  goBackToScreen = false;
  followingMouse = true;
  const engine::Vector3 base = playObj ? playObj->position() : transform()->position();
  // Keeps the grabbed point under the pointer: an item at x 2 grabbed at 2.3 gets -0.3, and a
  // pointer at 5 then puts it at 4.7.
  offset = base - PointerWorld();
  if (Template45Base* t = Template45Base::First()) t->ShowBin(true);
}

bool DecorateItem::TouchesBin() const {
  Template45Base* t = Template45Base::First();
  engine::PolygonCollider2D* bin = t ? t->binCollider.get() : nullptr;
  engine::PolygonCollider2D* own = polygonCollider.get();
  if (!bin || !own || !bin->isActiveAndEnabled() || !own->isActiveAndEnabled()) return false;
  std::vector<engine::ColliderShape> mine, theirs;
  own->WorldShapes(mine);
  bin->WorldShapes(theirs);
  for (const auto& a : mine)
    for (const auto& b : theirs)
      if (PiecesOverlap(a, b)) return true;
  return false;
}

void DecorateItem::OnMouseUp() {
  followingMouse = false;
  Template45Base* t = Template45Base::First();
  if (t) t->ShowBin(false);
  if (t && t->binObj && TouchesBin()) {
    engine::Debug::Log("naikinam ?");
    // Played on the bin's own source, because the item is destroyed next.
    PlayDefaultSound(t->binObj->GetComponent<engine::AudioSource>(),
                     &ScriptableDefaultSounds::builderTrash);
    engine::Destroy(gameObject());
    return;
  }
  if (IsBehindScrollBars()) goBackToScreen = true;
}

bool DecorateItem::IsBehindScrollBars() {
  const float half = boxCollider ? boxCollider->bounds().extents.x : 0;
  const engine::Vector3 p = transform()->position();
  bool behind = false;
  for (CategoryController* list : engine::SceneObject::FindObjectsOfType<CategoryController>()) {
    auto* rect = list->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    // Rect widths count 100 to a world unit: a list at x -6 with width 250 ends at -3.5.
    const float right = rect->transform()->position().x + rect->rect().width / 100;
    if (p.x - half < right) {
      // Only x changes. With the right edge at -3.5 and a half width of 0.5, an item at -3.2 has
      // its left edge at -3.7 and is sent to -2.9.
      endPosition = {right + GLIDE_MARGIN + half, p.y, p.z};
      behind = true;
    }
  }
  return behind;
}

void DecorateItem::Update() {
  if (followingMouse) {
    MoveTo(PointerWorld() + offset);
  } else if (goBackToScreen) {
    const engine::Vector3 from = playObj ? playObj->position() : transform()->position();
    // The flag stays set after arrival, so the item is held at endPosition until the next press.
    MoveTo(
        engine::Vector3::MoveTowards(from, endPosition, GLIDE_SPEED * engine::Time::deltaTime()));
  }
}

void DecorateItem::SavePositionData() {
  if (!itemData) return;
  const engine::Vector3 p = transform()->position();
  itemData->pos_x = RoundToThousandths(double(p.x));
  itemData->pos_y = RoundToThousandths(double(p.y));
  // The depth is the world z, stored beside x and y.
  itemData->depth_index = RoundToThousandths(double(p.z));
}

}  // namespace game
