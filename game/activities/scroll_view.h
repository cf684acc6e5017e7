#pragma once
// An item menu at the side of a decorate or dress-up scene. In two-level
// mode its own list holds one cell per category and each category cell
// opens a column of item cells beside it; in one-column mode its own list
// holds the item cells. At the first frame it opens its first cell (when
// the scene asks for it), places the four scroll arrows and starts the
// scroll hint of every list.
//
// Menus are built at authoring time by AddMainCategory and
// AddSecondaryCategory (nothing calls them while the game runs); the run-time
// parts rely on the structure and names they give:
// - a list carries a ScrollRect, a RectTransform and a CategoryController;
//   its first child's first child is the content that holds the cells;
// - a cell is a background (Image, game Button with enabledClick false, a
//   box collider, 165 x 165 at local scale (size, size, 0)) with one child,
//   the cell image (Image, a 150 x 150 x 0 box collider, a ScrollViewItem),
//   whose children are the badges "ad_lock", or "coins_lock",
//   "not_enough_coins" and "price_text";
// - names: "category " + index in the menu's own list, "item " + category id
//   + "-" + index in a column; ids: index - 1 in the menu's own list, index in
//   a column; a column is named after its model and its id. A column model
//   kept in the scene carries a categoryID no column uses (-1), so the scene
//   start keeps it hidden. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

class CategoryController;
class ScrollViewItem;

class ScrollView : public engine::Component {
 public:
  // After the decorate and dress-up template's first frame, so the arrows
  // see the column its restore opened.
  static constexpr int kExecutionOrder = 30;
  static constexpr float CELL_SIZE = 150;
  static constexpr float BACKGROUND_SIZE = 165;

  enum class LockType : int32_t { LOCKED_WITH_COINS = 0, LOCKED_WITH_AD = 1, LOCKED_NONE = 2 };

  bool horizontal = false;
  bool showRemoveButton = false;
  engine::Ref<engine::SceneObject> scrollViewPrefab;
  std::vector<engine::Ref<engine::SceneObject>> categories;
  std::shared_ptr<engine::Sprite> removeItemSprite;
  engine::Ref<engine::SceneObject> coinLock;
  engine::Ref<engine::SceneObject> adLock;
  std::shared_ptr<engine::Sprite> backgroundSprite;
  engine::Vector2 scrollViewPosition;
  int categoriesFilled = 0;
  engine::Ref<engine::SceneObject> scrollCatArrowUp;
  engine::Ref<engine::SceneObject> scrollCatArrowDown;
  engine::Ref<engine::SceneObject> scrollItemArrowUp;
  engine::Ref<engine::SceneObject> scrollItemArrowDown;

  void SetupArrows();
  void PlaceArrows(engine::SceneObject* top, engine::SceneObject* bottom,
                   engine::RectTransform* rect);

  // Authoring. Items may be null (a category cell whose column comes later).
  void AddMainCategory(std::vector<std::shared_ptr<engine::Sprite>> sprites,
                       float spaceBetweenItems, float size,
                       std::optional<std::vector<engine::SceneObject*>> items);
  void AddSecondaryCategory(std::vector<std::shared_ptr<engine::Sprite>> sprites,
                            std::vector<engine::SceneObject*> items, float spaceBetweenItems,
                            float size, float spaceBetweenColumns, int id);
  engine::SceneObject* AddNewImage(engine::Transform* parent,
                                   const std::shared_ptr<engine::Sprite>& sprite, float y,
                                   float size, LockType lock, int price);
  engine::SceneObject* CreateImageBackground(engine::Transform* parent, float y, float size);
  void CreateItemLock(engine::SceneObject* cell, LockType lock, int price);
  engine::SceneObject* CreateScrollView(float spaceBetweenColumns);
  void FillScrollViewWithImages(engine::SceneObject* column,
                                const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
                                const std::vector<engine::SceneObject*>& items,
                                float spaceBetweenItems, float size, int id);
  void AssignArrowsForMainCategory(bool withItems);
  // Authoring: an empty list (the menu's own or the column model) of `size`
  // with its top-left corner at `position` under a canvas: a scroll area
  // over a masked viewport whose child is the content, anchored at the top.
  static engine::SceneObject* CreateList(const std::string& name, engine::Transform* parent,
                                         engine::Vector2 position, engine::Vector2 size);

  void Start() override;
  const char* TypeName() const override { return "ScrollView"; }

 private:
  static engine::RectTransform* ContentOf(engine::SceneObject* list);
  static LockType LockOf(engine::SceneObject* item, int* price);
};

}  // namespace game
