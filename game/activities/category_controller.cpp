/*
 * Turns taps on menu cells and saved records into items in the scene. ActivateItem first lets
 * ClickedOnAlreadySelectedItem finish a repeated tap; otherwise it puts away what was shown, swaps
 * in a copy from SpawnCloneItem when decorating, and records the result in currentlyActive. The
 * template shares two things with these lists: the falling depth counter that separates placed
 * items and the draw list fed by AppendToDrawn. Scrolling and arrows both depend on ContentFits.
 */
#include "game/activities/category_controller.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/rect_transform.h"
#include "game/activities/decorate_item.h"
#include "game/activities/default_sound.h"
#include "game/activities/scroll_view_arrow.h"
#include "game/objects/button.h"
#include "game/objects/play_obj.h"
#include "game/templates/template45_base.h"

namespace game {

namespace {

constexpr float kZStep = 0.001f;

engine::RectTransform* ContentOf(engine::ScrollRect* s) {
  return s ? s->content.get() : nullptr;
}

// A scroll rect without a viewport is measured by its own rectangle.
engine::RectTransform* ViewOf(engine::ScrollRect* s) {
  if (!s) return nullptr;
  if (engine::RectTransform* v = s->viewport.get()) return v;
  return s->GetComponent<engine::RectTransform>();
}

// Shown by its animation: the item starts transparent.
void RevealByAnimation(engine::SceneObject* item) {
  PlayObj* p = item->GetComponent<PlayObj>();
  // An item without an animator keeps its colour, because the zero alpha below is left for the
  // animation to raise.
  if (!p || !p->hasAnimator()) return;
  p->TriggerEvent(PlayObjEvent::INTERACTIVE);
  if (auto* r = item->GetComponent<engine::SpriteRenderer>()) r->color = {1, 1, 1, 0};
}

}  // namespace

void CategoryController::Start() {
  state = GameState::ENABLED;
  audioSource = gameObject()->AddComponent<engine::AudioSource>();
  audioSource->loop = false;
  audioSource->play_on_awake = false;
  Template45Base* t = Template45Base::First();
  // With no template in the scene the list decorates. ActivateItemsOnStart sets the mode again
  // from its own argument.
  decorateMode = !(t && t->dressupMode);
}

void CategoryController::Update() {
  auto* scroll = GetComponent<engine::ScrollRect>();
  // Checked each frame, so a list that grows past its view becomes scrollable again even after
  // CheckToActivateArrows switched it off.
  if (!scroll) return;
  // A list that fits stays still (its arrows are hidden too).
  if (state == GameState::ENABLED)
    scroll->SetEnabled(!ContentFits());
  else if (state == GameState::POPUP_BUY || state == GameState::POPUP_GET_MONEY)
    scroll->SetEnabled(false);
}

bool CategoryController::ContentFits() const {
  auto* scroll = GetComponent<engine::ScrollRect>();
  engine::RectTransform* content = ContentOf(scroll);
  engine::RectTransform* view = ViewOf(scroll);
  // A list that cannot be measured counts as fitting, which keeps it still and makes StartScroll
  // leave at once.
  if (!content || !view) return true;
  const engine::Rect c = content->rect();
  const engine::Rect v = view->rect();
  return c.width <= v.width && c.height <= v.height;
}

void CategoryController::SetSelectedColor(engine::Image* itemBg, bool selected) {
  if (!itemBg) return;
  // A cell with a sprite is tinted and stays opaque; one without is a plain white area, so its
  // selection shows as alpha falling from 0.5 to 0.25.
  const bool sprite = itemBg->sprite != nullptr;
  if (selected)
    itemBg->color = sprite ? engine::Color{193 / 255.0f, 160 / 255.0f, 202 / 255.0f, 1}
                           : engine::Color{1, 1, 1, 0.25f};
  else
    itemBg->color = sprite ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0.5f};
}

void CategoryController::SetWorldZ(engine::SceneObject* item, float z) {
  engine::Vector3 p = item->transform()->position();
  p.z = z;
  PlaceAt(item, p);
}

// A DecorateItem is moved through its own MoveTo alone. For other items the transform is set and a
// PlayObj, if there is one, is given the same point.
void CategoryController::PlaceAt(engine::SceneObject* item, engine::Vector3 p) {
  if (auto* d = item->GetComponent<DecorateItem>()) {
    d->MoveTo(p);
    return;
  }
  item->transform()->SetPosition(p);
  if (auto* play = item->GetComponent<PlayObj>()) play->SetPosition(p);
}

