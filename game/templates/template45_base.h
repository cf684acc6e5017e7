#pragma once
// What the item menus, cells and decorate items know of the decorate and
// dress-up scene's template: its flags, its two saved lists in memory and
// its bin. The template itself is game::Template45, which derives from this.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/objects/play_obj.h"
#include "game/templates/template.h"

namespace game {

class Template45Base : public Template {
 public:
  // Authoring.
  bool saveProgress = false;
  bool oneColumnMode = false;
  bool addFirstItem = false;
  // Run time only: while set a record with item_index -1 is not stored.
  bool showRemoveBtn = false;
  // World z of the newest decorate item; lowered by 0.001 per placed item.
  float decorateItemsZIndex = -1;
  bool dressupMode = false;

  // The texts of this scene's bought and used records.
  std::vector<std::string> purchaseList;
  std::vector<std::string> selectedItemList;

  engine::Ref<PlayObj> binObj;
  engine::Ref<engine::SpriteRenderer> binObjRenderer;
  engine::Ref<engine::PolygonCollider2D> binCollider;

  // Shows the bin while an item is dragged.
  virtual void ShowBin(bool show) { (void)show; }

  // The scene's first decorate or dress-up template, or null.
  static Template45Base* First() { return engine::SceneObject::FindObjectOfType<Template45Base>(); }

  const char* TypeName() const override { return "Template45Base"; }
};

}  // namespace game
