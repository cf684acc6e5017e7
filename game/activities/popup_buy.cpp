/*
 * Shows an item with its price and turns the player's answer into two flags. Start makes the
 * picture object and wires both buttons, SetImage fills the popup and plays its show animation,
 * and NotEnoughCoins may then change the form. Either button plays the hide animation, clears
 * isActive and sets itemPurchased. The same text and cancel button serve both forms, so each form
 * sets their places again.
 */
#include "game/activities/popup_buy.h"

#include "engine/ui/image.h"
#include "game/activities/coin_system.h"
#include "game/activities/default_sound.h"

namespace game {

using engine::Vector3;

void PopupBuy::Start() {
  // An animator set in the scene wins over the popup's own.
  if (!animator) animator = GetComponent<engine::Animator>();
  engine::SceneObject* picture = engine::SceneObject::Create("image", transform());
  image = picture;
  spriteRenderer = picture->AddComponent<engine::SpriteRenderer>();
  engine::Ref<PopupBuy> self(this);
  if (Button* b = btnBuy.get())
    b->onClick = [self] {
      if (self) self->OnBuyClick();
    };
  if (Button* b = btnCancel.get())
    b->onClick = [self] {
      if (self) self->OnCancelClick();
    };
  audioSource = gameObject()->AddComponent<engine::AudioSource>();
  if (engine::Transform* coin = transform()->Find("gui_coin"))
    guiCoin = coin->GetComponent<engine::SpriteRenderer>();
}

void PopupBuy::ShowBuyControls(bool shown) {
  if (Button* b = btnBuy.get()) b->gameObject()->SetActive(shown);
  if (engine::SpriteRenderer* coin = guiCoin.get()) coin->gameObject()->SetActive(shown);
}

void PopupBuy::SetImage(engine::SceneObject* item, int item_price, ScrollViewItemBase* scrollView) {
  price = item_price;
  selectedItem = item;
  scrollViewItem = scrollView;
  PlayDefaultSound(audioSource.get(), &ScriptableDefaultSounds::builderClick);

  std::shared_ptr<engine::Sprite> sprite;
  if (item) {
    if (auto* ui = item->GetComponent<engine::Image>()) sprite = ui->sprite;
    // Read second, so a SpriteRenderer's sprite wins when the item has both components. With
    // neither, the previous picture stays.
    if (auto* sr = item->GetComponent<engine::SpriteRenderer>()) sprite = sr->sprite;
  }
  engine::SpriteRenderer* picture = spriteRenderer.get();
  if (sprite && picture) {
    picture->sprite = sprite;
    const engine::Rect r = sprite->rect();
    float ratio = 1;
    if (engine::RectTransform* frame = bounds.get()) {
      const engine::Rect box = frame->rect();
      // Scales by the longer side and keeps the proportions: a 400 by 200 sprite in a 2 by 2 frame
      // gets 2 / 400 = 0.005 and fills 2 by 1. A square sprite is fitted by height.
      ratio = r.width > r.height ? box.width / r.width : box.height / r.height;
      picture->transform()->SetLocalPosition(frame->transform()->localPosition());
    }
    picture->transform()->SetLocalScale({ratio, ratio, 0});
  }

  // NotEnoughCoins moves this button and restyles the text, so everything it changes is set back
  // here each time.
  if (Button* cancel = btnCancel.get())
    cancel->transform()->SetLocalPosition({-1.017f, -1.442f, -0.1f});
  ShowBuyControls(true);
  if (engine::WorldText* t = priceText.get()) {
    t->text = std::to_string(price);
    t->characterSize = 0.05f;
    t->anchor = engine::TextAnchor::MiddleLeft;
    t->transform()->SetLocalPosition({-0.13f, -0.46f, -0.1f});
    t->color = engine::Color(0, 0, 0, 1);
  }
  if (engine::Animator* a = animator.get()) a->Play("popup_show");
}

// Must come after SetImage, which would overwrite this form. The cancel button stays as the one
// way to close the popup, moved to the middle.
void PopupBuy::NotEnoughCoins() {
  if (engine::WorldText* t = priceText.get()) {
    t->text = "Not enough coins";
    t->characterSize = 0.04f;
    t->anchor = engine::TextAnchor::MiddleCenter;
    t->transform()->SetLocalPosition({0, -0.57f, -0.1f});
    t->color = engine::Color(152 / 255.0f, 82 / 255.0f, 46 / 255.0f, 1);
  }
  if (Button* cancel = btnCancel.get()) cancel->transform()->SetLocalPosition({0, -1.36f, -0.1f});
  ShowBuyControls(false);
}

void PopupBuy::OnBuyClick() {
  if (CoinSystem* counter = CoinSystem::Current()) {
    // Spending is adding a negative amount: a price of 50 adds -50.
    counter->AddCoins(-price, Vector3{});
    PlayDefaultSound(audioSource.get(), &ScriptableDefaultSounds::builderBuy);
  }
  if (engine::Animator* a = animator.get()) a->Play("popup_hide");
  isActive = false;
  // Set in the same call that clears isActive, so a caller waiting on the main thread sees both
  // changes together.
  itemPurchased = true;
}

void PopupBuy::OnCancelClick() {
  itemPurchased = false;
  if (engine::Animator* a = animator.get()) a->Play("popup_hide");
  isActive = false;
  PlayDefaultSound(audioSource.get(), &ScriptableDefaultSounds::builderClick);
}

}  // namespace game
