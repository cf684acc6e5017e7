/*
 * Drags a tool after the pointer and records its purchase. Start shifts the tool by -1 in z and
 * takes that spot as its resting place; the mouse handlers set `active`, and Update turns it into
 * motion through the play object. A release on a shut lock parks the tool in DISABLED until Update
 * finds the lock ENABLED again and stores a purchase if one was made. OnDestroy does the same
 * store when the scene goes first. `purchaseMade` is cleared before the save, so one unlock is
 * handed over once.
 */
#include "game/activities/tool.h"

#include <algorithm>
#include <charconv>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/activities/painting_templates.h"
#include "game/activities/tool_lock.h"
#include "game/objects/play_obj.h"
#include "game/templates/template.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

using engine::Vector3;

std::string Tool::PurchasedToolsKey(const std::string& sceneID) {
  std::string key = "Scene_id_";
  key += sceneID;
  key += "_Purchased_Tools";
  return key;
}

std::string Tool::FormatPurchasedTools(const std::vector<int>& ids) {
  std::string out;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(ids[i]);
  }
  return out;
}

// Walks the text comma by comma. At the last part `end` becomes the text's size and `begin` one
// more, which ends the loop. "3,,7,3x,3" gives {3, 7}: the empty part has first == last, "3x"
// stops before its end, and the second 3 is already in the list.
std::vector<int> Tool::ParsePurchasedTools(const std::string& text) {
  std::vector<int> out;
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string::npos) end = text.size();
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    auto r = std::from_chars(first, last, value);
    // from_chars skips no leading spaces and reports overflow in `ec`, so " 7" and a number too
    // large for int are dropped as well.
    if (first != last && r.ec == std::errc() && r.ptr == last &&
        std::find(out.begin(), out.end(), value) == out.end())
      out.push_back(value);
    begin = end + 1;
  }
  return out;
}

void Tool::Awake() {
  if (auto* sk = GetComponent<engine::SkeletonAnimation>()) {
    skeletonAnimation = sk;
    sk->Initialize(false);
    sk->loop = true;
    if (auto* st = sk->state()) st->SetAnimation(0, "idle", true);
  }
}

// The collider's size is in local units, so the world size is divided by the tool's own scale: 3
// units wide at scale 0.5 needs a box 6 wide. A zero scale leaves the world size undivided.
void Tool::FitCollider(Vector3 world_size) {
  auto* box = GetComponent<engine::BoxCollider2D>();
  if (!box) return;
  const Vector3 s = transform()->localScale();
  box->SetSize(
      {s.x != 0 ? world_size.x / s.x : world_size.x, s.y != 0 ? world_size.y / s.y : world_size.y});
}

void Tool::Start() {
  state = GameState::ENABLED;
  engine::Transform* tr = transform();
  Vector3 p = tr->position();
  p.z -= 1;
  tr->SetPosition(p);
  startingPos = p;

  auto* box = GetComponent<engine::BoxCollider2D>();
  if (!box) box = gameObject()->AddComponent<engine::BoxCollider2D>();
  box->is_trigger = true;
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
    const engine::Quaternion rotation = tr->rotation();
    // World bounds are axis-aligned and grow with rotation: a 4 by 1 sprite turned by 45 degrees
    // measures about 3.5 by 3.5. It is measured upright and then turned back.
    tr->SetRotation(engine::Quaternion::identity());
    FitCollider(sprite->bounds().size());
    tr->SetRotation(rotation);
  }

  playObj = GetComponent<PlayObj>();
  toolLock = GetComponent<ToolLock>();
  if (Template* scene = Template::activeInstance.get()) scene_id_ = scene->sceneID;
  // The play object may have read its base pose already.
  if (PlayObj* po = playObj.get()) po->SetPosition(p);
  engine::Input::SetMultiTouchEnabled(false);

  if (tr->childCount() > 0 && !toolLock) {
    engine::Destroy(tr->GetChild(0)->gameObject());
    toolLock = gameObject()->AddComponent<ToolLock>();
    // This moves the tool under a new holder placed at the tool's position. startingPos is a world
    // position, so the change of parent does not alter it.
    toolLock->InitItemLock(playObj.get());
  }
}

// Reads the play object's own fields, so a priced tool without a ToolLock is refused too. Unlike
// ToolLock::IsLocked it changes nothing, which is why a press can ask it.
bool Tool::IsPlayObjLocked() const {
  const PlayObj* p = playObj.get();
  return p && (p->lockedWithAd || p->lockedWithCoins > 0);
}

// Without a main camera the raw screen position is returned, in pixels instead of world units.
Vector3 Tool::PointerWorldPoint() const {
  const Vector3 screen = engine::Input::mousePosition();
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->ScreenToWorldPoint(screen) : screen;
}

