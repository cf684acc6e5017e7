/*
 * Lets the player drag a crayon and hands its paint settings to the colouring layer. A press
 * stores the grab offset and sets the layer's colour and brush width; Update then moves the crayon
 * each frame according to `followingMouse`, which a release clears. Start has to run first, since
 * it fetches the components and records the resting place. A release that meets a lock parks
 * `state` at DISABLED until Update sees the lock enabled again.
 */
#include "game/activities/template44_tool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/time.h"
#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/activities/painting_templates.h"
#include "game/activities/template44_layer.h"
#include "game/activities/tool.h"
#include "game/activities/tool_lock.h"
#include "game/objects/play_obj.h"
#include "game/templates/template.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

using engine::Vector3;

namespace {

Vector3 PointerWorldPoint() {
  const Vector3 screen = engine::Input::mousePosition();
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->ScreenToWorldPoint(screen) : screen;
}

}  // namespace

// The whole text must be decimal digits: from_chars stops at the x of "0xFF0000", so that fails,
// as do a minus sign and a number past 32 bits. "16711680" is 0xFF0000 and gives (1, 0, 0). Bits
// above the lowest 24 are ignored.
bool Template44Tool::ParseToolColor(const std::string& text, engine::Color& out) {
  uint32_t v = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto r = std::from_chars(first, last, v);
  if (first == last || r.ec != std::errc() || r.ptr != last) {
    out = {0, 0, 0, 1};
    return false;
  }
  out = {static_cast<float>((v >> 16) & 255u) / 255.0f, static_cast<float>((v >> 8) & 255u) / 255.0f,
         static_cast<float>(v & 255u) / 255.0f, 1};
  return true;
}

void Template44Tool::Start() {
  engine::Transform* tr = transform();
  startingPos = tr->position();
  const Vector3 e = tr->rotation().eulerAngles();
  auto wrap = [](float deg) {
    // fmod keeps the sign of its input, so a negative angle needs a full turn added: -90 becomes
    // 270.
    const float d = std::fmod(deg, 360.0f);
    return d < 0 ? d + 360.0f : d;
  };
  startingRot = {wrap(e.x), wrap(e.y), wrap(e.z)};
  startingScale = tr->localScale();
  playObj = GetComponent<PlayObj>();
  toolLock = GetComponent<ToolLock>();
  circleCollider = GetComponent<engine::CircleCollider2D>();
  layer = engine::SceneObject::FindObjectOfType<Template44Layer>();
  renderer = GetComponent<engine::Renderer>();
  engine::Input::SetMultiTouchEnabled(false);
}

Vector3 Template44Tool::Position() const {
  const PlayObj* p = playObj.get();
  return p ? p->position() : transform()->position();
}

void Template44Tool::SetPositionTo(Vector3 p) {
  if (PlayObj* po = playObj.get())
    po->SetPosition(p);
  else
    transform()->SetPosition(p);
}

bool Template44Tool::IsPlayObjLocked() const {
  const PlayObj* p = playObj.get();
  return p && (p->lockedWithAd || p->lockedWithCoins > 0);
}

void Template44Tool::MoveToTopLayer(bool top) {
  if (engine::Renderer* r = renderer.get()) r->sortingOrder = top ? TOP_LAYER : BOTTOM_LAYER;
}

void Template44Tool::PlayInteractiveEffect(bool play) {
  PlayObj* p = playObj.get();
  if (!p) return;
  if (play)
    p->TriggerEvent(PlayObj::Event::INTERACTIVE);
  else
    p->StopParticle(PlayObj::Event::INTERACTIVE);
}

void Template44Tool::OnMouseDown() {
  if (IsPlayObjLocked() || !canFollowMouse) return;
  followingMouse = true;
  MoveToTopLayer(true);
  // Keeps the grabbed spot under the pointer: a crayon at x = 2 taken at x = 2.5 gets an offset of
  // -0.5, which Update adds to the pointer's position.
  offset = Position() - PointerWorldPoint();
  SetColor();
  if (Template44Layer* l = layer.get()) l->activeTool = this;
}