void CategoryController::AppendToDrawn(engine::SceneObject* item) {
  // Columns are lists of the menu, not placed items, so they stay out of the draw list. Null is
  // accepted because ActivateItem may end without an item.
  if (!item || item->GetComponent<engine::ScrollRect>()) return;
  if (Template45Base* t = Template45Base::First()) t->itemsToDrawInSmart.emplace_back(item);
}

void CategoryController::ActivateItem(engine::SceneObject* item, engine::Image* itemBg,
                                      std::optional<Template45Item> itemData) {
  // Taps are dropped while a popup state is set, before any sound or pulse.
  if (state != GameState::ENABLED) return;
  if (itemBg)
    if (auto* b = itemBg->GetComponent<Button>()) b->ForcePulsate();
  PlayDefaultSound(audioSource.get(), &ScriptableDefaultSounds::builderClick);
  if (ClickedOnAlreadySelectedItem(item, itemBg, itemData)) return;

  if (engine::SceneObject* shown = currentlyActive.get()) {
    // Dress-up shows one piece at a time, so the earlier one goes. Decorations stay where they
    // were placed, and only an open column is closed.
    if (!decorateMode || shown->GetComponent<CategoryController>()) shown->SetActive(false);
    SetSelectedColor(itemBg, false);
  }
  // A cell may have no item: the steps above still put the earlier piece away, and currentlyActive
  // ends up empty.
  if (item) {
    if (auto* column = item->GetComponent<CategoryController>()) column->CheckToActivateArrows();
    if (auto* d = item->GetComponent<DecorateItem>(); d && d->appearSound && audioSource) {
      audioSource->clip = d->appearSound;
      audioSource->volume = d->appearSoundVolume;
      audioSource->Play();
    }
    if (decorateMode) {
      if (auto* d = item->GetComponent<DecorateItem>()) {
        const bool again = d->alreadySpawned;
        d->alreadySpawned = true;
        // From here on item is the copy, so currentlyActive will not match the cell's original. A
        // second tap on the same cell therefore comes through here again, now with again true, and
        // its copy is scattered around the spawn point.
        if (engine::SceneObject* copy = SpawnCloneItem(item, itemData, again)) item = copy;
      }
      if (Template45Base* t = Template45Base::First()) {
        // Successive placements get different depths: starting from 0, the next two are -0.001 and
        // -0.002.
        t->decorateItemsZIndex -= kZStep;
        SetWorldZ(item, t->decorateItemsZIndex);
      }
    }
    if (auto* d = item->GetComponent<DecorateItem>()) {
      d->alreadySpawned = true;
      d->itemData = itemData;
      // Made transparent before it is activated, so that it does not appear before its animation
      // begins.
      RevealByAnimation(item);
    }
    item->SetActive(true);
    SetSelectedColor(itemBg, true);
  }
  currentlyActive = item;
  AppendToDrawn(item);
}

bool CategoryController::ClickedOnAlreadySelectedItem(
    engine::SceneObject* item, engine::Image* itemBg,
    const std::optional<Template45Item>& itemData) {
  // Null never counts as selected, so an empty cell always takes the full path in ActivateItem.
  if (!item || item != currentlyActive.get()) return false;
  // An open column stays open; the tap is used up without closing it.
  if (item->GetComponent<CategoryController>()) return true;
  if (decorateMode) {
    SpawnCloneItem(item, itemData, true);
    return true;
  }
  // In dress-up mode a second tap takes the piece off and leaves nothing selected.
  item->SetActive(false);
  SetSelectedColor(itemBg, false);
  currentlyActive.reset();
  AppendToDrawn(item);
  return true;
}

engine::Vector3 CategoryController::RandomSpawnPosition(engine::Vector3 p) {
  const float angle = 2 * float(M_PI) * engine::Random::value();
  float z = p.z;
  if (Template45Base* t = Template45Base::First()) {
    t->decorateItemsZIndex -= kZStep;
    z = t->decorateItemsZIndex;
  }
  // The offset is up to a fifth of each coordinate, so it grows with the distance from the origin:
  // x = 2 lands between 1.6 and 2.4, while x = 0 stays at 0.
  return {p.x + p.x * std::cos(angle) / 5, p.y + p.y * std::sin(angle) / 5, z};
}