void Tool::OnMouseDown() {
  if (IsPlayObjLocked()) return;
  if (auto* sk = skeletonAnimation.get())
    if (auto* st = sk->state()) st->SetAnimation(0, "onHold", true);
  active = true;
  // Keeps the grabbed spot under the pointer: a tool at x 2 pressed at x 1.5 has offset 0.5, and
  // with the pointer at x 4 it is placed at 4.5. The difference in z is carried along in the same
  // way.
  offset = transform()->position() - PointerWorldPoint();
  if (PlayObj* p = playObj.get()) p->TriggerEvent(PlayObj::Event::INTERACTIVE);
}

void Tool::OnMouseUp() {
  if (ToolLock* lock = toolLock.get()) {
    // IsLocked is more than a query: it may spend coins, ask for an ad or open the popup, so it is
    // called once per release. `active` needs no reset on this path because OnMouseDown refuses a
    // locked tool.
    if (lock->IsLocked()) {
      state = GameState::DISABLED;
      return;
    }
  }
  if (auto* sk = skeletonAnimation.get())
    if (auto* st = sk->state()) st->SetAnimation(0, "idle", true);
  active = false;
}

void Tool::Update() {
  // Catches the change from held to released once. It stands before the state checks so that the
  // particles also stop when the tool is disabled in the meantime.
  if (wasActive && !active)
    if (PlayObj* p = playObj.get()) p->StopParticles(PlayObj::Event::INTERACTIVE);
  wasActive = active;

  // A coin payment leaves the lock ENABLED, so this wait ends at the next update; an ad or the
  // popup takes longer. Motion resumes one frame after the state changes.
  if (state == GameState::DISABLED) {
    ToolLock* lock = toolLock.get();
    if (lock && lock->state == ToolLock::GameState::ENABLED) {
      state = GameState::ENABLED;
      if (lock->purchaseMade) {
        lock->purchaseMade = false;
        SavePurchases();
      }
    }
    return;
  }
  if (state != GameState::ENABLED || disabled) return;

  if (skeletonAnimation && GetComponent<engine::MeshRenderer>()) {
    auto* box = GetComponent<engine::BoxCollider2D>();
    // A width near 0 or of exactly 1 counts as not yet fitted, so a skeleton's mesh is measured
    // again each frame until its bounds give another width.
    if (box && (box->size.x < 0.01f || box->size.x == 1)) {
      engine::Transform* tr = transform();
      const engine::Quaternion rotation = tr->rotation();
      tr->SetRotation(engine::Quaternion::identity());
      FitCollider(GetComponent<engine::MeshRenderer>()->bounds().size());
      tr->SetRotation(rotation);
    }
  }

  if (!playObj) playObj = GetComponent<PlayObj>();
  PlayObj* p = playObj.get();
  if (!p) return;
  // MoveTowards stops at the target without overshooting. A frame of 0.02 seconds moves the
  // released tool at most 0.4 units.
  if (active)
    p->SetPosition(PointerWorldPoint() + offset);
  else
    p->SetPosition(
        Vector3::MoveTowards(p->position(), startingPos, RETURN_SPEED * engine::Time::deltaTime()));
}

void Tool::OnDestroy() {
  // Leaving the scene in the frame of an unlock: the tool never saw the lock
  // idle again, but the coins are spent (or the ad watched).
  if (state != GameState::DISABLED) return;
  if (ToolLock* lock = toolLock.get())
    if (lock->purchaseMade) {
      lock->purchaseMade = false;
      SavePurchases();
    }
}

void Tool::SavePurchases() {
  const PlayObj* p = playObj.get();
  if (!p) return;
  Template* scene = Template::activeInstance.get();
  // While the scene goes, activeInstance may already be empty; the id noted in Start then gives
  // the same key.
  const std::string key = PurchasedToolsKey(scene ? scene->sceneID : scene_id_);
  // A drawing or colouring template keeps the scene's list.
  engine::Camera* main = engine::Camera::main();
  std::vector<int>* list = nullptr;
  if (auto* t40 = main ? main->GetComponent<Template40>() : nullptr)
    list = &t40->unlockedToolsList;
  else if (auto* t44 = main ? main->GetComponent<Template44>() : nullptr)
    list = &t44->unlockedToolsList;
  if (list) {
    // The template's list grows even when nothing can be stored, so the unlock is known there for
    // the rest of the scene. A repeated id may be written here; ParsePurchasedTools drops it on
    // reading.
    list->push_back(p->imgID);
    if (engine::SceneObject::Find("WimoWORKS"))
      WimoWORKS::SavedData::SetString(key, FormatPurchasedTools(*list));
    return;
  }
  // Without one the stored list is the scene's list.
  if (!engine::SceneObject::Find("WimoWORKS")) return;
  // A key without a value reads as "", which parses to an empty list, so the first purchase of
  // imgID 3 is stored as "3".
  std::vector<int> ids = ParsePurchasedTools(WimoWORKS::SavedData::GetString(key, ""));
  if (std::find(ids.begin(), ids.end(), p->imgID) == ids.end()) ids.push_back(p->imgID);
  WimoWORKS::SavedData::SetString(key, FormatPurchasedTools(ids));
}

}  // namespace game
