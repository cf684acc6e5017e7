/*
 * Builds and lays out the scrolling menus of a scene: a main list of cells and, beside it, one
 * column of item cells per category. When authoring, AddMainCategory fills this object's own list
 * first, and the AddSecondaryCategory calls follow in category order, because `categoriesFilled`
 * ties the next column to the next cell. Both make their cells through AddNewImage and link them
 * to a CategoryController. At run time Start may activate a first item, then finds and places the
 * scroll arrows by object name, and last starts the lists scrolling.
 */
#include "game/activities/scroll_view.h"

#include <algorithm>
#include <string>

#include "engine/core/application.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/activities/category_controller.h"
#include "game/activities/scroll_view_arrow.h"
#include "game/activities/scroll_view_item.h"
#include "game/objects/button.h"
#include "game/objects/play_obj.h"
#include "game/templates/template45_base.h"

namespace game {

namespace {

// Returns a new child of `parent` with a RectTransform; the local position repeats the anchored
// one with z at 0.
engine::SceneObject* MakeRect(const std::string& name, engine::Transform* parent,
                              engine::Vector2 size, engine::Vector2 anchored) {
  engine::SceneObject* o = engine::SceneObject::Create(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(anchored);
  o->transform()->SetLocalPosition({anchored.x, anchored.y, 0});
  return o;
}

// The sprite an authoring object shows (its sprite renderer or image).
std::shared_ptr<engine::Sprite> SpriteOf(engine::SceneObject* o) {
  if (!o) return nullptr;
  // A sprite renderer decides the result even when its sprite is null; the image is looked at just
  // when there is no renderer.
  if (auto* r = o->GetComponent<engine::SpriteRenderer>()) return r->sprite;
  if (auto* i = o->GetComponent<engine::Image>()) return i->sprite;
  return nullptr;
}

engine::SceneObject* MakeBadge(const std::string& name, engine::Transform* parent,
                               std::shared_ptr<engine::Sprite> sprite, engine::Vector2 size,
                               engine::Vector2 anchored, float scale) {
  engine::SceneObject* o = MakeRect(name, parent, size, anchored);
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  // Badges lie over the cell's picture, so they must not take the pointer from it.
  image->raycastTarget = false;
  // A zero z scale would make the badge's matrix singular; depth plays no part.
  o->transform()->SetLocalScale({scale, scale, 1});
  return o;
}

// Height in texture pixels, or 0 when any link of the chain is absent, in which case the arrow
// gets no offset for its own size.
float SpriteHeight(engine::SceneObject* o) {
  auto* r = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!r || !r->sprite || !r->sprite->texture()) return 0;
  return float(r->sprite->texture()->height());
}

// A play object's own scale takes precedence over the transform's. `o` must not be null.
engine::Vector3 BaseScale(engine::SceneObject* o) {
  if (auto* p = o->GetComponent<PlayObj>()) return p->scale();
  return o->transform()->localScale();
}

void PlaceBase(engine::SceneObject* o, engine::Vector3 at, bool turn) {
  o->transform()->SetPosition(at);
  if (turn) o->transform()->SetEulerAngles({0, 0, 90});
  // The play object is given the same position and angles, so its placement agrees with the
  // transform's.
  if (auto* p = o->GetComponent<PlayObj>()) {
    p->SetPosition(at);
    if (turn) p->SetEulerAngles({0, 0, 90});
  }
}

}  // namespace

// Asks the scroll rect first and otherwise takes the first child of the first child, which is the
// viewport and content nesting that CreateList builds. Null when either level has no child.
engine::RectTransform* ScrollView::ContentOf(engine::SceneObject* list) {
  if (!list) return nullptr;
  if (auto* s = list->GetComponent<engine::ScrollRect>())
    if (engine::RectTransform* c = s->content.get()) return c;
  engine::Transform* t = list->transform();
  if (t->childCount() == 0 || t->GetChild(0)->childCount() == 0) return nullptr;
  return t->GetChild(0)->GetChild(0)->GetComponent<engine::RectTransform>();
}

ScrollView::LockType ScrollView::LockOf(engine::SceneObject* item, int* price) {
  *price = 0;
  PlayObj* p = item ? item->GetComponent<PlayObj>() : nullptr;
  if (!p) return LockType::LOCKED_NONE;
  // A coin price wins over the ad lock when both are set. An item that is null, such as the one of
  // the remove cell, counts as unlocked with price 0.
  if (p->lockedWithCoins > 0) {
    *price = p->lockedWithCoins;
    return LockType::LOCKED_WITH_COINS;
  }
  return p->lockedWithAd ? LockType::LOCKED_WITH_AD : LockType::LOCKED_NONE;
}

void ScrollView::Start() {
  if (!scrollViewPrefab) engine::Debug::LogWarning("Missing Scroll View Prefab");
  if (!backgroundSprite) engine::Debug::LogWarning("Missing Background Sprite");
  if (!removeItemSprite) engine::Debug::LogWarning("Missing Remove Item Sprite");
  if (auto* canvas = GetComponentInParent<engine::Canvas>())
    canvas->worldCamera = engine::Camera::main();

  Template45Base* t = Template45Base::First();
  auto* own = GetComponent<CategoryController>();
  if (t && t->addFirstItem && own) {
    ScrollViewItem* first = nullptr;
    // Two cells are looked at because the first may be the remove cell, whose item is null; the
    // second then supplies the first real item.
    for (size_t i = 0; i < std::min<size_t>(2, categories.size()) && !first; ++i)
      if (engine::SceneObject* c = categories[i].get())
        if (auto* cell = c->GetComponent<ScrollViewItem>(); cell && cell->item) first = cell;
    if (first) own->ActivateItem(first->item.get(), first->Background(), first->ItemData());
  }
  // Comes after the activation above because it reads the list's `currentlyActive`, and before the
  // loop below so the arrows are in place when the lists check them.
  SetupArrows();
  for (CategoryController* list : engine::SceneObject::FindObjectsOfType<CategoryController>()) {
    list->CheckToActivateArrows();
    StartRoutine(list->StartScroll());
  }
}

// Finds the arrows again from scratch. The four refs are reset first, so an arrow that is no
// longer in the scene does not stay referenced.
void ScrollView::SetupArrows() {
  scrollCatArrowUp.reset();
  scrollCatArrowDown.reset();
  scrollItemArrowUp.reset();
  scrollItemArrowDown.reset();
  for (ScrollViewArrow* a : engine::SceneObject::FindObjectsOfType<ScrollViewArrow>()) {
    const std::string& n = a->gameObject()->name();
    if (n == "scroll_cat_up_btn") scrollCatArrowUp = a->gameObject();
    if (n == "scroll_cat_dn_btn") scrollCatArrowDown = a->gameObject();
    if (n == "scroll_itm_up_btn") scrollItemArrowUp = a->gameObject();
    if (n == "scroll_itm_dn_btn") scrollItemArrowDown = a->gameObject();
  }
  auto* ownRect = GetComponent<engine::RectTransform>();
  if (!scrollCatArrowUp) {
    // Without category arrows this object's own list is the one holding items, so the item arrows
    // are placed along it.
    if (scrollItemArrowUp) PlaceArrows(scrollItemArrowUp.get(), scrollItemArrowDown.get(), ownRect);
    return;
  }
  PlaceArrows(scrollCatArrowUp.get(), scrollCatArrowDown.get(), ownRect);
  auto* ownScroll = GetComponent<engine::ScrollRect>();
  for (engine::SceneObject* a : {scrollCatArrowUp.get(), scrollCatArrowDown.get()})
    if (auto* arrow = a ? a->GetComponent<ScrollViewArrow>() : nullptr)
      arrow->AssignScrollRect(ownScroll);
  auto* own = GetComponent<CategoryController>();
  engine::SceneObject* open = own ? own->currentlyActive.get() : nullptr;
  // With no open column there is nothing to align the item arrows to, and they stay where they
  // are.
  if (!open) return;
  PlaceArrows(scrollItemArrowUp.get(), scrollItemArrowDown.get(),
              open->GetComponent<engine::RectTransform>());
  auto* openScroll = open->GetComponent<engine::ScrollRect>();
  for (engine::SceneObject* a : {scrollItemArrowUp.get(), scrollItemArrowDown.get()})
    if (auto* arrow = a ? a->GetComponent<ScrollViewArrow>() : nullptr)
      arrow->AssignScrollRect(openScroll);
}

// Puts `top` and `bottom` at the two ends of `rect`, centred across its width. The sums take the
// rect's position as its top left corner, the pivot that CreateList sets. Either arrow may be null
// and is then skipped; a null rect moves nothing.
void ScrollView::PlaceArrows(engine::SceneObject* top, engine::SceneObject* bottom,
                             engine::RectTransform* rect) {
  if (!rect) return;
  const engine::Vector3 p = rect->transform()->position();
  const engine::Vector2 size{rect->rect().width, rect->rect().height};
  const engine::Vector3 s = rect->transform()->localScale();
  if (top) {
    const float t = SpriteHeight(top);
    const engine::Vector3 k = BaseScale(top);
    // Dividing by 200 is half the width at 100 rect units per world unit, and by 400 a quarter of
    // the arrow's height at the same rate. For an upright list with width 200, arrow height 80 and
    // scales of 1, the arrow goes 1 right of the corner and 0.2 above it.
    engine::Vector3 at = horizontal
                             ? engine::Vector3{p.x - t / 400 * k.x, p.y + size.x / 200 * s.x, 0}
                             : engine::Vector3{p.x + size.x / 200 * s.x, p.y + t / 400 * k.y, 0};
    at.z = -1.5f;
    PlaceBase(top, at, horizontal);
  }
  if (bottom) {
    const float b = SpriteHeight(bottom);
    const engine::Vector3 k = BaseScale(bottom);
    // In a horizontal menu the list is turned, so its height runs along x. Upright, a height of
    // 600 and an arrow of 80 at scale 1 give 6 - 0.2 = 5.8 below the corner.
    engine::Vector3 at = horizontal ? engine::Vector3{p.x + size.y / 100 * s.y - b / 400 * k.y,
                                                      p.y + size.x / 200 * s.x, 0}
                                    : engine::Vector3{p.x + size.x / 200 * s.x,
                                                      p.y - size.y / 100 * s.y + b / 400 * k.y, 0};
    at.z = -1.5f;
    PlaceBase(bottom, at, horizontal);
  }
}

// --- Authoring ---

engine::SceneObject* ScrollView::CreateList(const std::string& name, engine::Transform* parent,
                                            engine::Vector2 position, engine::Vector2 size) {
  engine::SceneObject* list = MakeRect(name, parent, size, position);
  auto* rt = list->GetComponent<engine::RectTransform>();
  rt->SetPivot({0, 1});
  // Set again after the pivot, so that the position refers to the top left corner.
  rt->SetAnchoredPosition(position);
  auto* scroll = list->AddComponent<engine::ScrollRect>();
  // Vertical even for horizontal menus: those are upright lists turned by 90 degrees, not lists
  // that scroll sideways.
  scroll->horizontal = false;
  scroll->movementType = engine::MovementType::Clamped;
  scroll->inertia = false;
  list->AddComponent<CategoryController>();
  engine::SceneObject* view = MakeRect("viewport", list->transform(), {0, 0}, {0, 0});
  auto* vr = view->GetComponent<engine::RectTransform>();
  // Anchors at opposite corners with a zero size make the viewport follow the list's size.
  vr->SetAnchorMin({0, 0});
  vr->SetAnchorMax({1, 1});
  vr->SetPivot({0, 1});
  // A clear image: the whole list takes drags, not only its cells.
  view->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
  view->AddComponent<engine::RectMask2D>();
  engine::SceneObject* content = MakeRect("content", view->transform(), {0, 0}, {0, 0});
  auto* cr = content->GetComponent<engine::RectTransform>();
  // Stretched across the top of the viewport; the width follows it, and the height stays 0 until a
  // fill method sets it from the number of cells.
  cr->SetAnchorMin({0, 1});
  cr->SetAnchorMax({1, 1});
  cr->SetPivot({0.5f, 1});
  scroll->viewport = vr;
  scroll->content = cr;
  return list;
}

// `size` is a scale factor, not a length: the rect keeps BACKGROUND_SIZE and the cell placed
// inside shrinks or grows with it.
engine::SceneObject* ScrollView::CreateImageBackground(engine::Transform* parent, float y,
                                                       float size) {
  engine::SceneObject* bg =
      MakeRect("background", parent, {BACKGROUND_SIZE, BACKGROUND_SIZE}, {0, y});
  bg->transform()->SetLocalScale({size, size, 1});
  auto* image = bg->AddComponent<engine::Image>();
  image->sprite = backgroundSprite;
  // Without a sprite the background is half-clear white, so the cell still shows where it is.
  if (!backgroundSprite) image->color = {1, 1, 1, 0.5f};
  auto* button = bg->AddComponent<Button>();
  button->enabledClick = false;
  // The button's tap comes through a collider around the whole cell.
  auto* box = bg->AddComponent<engine::BoxCollider>();
  box->size = {BACKGROUND_SIZE, BACKGROUND_SIZE, 0};
  return bg;
}

// Returns the inner picture object, not the background around it. The fill methods depend on this:
// they find ScrollViewItem on the result and reach the background through parentObject().
engine::SceneObject* ScrollView::AddNewImage(engine::Transform* parent,
                                             const std::shared_ptr<engine::Sprite>& sprite, float y,
                                             float size, LockType lock, int price) {
  engine::SceneObject* bg = CreateImageBackground(parent, y, size);
  engine::Vector2 fit{CELL_SIZE, CELL_SIZE};
  if (sprite && sprite->rect().width > 0 && sprite->rect().height > 0) {
    const float w = sprite->rect().width, h = sprite->rect().height;
    // The longer side fills the cell and the other keeps the proportion: a 200 by 100 sprite
    // becomes CELL_SIZE by half of CELL_SIZE. A missing or empty sprite keeps the full square,
    // which also avoids dividing by zero.
    fit = w >= h ? engine::Vector2{CELL_SIZE, CELL_SIZE * h / w}
                 : engine::Vector2{CELL_SIZE * w / h, CELL_SIZE};
  }
  engine::SceneObject* cell = MakeRect("image", bg->transform(), fit, {0, 0});
  // Undoes the 90 degree turn of a horizontal list, so the picture stands upright.
  if (horizontal) cell->transform()->SetLocalEulerAngles({0, 0, -90});
  auto* image = cell->AddComponent<engine::Image>();
  image->sprite = sprite;
  auto* box = cell->AddComponent<engine::BoxCollider>();
  // The collider covers the whole square whatever the picture's proportions, so a narrow picture
  // is as easy to hit as a square one.
  box->size = {CELL_SIZE, CELL_SIZE, 0};
  cell->AddComponent<ScrollViewItem>();
  // The lock parts become children of the cell and so share its turn and scale.
  CreateItemLock(cell, lock, price);
  return cell;
}

// Adds nothing for an unlocked item; `price` is used just for the coin lock.
void ScrollView::CreateItemLock(engine::SceneObject* cell, LockType lock, int price) {
  engine::Transform* t = cell->transform();
  if (lock == LockType::LOCKED_WITH_AD) {
    MakeBadge("ad_lock", t, SpriteOf(adLock.get()), {196, 104}, {0, -50}, 0.7f);
  } else if (lock == LockType::LOCKED_WITH_COINS) {
    engine::SceneObject* coin = coinLock.get();
    // The picture for "not_enough_coins" comes from the first child of the coin lock object.
    // Without that child, or without the object, the badge is still made but has no sprite.
    engine::SceneObject* poor = coin && coin->transform()->childCount() > 0
                                    ? coin->transform()->GetChild(0)->gameObject()
                                    : nullptr;
    MakeBadge("coins_lock", t, SpriteOf(coin), {180, 78}, {0, -45}, 0.8f);
    // Same size, place and scale as "coins_lock", so the two cover each other exactly.
    MakeBadge("not_enough_coins", t, SpriteOf(poor), {180, 78}, {0, -45}, 0.8f);
    // Created after both badges, so it follows them among the cell's children.
    engine::SceneObject* label = MakeRect("price_text", t, {180, 78}, {15, -43});
    auto* text = label->AddComponent<engine::Text>();
    text->text = std::to_string(price);
    text->fontSize = 35;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
  }
}

// Works in two ways. With `items` the cells are the items themselves and the menu has a single
// list; without them the cells are categories, and AddSecondaryCategory later sets their `item` to
// a column.
void ScrollView::AddMainCategory(std::vector<std::shared_ptr<engine::Sprite>> sprites,
                                 float spaceBetweenItems, float size,
                                 std::optional<std::vector<engine::SceneObject*>> items) {
  if (items && showRemoveButton) {
    // Both vectors get an entry at the front, so that sprite i still belongs to item i; the null
    // item marks the remove cell.
    items->insert(items->begin(), nullptr);
    sprites.insert(sprites.begin(), removeItemSprite);
  }
  categories.clear();
  engine::RectTransform* content = ContentOf(gameObject());
  auto* own = GetComponent<CategoryController>();
  if (!content || !own) {
    engine::Debug::LogWarning("ScrollView '" + name() + "': no content or list to fill");
    return;
  }
  own->categoryID = 0;
  const int n = int(sprites.size());
  // There is one gap fewer than cells, and the maximum keeps an empty list from getting a negative
  // height.
  const float height = n * CELL_SIZE + std::max(0, n - 1) * spaceBetweenItems;
  content->SetSizeDelta({0, height});
  for (int i = 0; i < n; ++i) {
    // Positions count from the middle of the content, with the first cell half a cell below the
    // top. Three cells with a gap of 10 have height 3 * CELL_SIZE + 20 and land at CELL_SIZE + 10,
    // 0 and -(CELL_SIZE + 10).
    const float y = height / 2 - CELL_SIZE / 2 - i * (CELL_SIZE + spaceBetweenItems);
    // The item list may be absent or shorter than the sprites; the cells beyond it get no item and
    // no lock.
    engine::SceneObject* item = items && i < int(items->size()) ? (*items)[i] : nullptr;
    int price = 0;
    const LockType lock = LockOf(item, &price);
    engine::SceneObject* cell = AddNewImage(content->transform(), sprites[i], y, size, lock, price);
    categories.emplace_back(cell);
    std::string cellName = "category ";
    cellName += std::to_string(i);
    cell->SetName(cellName);
    // The background takes the cell's name too, so the pair can be recognised in the scene tree.
    cell->parentObject()->SetName(cellName);
    auto* svi = cell->GetComponent<ScrollViewItem>();
    if (items) {
      svi->item = item;
      // With the remove cell in front, that cell gets -1 and the first real item 0.
      svi->itemID = i - 1;
    }
    svi->categoryController = own;
  }
  AssignArrowsForMainCategory(items.has_value());
}

// A list that holds items is scrolled by the item arrows, a list of categories by the category
// arrows.
void ScrollView::AssignArrowsForMainCategory(bool withItems) {
  auto* own = GetComponent<CategoryController>();
  if (!own) return;
  for (PlayObj* p : engine::SceneObject::FindObjectsOfType<PlayObj>(true)) {
    const std::string& n = p->gameObject()->name();
    const bool match = withItems ? (n == "scroll_itm_up_btn" || n == "scroll_itm_dn_btn")
                                 : (n == "scroll_cat_up_btn" || n == "scroll_cat_dn_btn");
    if (match) own->AssignArrow(p->gameObject());
  }
}

// Makes the next column as a sibling of this menu, with the menu's scale and size, directly to its
// right. Returns null when there is no model to copy.
engine::SceneObject* ScrollView::CreateScrollView(float spaceBetweenColumns) {
  engine::SceneObject* model = scrollViewPrefab.get();
  if (!model) {
    engine::Debug::LogWarning("Missing Scroll View Prefab");
    return nullptr;
  }
  engine::Transform* canvas = transform()->parent();
  engine::SceneObject* column = engine::Instantiate(model, canvas);
  auto* own = GetComponent<engine::RectTransform>();
  auto* rt = column->GetComponent<engine::RectTransform>();
  const engine::Vector3 menu = transform()->localPosition();
  const engine::Vector3 scale = transform()->localScale();
  const float width = own ? own->rect().width : 0;
  // The menu's scaled width and the gap are added to its x: a menu at -300, 200 wide at scale 1
  // with a gap of 20, puts the column at -80. Depth stays that of the model.
  const engine::Vector3 at{menu.x + width * scale.x + spaceBetweenColumns, menu.y,
                           column->transform()->localPosition().z};
  column->transform()->SetLocalScale(scale);
  if (rt && own) {
    rt->SetSizeDelta(own->sizeDelta());
    rt->SetAnchoredPosition({at.x, at.y});
  }
  // Set last, so the final local position holds whatever the size and anchored position did to it.
  column->transform()->SetLocalPosition(at);
  return column;
}

// Fills a column with the same layout sums as the main list. `column` must not be null; one
// without content or a CategoryController is left unfilled.
void ScrollView::FillScrollViewWithImages(
    engine::SceneObject* column, const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
    const std::vector<engine::SceneObject*>& items, float spaceBetweenItems, float size, int id) {
  engine::RectTransform* content = ContentOf(column);
  auto* list = column->GetComponent<CategoryController>();
  if (!content || !list) return;
  const int n = int(sprites.size());
  const float height = n * CELL_SIZE + std::max(0, n - 1) * spaceBetweenItems;
  content->SetSizeDelta({0, height});
  for (int i = 0; i < n; ++i) {
    const float y = height / 2 - CELL_SIZE / 2 - i * (CELL_SIZE + spaceBetweenItems);
    engine::SceneObject* item = i < int(items.size()) ? items[i] : nullptr;
    int price = 0;
    const LockType lock = LockOf(item, &price);
    engine::SceneObject* cell = AddNewImage(content->transform(), sprites[i], y, size, lock, price);
    std::string cellName = "item ";
    cellName += std::to_string(id);
    cellName += '-';
    cellName += std::to_string(i);
    cell->SetName(cellName);
    cell->parentObject()->SetName(cellName);
    auto* svi = cell->GetComponent<ScrollViewItem>();
    // Here the number is the cell's index in the column, so a remove cell in front is 0 and the
    // first real item 1.
    svi->itemID = i;
    svi->item = item;
    svi->categoryController = list;
  }
}

// Call after AddMainCategory, once per category and in the same order. The vectors are taken by
// value because the remove entry is inserted into them.
void ScrollView::AddSecondaryCategory(std::vector<std::shared_ptr<engine::Sprite>> sprites,
                                      std::vector<engine::SceneObject*> items,
                                      float spaceBetweenItems, float size,
                                      float spaceBetweenColumns, int id) {
  if (showRemoveButton) {
    // Keeps sprites and items in step, as in the main list.
    items.insert(items.begin(), nullptr);
    sprites.insert(sprites.begin(), removeItemSprite);
  }
  engine::SceneObject* column = CreateScrollView(spaceBetweenColumns);
  if (!column) return;
  auto* list = column->GetComponent<CategoryController>();
  if (!list) {
    engine::Debug::LogWarning("ScrollView '" + name() + "': the column model has no list");
    return;
  }
  list->categoryID = id;
  // Scene files refer to objects by path: each column gets a name of its own.
  std::string columnName = scrollViewPrefab->name();
  columnName += ' ';
  columnName += std::to_string(id);
  column->SetName(columnName);
  FillScrollViewWithImages(column, sprites, items, spaceBetweenItems, size, id);
  for (PlayObj* p : engine::SceneObject::FindObjectsOfType<PlayObj>(true)) {
    const std::string& n = p->gameObject()->name();
    if (n == "scroll_itm_up_btn" || n == "scroll_itm_dn_btn") list->AssignArrow(p->gameObject());
  }
  if (horizontal) {
    column->transform()->SetLocalEulerAngles({0, 0, 90});
    if (auto* rt = column->GetComponent<engine::RectTransform>()) {
      const engine::Vector2 a = rt->anchoredPosition();
      // After the turn the column's width runs along y, so it is moved down by its scaled width to
      // keep it below the old position: a width of 200 at scale 0.5 lowers it by 100. Its x no
      // longer depends on the menu but comes from `scrollViewPosition`.
      rt->SetAnchoredPosition(
          {scrollViewPosition.x, a.y - rt->rect().width * column->transform()->localScale().x});
    }
  }
  // Columns start hidden; this comes after the filling and the turn, which work on the column
  // while it is still active as instantiated.
  column->SetActive(false);
  // The first column goes to category 0, the second to category 1, and so on. Columns beyond the
  // last category are still built but no cell refers to them.
  if (categoriesFilled < int(categories.size()))
    if (engine::SceneObject* cat = categories[categoriesFilled].get())
      if (auto* svi = cat->GetComponent<ScrollViewItem>()) svi->item = column;
  // Counts even when the category cell is gone, so the columns that follow keep to their own
  // cells.
  ++categoriesFilled;
}

}  // namespace game