void Template44Tool::OnMouseUp() {
  if (ToolLock* lock = toolLock.get()) {
    if (lock->IsLocked()) {
      state = GameState::DISABLED;
      // Returns before the layer's `activeTool` is touched, so releasing a locked crayon does not
      // deselect another one.
      return;
    }
  }
  if (Template44Layer* l = layer.get()) l->activeTool = nullptr;
  followingMouse = false;
  MoveToTopLayer(false);
  if (PlayObj* p = playObj.get()) p->StopParticle(PlayObj::Event::INTERACTIVE);
}

void Template44Tool::SetColor() {
  Template44Layer* l = layer.get();
  if (!l) return;
  if (magicColor) {
    // Initialised only on entry to magic mode, so picking the magic crayon again does not restart
    // the colour walk.
    if (!l->isMagic) l->InitMagicColor();
    l->isMagic = true;
  } else {
    l->isMagic = false;
    engine::Color c;
    if (!ParseToolColor(toolColor, c) && !warned_color_) {
      warned_color_ = true;
      engine::Debug::LogError("Template44Tool '" + gameObject()->name() + "': toolColor '" +
                              toolColor + "' is not a decimal 0xRRGGBB; painting black");
    }
    l->SelectedColor = {c.r, c.g, c.b, l->brushOpacity};
    l->colorSelected = true;
  }
  const float radius = circleCollider ? circleCollider->radius : 0.0f;
  // The cast drops the fraction: a radius of 0.25 at scale 0.5 gives 12.5 and so a width of 12.
  // Without a collider the width is 0.
  l->brushWidth = static_cast<int>(radius * 100 * transform()->localScale().x);
}

void Template44Tool::Update() {
  if (followingMouse)
    SetPositionTo(PointerWorldPoint() + offset);
  else
    SetPositionTo(
        Vector3::MoveTowards(Position(), startingPos, MOVEMENT_SPEED * engine::Time::deltaTime()));

  if (state == GameState::DISABLED) {
    ToolLock* lock = toolLock.get();
    if (lock && lock->state == ToolLock::GameState::ENABLED) {
      state = GameState::ENABLED;
      // The flag is consumed here, so one purchase is handled once; a lock that closes without a
      // purchase just re-enables the crayon.
      if (lock->purchaseMade) {
        lock->purchaseMade = false;
        SetColor();
        SavePurchases();
      }
    }
  }
}

void Template44Tool::SavePurchases() {
  const PlayObj* p = playObj.get();
  if (!p) return;
  Template* scene = Template::activeInstance.get();
  const std::string key = Tool::PurchasedToolsKey(scene ? scene->sceneID : "");
  engine::Camera* main = engine::Camera::main();
  if (Template44* t = main ? main->GetComponent<Template44>() : nullptr) {
    // A Tool on the same crayon may have appended it already; the reader
    // reads each id once.
    t->unlockedToolsList.push_back(p->imgID);
    // The template's list has already grown by now; without this object the new id stays in memory
    // and is not stored.
    if (engine::SceneObject::Find("WimoWORKS"))
      WimoWORKS::SavedData::SetString(key, Tool::FormatPurchasedTools(t->unlockedToolsList));
    return;
  }
  // Without a colouring template the stored list is the scene's list.
  if (!engine::SceneObject::Find("WimoWORKS")) return;
  std::vector<int> ids = Tool::ParsePurchasedTools(WimoWORKS::SavedData::GetString(key, ""));
  if (std::find(ids.begin(), ids.end(), p->imgID) == ids.end()) ids.push_back(p->imgID);
  WimoWORKS::SavedData::SetString(key, Tool::FormatPurchasedTools(ids));
}

}  // namespace game
