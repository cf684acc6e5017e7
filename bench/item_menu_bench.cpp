// The item menus' two costly steps:
// - the start of a decorate scene whose menu has 8 columns of 20 cells, with
//   100 saved records: reading both lists, RemoveLocks, and AutoAddItems
//   with the copies it places (target: under 10 ms);
// - a dress-up tap: ActivateItem, AddItemToList and building and storing the
//   used-items value of 10 categories (target: under 50 us).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_types.h"
#include "game/activities/activity_types.h"
#include "game/activities/category_controller.h"
#include "game/activities/decorate_item.h"
#include "game/activities/saved_item_lists.h"
#include "game/activities/scroll_view.h"
#include "game/activities/scroll_view_item.h"
#include "game/objects/button.h"
#include "game/objects/object_types.h"
#include "game/templates/template45.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using namespace engine;
using game::CategoryController;
using game::SavedItemLists;
using game::Template45Item;
using game::Template45Purchase;

// These size the decorate benchmark only, 8 x 20 = 160 cells. BM_DressUpTap builds its own menu of
// 10 x 4.
constexpr int kColumns = 8, kCells = 20;

// The process id keeps two runs of the program at the same time out of each other's folder. Within
// one run each Scene gets the same path, which ~Scene removes again.
std::string DataFolder() {
  std::string dir = std::filesystem::temp_directory_path().string();
  dir += "/item_menu_bench_";
  dir += std::to_string(::getpid());
  return dir;
}

// A scene with the template, a kit entry object and a menu of `columns`
// columns of `cells` items each.
struct Scene {
  // Members are destroyed in reverse order, so the world goes last, and the body of ~Scene still
  // runs with the world in place.
  World world;
  std::string data = DataFolder();
  game::Template45* t = nullptr;
  game::ScrollView* menu = nullptr;
  std::vector<CategoryController*> columns;