engine::SceneObject* CategoryController::SpawnCloneItem(
    engine::SceneObject* item, const std::optional<Template45Item>& itemData, bool isNew) {
  if (!item) return nullptr;
  auto* source = item->GetComponent<DecorateItem>();
  engine::Vector3 point = source ? source->spawnPosition : engine::Vector3{};
  // A spawn position of exactly zero means none was set, and the item's own position is used.
  if (point == engine::Vector3{}) point = item->transform()->position();
  if (isNew) point = RandomSpawnPosition(point);
  engine::SceneObject* copy = engine::Instantiate(item, point, item->transform()->rotation());
  if (!copy) return nullptr;
  // The source may be an inactive menu item, so the copy is switched on explicitly.
  copy->SetActive(true);
  if (auto* d = copy->GetComponent<DecorateItem>()) {
    d->canFollowMouse = true;
    d->itemData = itemData;
    d->MoveTo(point);
  } else if (auto* play = copy->GetComponent<PlayObj>()) {
    play->SetPosition(point);
  }
  AppendToDrawn(copy);
  RevealByAnimation(copy);
  return copy;
}

void CategoryController::ActivateItemsOnStart(engine::SceneObject* item, engine::Image* itemBg,
                                              const Template45Item& data, bool dressupMode) {
  // Dress-up restores the item itself and marks it as selected. Decorating may restore one item
  // several times: with a DecorateItem, the first record uses the original and later ones use
  // copies, so three records give the original and two copies.
  decorateMode = !dressupMode;
  if (dressupMode) {
    if (item) {
      item->SetActive(true);
      if (auto* d = item->GetComponent<DecorateItem>()) d->alreadySpawned = true;
    }
    SetSelectedColor(itemBg, true);
    currentlyActive = item;
  } else if (item) {
    const engine::Vector3 at{float(data.pos_x), float(data.pos_y), float(data.depth_index)};
    auto* d = item->GetComponent<DecorateItem>();
    if (d && d->alreadySpawned) {
      // Passing false skips the random offset and leaves the shared depth counter alone; the saved
      // position and depth are applied right after.
      if (engine::SceneObject* copy = SpawnCloneItem(item, data, false)) {
        PlaceAt(copy, at);
        item = copy;
      }
    } else {
      item->SetActive(true);
      if (d) {
        d->alreadySpawned = true;
        d->itemData = data;
      }
      PlaceAt(item, at);
    }
  }
  AppendToDrawn(item);
}

void CategoryController::CheckToActivateArrows() {
  auto* scroll = GetComponent<engine::ScrollRect>();
  const bool fits = ContentFits();
  for (const auto& ref : myArrows) {
    engine::SceneObject* arrow = ref.get();
    if (!arrow) continue;
    if (fits) {
      if (scroll) scroll->SetEnabled(false);
      arrow->SetActive(false);
    } else if (arrow->activeSelf()) {
      if (auto* a = arrow->GetComponent<ScrollViewArrow>()) a->AssignScrollRect(scroll);
    }
  }
}

void CategoryController::AssignArrow(engine::SceneObject* arrow) {
  // A list keeps at most two arrows; further ones and null are ignored.
  if (arrow && myArrows.size() < 2) myArrows.emplace_back(arrow);
}

engine::Routine CategoryController::StartScroll() {
  // Held as references because the list may be destroyed between frames.
  engine::Ref<engine::ScrollRect> scroll(GetComponent<engine::ScrollRect>());
  if (ContentFits()) co_return;
  engine::Ref<engine::RectTransform> content(ContentOf(scroll.get()));
  engine::RectTransform* view = ViewOf(scroll.get());
  if (!content || !view) co_return;
  // With content 900 high in a view of 400 the list starts at y = 500 and, at 1100 units per
  // second, glides back in about 0.45 s.
  content->SetAnchoredPosition({0, content->rect().height - view->rect().height});
  engine::Vector2 left = content->anchoredPosition();
  while (engine::RectTransform* c = content.get()) {
    engine::Vector2 now = c->anchoredPosition();
    // A position other than the one left last frame means something else moved the list, such as a
    // drag, and the hint gives way to it.
    if (!(now == left) || now.y <= 0) co_return;
    now.y -= HINT_SPEED * engine::Time::deltaTime();
    c->SetAnchoredPosition(now);
    left = c->anchoredPosition();
    co_await engine::NextFrame();
  }
}

}  // namespace game
