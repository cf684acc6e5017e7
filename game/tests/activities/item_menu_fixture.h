#pragma once
// Item menus on the coin-and-ads test game: a scene whose template is the
// decorate and dress-up base, a buy popup, and helpers that author a menu
// on a camera canvas that passes the pointer to the world (the screen is
// 512 x 384: 50 pixels per world unit, the origin at its centre).

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_types.h"
#include "game/activities/category_controller.h"
#include "game/activities/decorate_item.h"
#include "game/activities/popup_buy.h"
#include "game/activities/scroll_view.h"
#include "game/activities/scroll_view_arrow.h"
#include "game/activities/scroll_view_item.h"
#include "game/templates/template45_base.h"
#include "game/templates/template_types.h"
#include "game/tests/activities/locks_fixture.h"

namespace game::testing {

class ItemMenuTest : public LocksTest {
 protected:
  // The menu's own list: 200 x 700 interface units, top-left at (-5, 3.5).
  static constexpr engine::Vector2 kMenuAt{-500, 350};
  static constexpr engine::Vector2 kMenuSize{200, 700};
  static constexpr float kSpace = 10;

  void SetUp() override {
    LocksTest::SetUp();
    engine::Screen::SetResolution(512, 384);
    WimoWORKS::AppConfigAd ad;
    ad.ad_network_id = 7;
    ad.key = "video_dressup_item";
    ad.type = "video";
    ad.priority = 1;
    ad.enabled = true;
    WimoWORKS::AppConfigLocation location;
    location.keyword = "dressup_item";
    location.ad = {ad};
    WimoWORKS::AppConfig::ads.push_back(location);
  }
  std::vector<SceneSpec> ExtraScenes() override {
    return {CoinScene("Menu", "Template45Base", PopupJson())};
  }
  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    LocksTest::RegisterExtraTypes(r);
    RegisterTemplate<Template45Base>(r, "Template45Base");
  }

  // The menu scene with `coins`; the get-coins popup waits off the menu.
  void OpenMenu(int coins) {
    Open("Menu", coins);
    if (engine::SceneObject* p = engine::SceneObject::Find("gui_get_coins"))
      p->transform()->SetPosition({3, -2.5f, -2});
  }
  Template45Base* T() const { return Template45Base::First(); }

  // The packaged white sprite (so written scene files name it).
  static std::shared_ptr<engine::Sprite> White() {
    if (auto packaged = engine::Resources::LoadAsset<engine::Sprite>("resources/white.png"))
      return packaged;
    auto tex = engine::Texture2D::Create(100, 100);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) tex->SetPixel(x, y, engine::Color(1, 1, 1, 1));
    return engine::Sprite::Create(tex);
  }

  // A hidden item play object (with a decorate component) at `at`.
  engine::SceneObject* Item(const std::string& name, engine::Vector3 at, int price = 0,
                            bool ad = false) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->transform()->SetPosition(at);
    o->AddComponent<engine::SpriteRenderer>()->sprite = White();
    auto* p = o->AddComponent<PlayObj>();
    p->lockedWithCoins = price;
    p->lockedWithAd = ad;
    o->AddComponent<DecorateItem>();
    o->SetActive(false);
    return o;
  }

  // A buy popup whose buy and cancel are called directly.
  PopupBuy* BuyPopup() {
    engine::SceneObject* root = engine::SceneObject::Create("buy_popup");
    auto* popup = root->AddComponent<PopupBuy>();
    popup->btnBuy = engine::SceneObject::Create("buy", root->transform())->AddComponent<Button>();
    popup->btnCancel =
        engine::SceneObject::Create("cancel", root->transform())->AddComponent<Button>();
    popup->priceText =
        engine::SceneObject::Create("price", root->transform())->AddComponent<engine::WorldText>();
    return popup;
  }

  // The canvas and the menu's own list with its ScrollView.
  ScrollView* Menu(bool showRemove) {
    engine::SceneObject* c = engine::SceneObject::Create("menu_canvas");
    canvas = c->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = engine::Camera::main();
    canvas->passPointerToWorld = true;
    engine::SceneObject* list = ScrollView::CreateList("menu", c->transform(), kMenuAt, kMenuSize);
    auto* menu = list->AddComponent<ScrollView>();
    menu->showRemoveButton = showRemove;
    menu->removeItemSprite = White();
    menu->backgroundSprite = White();
    engine::SceneObject* model =
        ScrollView::CreateList("column", c->transform(), {0, 350}, kMenuSize);
    model->GetComponent<CategoryController>()->categoryID = -1;
    model->SetActive(false);
    menu->scrollViewPrefab = model;
    return menu;
  }

  // A two-level dress-up menu: one category whose column holds `items`.
  ScrollView* DressUpMenu(const std::vector<engine::SceneObject*>& items, bool showRemove = true) {
    T()->dressupMode = true;
    ScrollView* menu = Menu(showRemove);
    menu->AddMainCategory({White()}, kSpace, 1, std::nullopt);
    std::vector<std::shared_ptr<engine::Sprite>> sprites(items.size(), White());
    menu->AddSecondaryCategory(sprites, items, kSpace, 1, 10, 1);
    return menu;
  }

  // A one-column decorate menu of `items`.
  ScrollView* DecorateMenu(const std::vector<engine::SceneObject*>& items) {
    T()->dressupMode = false;
    T()->oneColumnMode = true;
    ScrollView* menu = Menu(false);
    std::vector<std::shared_ptr<engine::Sprite>> sprites(items.size(), White());
    menu->AddMainCategory(sprites, kSpace, 1, items);
    return menu;
  }

  static ScrollViewItem* Cell(const std::string& name) {
    // Closed columns too; the background carries the same name as its cell image.
    for (engine::SceneObject* o : engine::SceneObject::All(true))
      if (o->name() == name)
        if (auto* cell = o->GetComponent<ScrollViewItem>()) return cell;
    return nullptr;
  }
  static CategoryController* Column() {
    for (CategoryController* c : engine::SceneObject::FindObjectsOfType<CategoryController>(true))
      if (c->categoryID == 1) return c;
    return nullptr;
  }

  // Screen point of a world point.
  static engine::Vector2 Screen(engine::Vector3 w) {
    return {(w.x + 5.12f) * 50, (w.y + 3.84f) * 50};
  }
  void Press(engine::Vector2 p) {
    engine::Input::FeedMouseButton(0, true, p);
    Step();
  }
  void MoveTo(engine::Vector2 p) {
    engine::Input::FeedMouseMove(p);
    Step();
  }
  void Release(engine::Vector2 p) {
    engine::Input::FeedMouseButton(0, false, p);
    Step();
  }
  void Tap(engine::Vector2 p) {
    Press(p);
    Release(p);
  }
  void TapCell(const std::string& name) {
    ScrollViewItem* c = Cell(name);
    ASSERT_TRUE(c) << name;
    Tap(Screen(c->transform()->position()));
  }

  engine::Canvas* canvas = nullptr;
};

}  // namespace game::testing
