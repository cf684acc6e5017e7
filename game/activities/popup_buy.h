#pragma once
// The confirmation popup for buying an item with coins ("buy_popup").
//
// The caller shows it with SetImage, sets `isActive` and waits until it is
// clear, then reads `itemPurchased`. NotEnoughCoins turns it into the
// not-enough-coins form (no buy button, a message instead of the price).
// The buy button spends the price through the coin counter. Main thread.

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/world_text.h"
#include "game/common/scroll_view_item_base.h"
#include "game/objects/button.h"

namespace game {

class PopupBuy : public engine::Component {
 public:
  bool isActive = false;
  // The last closing was a purchase.
  bool itemPurchased = false;
  engine::Ref<Button> btnBuy;
  engine::Ref<Button> btnCancel;
  // Frames the item's picture: its size scales the picture, its place is the picture's.
  engine::Ref<engine::RectTransform> bounds;
  engine::Ref<engine::WorldText> priceText;
  engine::Ref<engine::Animator> animator;
  // The picture, made at the first frame.
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::SceneObject> image;
  engine::Ref<engine::SceneObject> selectedItem;
  engine::Ref<ScrollViewItemBase> scrollViewItem;
  int price = 0;
  engine::Ref<engine::AudioSource> audioSource;
  // The coin icon, the child "gui_coin".
  engine::Ref<engine::SpriteRenderer> guiCoin;

  void SetImage(engine::SceneObject* item, int item_price, ScrollViewItemBase* scrollView);
  void NotEnoughCoins();
  void OnBuyClick();
  void OnCancelClick();

  void Start() override;
  const char* TypeName() const override { return "PopupBuy"; }

 private:
  void ShowBuyControls(bool shown);
};

}  // namespace game
