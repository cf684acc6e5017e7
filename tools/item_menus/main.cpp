// Builds the item menus of the decorate and dress-up demo scenes with the
// menus' own authoring operations and writes each scene file: the objects of
// <BASE_DIR>/<name>.base.json followed by the menu canvas, its arrows and
// its items.
//   item_menus ASSETS_DIR BASE_DIR OUT_DIR          writes OUT_DIR/<name>.json
//   item_menus --check ASSETS_DIR BASE_DIR OUT_DIR  fails when a file differs
// ASSETS_DIR holds the demo's resources (the build's copy, with the drawn art).
//
// The world is never stepped, so no Start runs on what is written and
// nothing a Start adds is written back (it would be added again on load).
// The base files are merged as text, never loaded, for the same reason.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/file_util.h"
#include "engine/core/static_reset.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/activities/category_controller.h"
#include "game/activities/decorate_item.h"
#include "game/activities/scroll_view.h"
#include "game/activities/scroll_view_arrow.h"
#include "game/activities/scroll_view_item.h"
#include "game/objects/play_obj.h"
#include "register_types.h"

namespace {

using engine::SceneObject;
using engine::Sprite;
using engine::Vector2;
using engine::Vector3;
using SpriteList = std::vector<std::shared_ptr<Sprite>>;

// The menu's own list: 180 x 720 interface units (1 world unit = 100), its
// top-left corner at the screen's left edge.
constexpr Vector2 kMenuAt{-500, 360};
constexpr Vector2 kMenuSize{180, 720};
constexpr float kSpace = 12;
constexpr float kColumnSpace = 10;
constexpr engine::Color kPlain{1, 1, 1, 1};

std::shared_ptr<Sprite> Art(const std::string& name) {
  std::string error;
  std::string path = "resources/";
  path.append(name).append(".png");
  auto s = engine::Resources::LoadAsset<Sprite>(path, &error);
  if (!s) std::fprintf(stderr, "item_menus: %s: %s\n", name.c_str(), error.c_str());
  return s;
}

struct Built {
  std::vector<SceneObject*> roots;
};

// A hidden item play object; the colliders a decorate item would add at its
// start are given here so the scene file carries them.
SceneObject* Item(Built& b, const std::string& name, const std::string& art, Vector3 at,
                  engine::Color color, int price = 0, bool ad = false) {
  SceneObject* o = SceneObject::Create(name);
  o->transform()->SetPosition(at);
  o->transform()->SetLocalScale({1.2f, 1.2f, 1});
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->sprite = Art(art);
  r->color = color;
  r->sortingOrder = 5;
  auto* p = o->AddComponent<game::PlayObj>();
  p->lockedWithCoins = price;
  p->lockedWithAd = ad;
  o->AddComponent<engine::BoxCollider2D>();
  o->AddComponent<engine::PolygonCollider2D>();
  o->AddComponent<game::DecorateItem>();
  o->SetActive(false);
  b.roots.push_back(o);
  return o;
}

void Arrow(Built& b, const std::string& name, Vector3 at, float angle) {
  SceneObject* o = SceneObject::Create(name);
  o->transform()->SetPosition(at);
  o->transform()->SetLocalEulerAngles({0, 0, angle});
  o->transform()->SetLocalScale({0.5f, 0.5f, 1});
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->sprite = Art("arrow");
  r->sortingOrder = 40;
  o->AddComponent<engine::PolygonCollider2D>();
  o->AddComponent<game::PlayObj>();
  o->AddComponent<game::ScrollViewArrow>();
  b.roots.push_back(o);
}

// The canvas (on the main camera, passing the pointer to the world colliders)
// with the menu's own list and the hidden column model.
game::ScrollView* Menu(Built& b, bool showRemove) {
  SceneObject* c = SceneObject::Create("menu_canvas");
  auto* canvas = c->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = engine::Camera::main();
  canvas->passPointerToWorld = true;
  canvas->sortingOrder = 20;
  SceneObject* list = game::ScrollView::CreateList("menu", c->transform(), kMenuAt, kMenuSize);
  auto* menu = list->AddComponent<game::ScrollView>();
  menu->showRemoveButton = showRemove;
  menu->removeItemSprite = Art("circle_outline");
  menu->backgroundSprite = Art("square");
  // Badge art is taken from these while cells are made; they are not written.
  SceneObject* coin = SceneObject::Create("coin_lock_art");
  coin->AddComponent<engine::SpriteRenderer>()->sprite = Art("gradient_horizontal");
  SceneObject* poor = SceneObject::Create("not_enough_art", coin->transform());
  poor->AddComponent<engine::SpriteRenderer>()->sprite = Art("scratch_cover_purple");
  menu->coinLock = coin;
  SceneObject* ad = SceneObject::Create("ad_lock_art");
  ad->AddComponent<engine::SpriteRenderer>()->sprite = Art("sun_picture");
  menu->adLock = ad;
  SceneObject* model = game::ScrollView::CreateList(
      "column", c->transform(), {kMenuAt.x + kMenuSize.x + kColumnSpace, kMenuAt.y}, kMenuSize);
  model->GetComponent<game::CategoryController>()->categoryID = -1;
  model->SetActive(false);
  menu->scrollViewPrefab = model;
  b.roots.insert(b.roots.begin(), c);
  return menu;
}

// Each cell's image takes its item's tint; the badge models are dropped.
void Finish(game::ScrollView* menu) {
  menu->coinLock.reset();
  menu->adLock.reset();
  // Columns are written active: the saved choice is restored only into
  // lists active at the scene's start, which then opens the first column.
  for (game::CategoryController* list :
       SceneObject::FindObjectsOfType<game::CategoryController>(true))
    if (list->categoryID >= 0) list->gameObject()->SetActive(true);
  for (game::ScrollViewItem* cell : SceneObject::FindObjectsOfType<game::ScrollViewItem>(true))
    if (SceneObject* item = cell->item.get())
      if (auto* r = item->GetComponent<engine::SpriteRenderer>())
        if (auto* image = cell->GetComponent<engine::Image>()) image->color = r->color;
}

// One column of decorate items; more items than fit, so its arrows scroll.
Built Decorate() {
  Built b;
  game::ScrollView* menu = Menu(b, false);
  const std::vector<std::pair<std::string, engine::Color>> art = {
      {"star", kPlain},          {"circle", kPlain},
      {"triangle", kPlain},      {"stamp_disc", {0.75f, 0.35f, 0.9f, 1}},
      {"stamp_square", {1, 0.6f, 0.1f, 1}}, {"cloud", kPlain}};
  std::vector<SceneObject*> items;
  SpriteList sprites;
  for (size_t i = 0; i < art.size(); ++i) {
    // Each item's first copy appears at its own place, in rows of three.
    const Vector3 at{-0.5f + float(i % 3) * 1.8f, 1.6f - float(i / 3) * 2.2f, 0};
    std::string name = "deco_";
    name.append(art[i].first);
    items.push_back(Item(b, name, art[i].first, at, art[i].second));
    sprites.push_back(Art(art[i].first));
  }
  Arrow(b, "scroll_itm_up_btn", {-4.1f, 3.4f, -1}, 0);
  Arrow(b, "scroll_itm_dn_btn", {-4.1f, -3.4f, -1}, 180);
  menu->AddMainCategory(sprites, kSpace, 1, items);
  Finish(menu);
  return b;
}

// Three categories (hats, shirts, shoes), each a column with a remove cell.
Built DressUp() {
  Built b;
  game::ScrollView* menu = Menu(b, true);
  struct Category {
    std::string name;
    float y;
    std::vector<std::pair<std::string, engine::Color>> items;
  };
  const std::vector<Category> cats = {
      {"hat", 2.0f, {{"triangle", kPlain}, {"star", kPlain},
                     {"stamp_disc", {0.2f, 0.3f, 0.9f, 1}}}},
      {"shirt", 0.3f, {{"stamp_square", {0.9f, 0.2f, 0.2f, 1}},
                       {"stamp_square", {0.2f, 0.7f, 0.3f, 1}},
                       {"stamp_square", {0.7f, 0.3f, 0.8f, 1}}}},
      {"shoes", -1.7f, {{"stamp_disc", {0.45f, 0.25f, 0.1f, 1}},
                        {"stamp_square", {0.1f, 0.1f, 0.1f, 1}}, {"circle", kPlain}}}};
  SpriteList catSprites;
  std::vector<std::vector<SceneObject*>> columns;
  std::vector<SpriteList> columnSprites;
  for (const Category& c : cats) {
    catSprites.push_back(Art(c.items[0].first));
    std::vector<SceneObject*> items;
    SpriteList sprites;
    for (size_t i = 0; i < c.items.size(); ++i) {
      // The second hat costs coins, the third shirt waits for an ad.
      const int price = (c.name == "hat" && i == 1) ? 30 : 0;
      const bool ad = c.name == "shirt" && i == 2;
      items.push_back(Item(b, c.name + "_" + std::to_string(i), c.items[i].first,
                           {2.5f, c.y, 0}, c.items[i].second, price, ad));
      sprites.push_back(Art(c.items[i].first));
    }
    columns.push_back(items);
    columnSprites.push_back(sprites);
  }
  Arrow(b, "scroll_cat_up_btn", {-4.1f, 3.4f, -1}, 0);
  Arrow(b, "scroll_cat_dn_btn", {-4.1f, -3.4f, -1}, 180);
  Arrow(b, "scroll_itm_up_btn", {-2.2f, 3.4f, -1}, 0);
  Arrow(b, "scroll_itm_dn_btn", {-2.2f, -3.4f, -1}, 180);
  menu->AddMainCategory(catSprites, kSpace, 1, std::nullopt);
  for (size_t i = 0; i < columns.size(); ++i)
    menu->AddSecondaryCategory(columnSprites[i], columns[i], kSpace, 1, kColumnSpace, int(i));
  Finish(menu);
  return b;
}

// The base file's objects, then the built ones.
std::optional<std::string> SceneText(const std::string& base_dir, const std::string& name,
                                     const Built& built) {
  const std::string path = engine::files::Join(base_dir, name + ".base.json");
  const std::optional<std::string> text = engine::files::ReadFile(path);
  if (!text) {
    std::fprintf(stderr, "item_menus: cannot read %s\n", path.c_str());
    return std::nullopt;
  }
  nlohmann::json scene = nlohmann::json::parse(*text, nullptr, false);
  if (scene.is_discarded() || !scene.contains("objects") || !scene["objects"].is_array()) {
    std::fprintf(stderr, "item_menus: %s is not a scene file\n", path.c_str());
    return std::nullopt;
  }
  const nlohmann::json written =
      engine::SceneTemplate::Write(built.roots, engine::ComponentRegistry::Instance());
  for (const auto& o : written["objects"]) scene["objects"].push_back(o);
  return scene.dump(1) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool check = !args.empty() && args[0] == "--check";
  if (check) args.erase(args.begin());
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: item_menus [--check] ASSETS_DIR BASE_DIR OUT_DIR\n");
    return 2;
  }
  app::RegisterAllTypes(engine::ComponentRegistry::Instance());
  engine::Resources::SetAssetRoot(args[0]);
  int failed = 0;
  for (const auto& [name, build] :
       std::vector<std::pair<std::string, Built (*)()>>{{"Decorate", Decorate},
                                                        {"DressUp", DressUp}}) {
    engine::ResetAllStatics();
    engine::Resources::SetAssetRoot(args[0]);
    auto world = std::make_unique<engine::World>();
    SceneObject* cam = SceneObject::Create("camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>()->orthographicSize = 3.84f;
    const std::optional<std::string> text = SceneText(args[1], name, build());
    if (!text) {
      ++failed;
      continue;
    }
    const std::string out = engine::files::Join(args[2], name + ".json");
    if (check) {
      if (engine::files::ReadFile(out) != text) {
        std::fprintf(stderr, "item_menus: %s differs from what the menus give; run item_menus\n",
                     out.c_str());
        ++failed;
      }
      continue;
    }
    std::string error;
    if (!engine::files::WriteFileAtomic(out, *text, &error)) {
      std::fprintf(stderr, "item_menus: writing %s failed: %s\n", out.c_str(), error.c_str());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