  // The main row is made first, then column k gets its items, and only then are the columns
  // collected and the cells priced, because both searches need the finished menu.
  Scene(bool dressup, int columnCount, int cells) {
    auto& r = ComponentRegistry::Instance();
    RegisterRenderTypes(r);
    game::RegisterGameObjectTypes(r);
    game::RegisterGameActivityTypes(r);
    RegisterUiTypes(r);
    Screen::SetResolution(1024, 768);
    Application::SetPersistentDataPath(data);
    WimoWORKS::SavedData::Init();
    SceneObject::Create("WimoWORKS");
    auto* cam = SceneObject::Create("camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 3.84f;
    t = cam->AddComponent<game::Template45>();
    t->sceneID = "Bench";
    t->dressupMode = dressup;

    auto tex = Texture2D::Create(64, 64);
    auto sprite = Sprite::Create(tex);
    SceneObject* c = SceneObject::Create("canvas");
    auto* canvas = c->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    SceneObject* own =
        game::ScrollView::CreateList("menu", c->transform(), {-500, 350}, {200, 700});
    menu = own->AddComponent<game::ScrollView>();
    menu->backgroundSprite = sprite;
    menu->removeItemSprite = sprite;
    SceneObject* model =
        game::ScrollView::CreateList("column", c->transform(), {0, 350}, {200, 700});
    // The -1 keeps this model out of the columns list, whose filter asks for a categoryID of 0 or
    // more.
    model->GetComponent<CategoryController>()->categoryID = -1;
    model->SetActive(false);
    menu->scrollViewPrefab = model;
    menu->AddMainCategory(std::vector<std::shared_ptr<Sprite>>(columnCount, sprite), 10, 1,
                          std::nullopt);
    for (int k = 0; k < columnCount; ++k) {
      std::vector<SceneObject*> items;
      for (int i = 0; i < cells; ++i) {
        SceneObject* o = SceneObject::Create("item");
        // Gives the items distinct places: item 5 of column 2 stands at (1.5, 0.2, 0).
        o->transform()->SetPosition({1 + 0.1f * i, 0.1f * k, 0});
        o->AddComponent<SpriteRenderer>()->sprite = sprite;
        auto* p = o->AddComponent<game::PlayObj>();
        // Every third item costs 10 coins. In a column of 20 these are items 0, 3, up to 18, seven
        // in all; in a column of 4 they are items 0 and 3.
        p->lockedWithCoins = i % 3 == 0 ? 10 : 0;
        o->AddComponent<game::DecorateItem>();
        o->SetActive(false);
        items.push_back(o);
      }
      menu->AddSecondaryCategory(std::vector<std::shared_ptr<Sprite>>(cells, sprite), items, 10, 1,
                                 10, k);
    }
    // Two lists are not item columns: the model, with its -1, and the menu's own list, which
    // carries the ScrollView.
    for (auto* list : SceneObject::FindObjectsOfType<CategoryController>(true))
      if (list->categoryID >= 0 && !list->GetComponent<game::ScrollView>()) columns.push_back(list);
    // Copies each item's coin price to its cell, so item 3 gives 10 and item 4 gives 0. A cell
    // with no item, or whose item has no PlayObj, gets 0.
    for (auto* cell : SceneObject::FindObjectsOfType<game::ScrollViewItem>(true))
      cell->price = cell->item && cell->item->GetComponent<game::PlayObj>()
                        ? cell->item->GetComponent<game::PlayObj>()->lockedWithCoins
                        : 0;
  }
  ~Scene() {
    // Saves still under way are waited for before the folder goes, so that a late write does not
    // meet a half-removed folder.
    WimoWORKS::SavedData::WaitForPendingSaves(10);
    // With an error code a failed removal is ignored. The throwing form would end the program,
    // since a destructor may not throw by default.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

// The saved texts are built once before the loop, so the timed part is reading them, removing
// locks and placing items. Each pass is then undone with the clock stopped.
void BM_StartADecorateSceneWithABigMenu(benchmark::State& state) {
  Scene s(false, kColumns, kCells);
  std::vector<std::string> used, bought;
  // Spreads 100 records over the columns. For i = 27 the values are 3, 13.5, -6.75, 6 and -1.027;
  // the fourth value runs from -1 to 18.
  for (int i = 0; i < 100; ++i)
    used.push_back(
        Template45Item{i % kColumns, 0.5 * i, -0.25 * i, i % kCells - 1, -1 - 0.001 * i}.ToText());
  // Steps by three through the whole menu, not through each column: i = 21 gives column 1, cell 1.
  // This makes 54 purchases.
  for (int i = 0; i < kColumns * kCells; i += 3)
    bought.push_back(Template45Purchase{i / kCells, 0, 0, i % kCells, 0}.ToText());
  const std::string usedValue = SavedItemLists::UsedItemsValue(used);
  const std::string boughtValue = SavedItemLists::PurchasedItemsValue(bought);
  for (auto _ : state) {
    // Each list is set before the call that works from it: purchases before RemoveLocks, used
    // items before AutoAddItems.
    s.t->purchaseList = SavedItemLists::ReadPurchasedItems(boughtValue);
    s.t->RemoveLocks();
    s.t->selectedItemList = SavedItemLists::ReadUsedItems(usedValue);
    s.t->AutoAddItems();
    state.PauseTiming();
    // The placed copies are told from the originals by name, as the originals are plain "item".
    // They are destroyed at once because no frame is stepped in this loop. Left in place, they
    // would add up from pass to pass.
    for (SceneObject* o : SceneObject::All(true))
      if (o->name() == "item(Clone)") DestroyImmediate(o);
    for (auto* d : SceneObject::FindObjectsOfType<game::DecorateItem>(true)) {
      d->alreadySpawned = false;
      d->gameObject()->SetActive(false);
    }
    for (CategoryController* c : s.columns) c->gameObject()->SetActive(true);
    // Entries from this pass must not be carried into the next, or later passes would start with a
    // longer list.
    s.t->itemsToDrawInSmart.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartADecorateSceneWithABigMenu)->Unit(benchmark::kMillisecond);

void BM_DressUpTap(benchmark::State& state) {
  Scene s(true, 10, 4);
  // One worn item in each of the 10 categories; the tapped cells replace category 3's.
  for (int k = 0; k < 10; ++k)
    s.t->selectedItemList.push_back(Template45Item{k, 0, 0, k == 3 ? 3 : 1, 0}.ToText());
  CategoryController* column = s.columns[3];
  column->gameObject()->SetActive(true);
  std::vector<game::ScrollViewItem*> cells =
      column->gameObject()->GetComponentsInChildren<game::ScrollViewItem>();
  // The column must have at least three cells; this scene gives it four items.
  game::ScrollViewItem* a = cells[1];
  game::ScrollViewItem* b = cells[2];
  // Makes both taps free of charge, whatever price the constructor copied to the cells.
  a->price = b->price = 0;
  // The first tap goes to b, the next to a, and so on, so each tap changes the worn item instead
  // of repeating the last choice.
  bool flip = false;
  for (auto _ : state) {
    game::ScrollViewItem* cell = flip ? a : b;
    flip = !flip;
    column->ActivateItem(cell->item.get(), cell->Background(), cell->ItemData());
    cell->SavePlayerData();
    // Frames pass between taps: the click pulse does not pile up.
    state.PauseTiming();
    // The loop never steps the world, so a pulse would not end by itself.
    if (auto* button = cell->Background()->GetComponent<game::Button>()) button->StopAllRoutines();
    state.ResumeTiming();
  }
  // The list starts with 10 entries and a tap must replace category 3's. Were it appended instead,
  // one tap would already leave 11, and the run is reported as an error.
  if (s.t->selectedItemList.size() != 10) state.SkipWithError("one entry per category expected");
}
BENCHMARK(BM_DressUpTap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
