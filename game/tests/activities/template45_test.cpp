// The decorate and dress-up scene: its start restores the saved choice and
// opens bought cells, the end saves decorate placements, the album buttons.
// Menus are authored in code, written into the scene file and the scene is
// loaded again, as a restart would.

#include "game/templates/template45.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_template.h"
#include "game/activities/image_file_list.h"
#include "game/activities/photo_gallery_card.h"
#include "game/activities/saved_item_lists.h"
#include "game/templates/template45_types.h"
#include "game/tests/activities/item_menu_fixture.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using game::SavedItemLists;
using game::Template45;
using game::Template45Item;
using game::Template45Purchase;
using WimoWORKS::SavedData;

// Checks that what a player places, wears or buys in the menu scene is still there after the scene
// is left and entered again. The tests build a canvas and items through the fixture, and the
// restart tests hand the root objects to SaveSceneAndReenter and then inspect the freshly loaded
// scene. Two stores carry state over a reload: the scene file holds the objects and template
// flags, SavedData holds the used and purchased records. Pointers taken before a reload belong to
// the scene that was left, so objects are looked up again by name or type afterwards.
class Template45Test : public game::testing::ItemMenuTest {
 protected:
  std::vector<game::testing::SceneSpec> ExtraScenes() override {
    return {game::testing::CoinScene("Menu", "Template45", game::testing::PopupJson())};
  }
  void RegisterExtraTypes(engine::ComponentRegistry& r) override {
    ItemMenuTest::RegisterExtraTypes(r);
    game::RegisterTemplate45Types(r);
  }
  Template45* T45() const { return SceneObject::FindObjectOfType<Template45>(); }

  // Writes `roots` into the menu scene's file with the template's flags, then
  // enters the scene again from another one.
  void SaveSceneAndReenter(const std::vector<SceneObject*>& roots, bool dressup, bool oneColumn) {
    const std::string path = root_ + "/scenes/Menu.json";
    const std::optional<std::string> text = engine::files::ReadFile(path);
    // An ASSERT here leaves only this helper. The calling test carries on after a failed read or
    // write, with the failure already recorded.
    ASSERT_TRUE(text);
    nlohmann::json scene = nlohmann::json::parse(*text);
    // The flags have to go into the file's JSON, on the template of the object named "camera",
    // because the reload builds a new template from the file and values set on the live one are
    // lost.
    for (auto& o : scene["objects"])
      if (o["name"] == "camera")
        for (auto& c : o["components"])
          if (c["type"] == "Template45") {
            c["fields"]["dressupMode"] = dressup;
            c["fields"]["oneColumnMode"] = oneColumn;
            c["fields"]["saveProgress"] = true;
          }
    const nlohmann::json written =
        engine::SceneTemplate::Write(roots, engine::ComponentRegistry::Instance());
    // Inserting each object at the front places the menu ahead of the scene's own objects and
    // reverses the written order: canvas then star becomes star, canvas, then the rest.
    for (const auto& o : written["objects"]) scene["objects"].insert(scene["objects"].begin(), o);
    ASSERT_TRUE(engine::files::WriteFileAtomic(path, scene.dump(), nullptr));
    Reenter();
  }
  // Loading another scene in between makes the menu scene start from its file again. The three
  // frames afterwards let its start code run before a test looks at the result.
  void Reenter() {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Play1"));
    Step();
    ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
    Step(3);
  }
  std::shared_ptr<engine::Sprite> Art() {
    return engine::Resources::LoadAsset<engine::Sprite>("resources/white.png");
  }
  // Copies of `item` and the item itself, placed (active).
  static std::vector<SceneObject*> Placed(const std::string& item) {
    std::vector<SceneObject*> out;
    // Only the exact name or the name with one "(Clone)" suffix matches, so a copy made from a
    // copy, with the suffix twice, would not be counted.
    for (SceneObject* o : SceneObject::All())
      if ((o->name() == item || o->name() == item + "(Clone)") && o->IsAlive()) out.push_back(o);
    return out;
  }
};

// Follows two placements of one item through save and restore. Their coordinates are chosen so
// that the rounding to three decimals shows in the saved text.
TEST_F(Template45Test, DecoratePlacementsAreSavedAtTheEndAndComeBackAtTheirPlaces) {
  OpenMenu(0);
  T45()->dressupMode = false;
  T45()->oneColumnMode = true;
  SceneObject* star = Item("star", {2, 1, 0});
  game::ScrollView* menu = Menu(false);
  menu->AddMainCategory({Art()}, kSpace, 1, std::vector<SceneObject*>{star});
  SaveSceneAndReenter({canvas->gameObject(), star}, false, true);

  // Nothing saved yet: the menu's own object stays hidden.
  ASSERT_TRUE(T45());
  EXPECT_TRUE(Placed("star").empty());
  // In decorate mode each tap on the cell adds another copy, so two taps give the two objects
  // expected below.
  TapCell("category 0");
  TapCell("category 0");
  std::vector<SceneObject*> copies = Placed("star");
  ASSERT_EQ(copies.size(), 2u);
  // 1.0625 and 2.1875 are exact in binary and lie halfway between two three-decimal values. Ties
  // go to the even digit: 1.0625 is saved as 1.062, 2.1875 as 2.188.
  copies[0]->GetComponent<game::DecorateItem>()->MoveTo({1.0625f, -0.5f, -1.001f});
  copies[1]->GetComponent<game::DecorateItem>()->MoveTo({-1.25f, 2.1875f, -1.003f});
  // The "?" default tells a key that was never written from one holding an empty text. Placing and
  // moving items must not write it; only the end of the scene does.
  EXPECT_EQ(SavedData::GetString(SavedItemLists::UsedItemsKey("Menu"), "?"), "?");
  T45()->OnNextButtonCLick();
  const std::string used = SavedData::GetString(SavedItemLists::UsedItemsKey("Menu"), "?");
  // Entries follow the order of the placed copies. The position's x, y and z are the second, third
  // and fifth numbers; the depths -1.001 and -1.003 survive the rounding and stay distinct.
  EXPECT_EQ(used,
            SavedItemLists::UsedItemsValue({Template45Item{0, 1.062, -0.5, -2, -1.001}.ToText(),
                                            Template45Item{0, -1.25, 2.188, -2, -1.003}.ToText()}));

  Reenter();
  std::vector<SceneObject*> back = Placed("star");
  ASSERT_EQ(back.size(), 2u);
  // The first entry reuses the menu's own object, the second is a copy.
  EXPECT_EQ(back[0]->name(), "star");
  EXPECT_EQ(back[1]->name(), "star(Clone)");
  // The tolerance is far below the 0.0005 lost in rounding, so this passes only if the position
  // came from the saved text and not from the original 1.0625.
  EXPECT_NEAR(back[0]->transform()->position().x, 1.062f, 1e-5);
  EXPECT_NEAR(back[0]->transform()->position().z, -1.001f, 1e-5);
  EXPECT_NEAR(back[1]->transform()->position().y, 2.188f, 1e-5);
  EXPECT_NEAR(back[1]->transform()->position().z, -1.003f, 1e-5);

  // Left with nothing placed: the empty text.
  for (SceneObject* o : back) engine::Destroy(o);
  // The frame lets the destroyed objects go before the save collects what is placed.
  Step();
  T45()->SavePlayerDecorateData();
  // Getting the empty text and not "?" shows that the key was overwritten, so the two earlier
  // entries cannot return on the next start.
  EXPECT_EQ(SavedData::GetString(SavedItemLists::UsedItemsKey("Menu"), "?"), "");
}

TEST_F(Template45Test, DressUpWornItemsAndBoughtCellsComeBackAfterARestart) {
  OpenMenu(100);
  T45()->dressupMode = true;
  game::ScrollView* menu = Menu(true);
  std::vector<SceneObject*> items;
  // Items are stored category after category, at index c * 4 + i. Thus item_01 is items[1] and
  // item_10 is items[4], the first item of the second column.
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 4; ++i)
      items.push_back(Item("item_" + std::to_string(c) + std::to_string(i), {2, 0, 0}, 10));
  menu->AddMainCategory({Art(), Art()}, kSpace, 1, std::nullopt);
  // The last argument is the category id. It must agree with the first number of the records saved
  // below, or they would address another column.
  menu->AddSecondaryCategory({Art(), Art(), Art(), Art()}, {items[0], items[1], items[2], items[3]},
                             kSpace, 1, 10, 0);
  menu->AddSecondaryCategory({Art(), Art(), Art(), Art()}, {items[4], items[5], items[6], items[7]},
                             kSpace, 1, 10, 1);
  // Both columns active in the file, so the start can restore either.
  for (auto* list : SceneObject::FindObjectsOfType<game::CategoryController>(true))
    if (list->categoryID >= 0) list->gameObject()->SetActive(true);
  // The items are roots of their own, not children of the canvas, so each has to be listed to
  // reach the scene file.
  std::vector<SceneObject*> roots{canvas->gameObject()};
  roots.insert(roots.end(), items.begin(), items.end());
  // The first number is the category and the fourth the item, so this record names item 3 of
  // category 1. Both records must be stored before the reload, since the scene's start reads them.
  SavedData::SetString(
      SavedItemLists::PurchasedItemsKey("Menu"),
      SavedItemLists::PurchasedItemsValue({Template45Purchase{1, 0, 0, 3, 0}.ToText()}));
  SavedData::SetString(SavedItemLists::UsedItemsKey("Menu"),
                       SavedItemLists::UsedItemsValue({Template45Item{0, 0, 0, 1, 0}.ToText(),
                                                       Template45Item{1, 0, 0, 0, 0}.ToText()}));
  SaveSceneAndReenter(roots, true, false);

  // A bought record for item 3 of category 1 opens that cell only.
  EXPECT_EQ(Cell("item 1-3")->price, 0);
  EXPECT_EQ(Cell("item 1-2")->price, 10);
  EXPECT_EQ(Cell("item 0-3")->price, 10) << "the same item of another category stays locked";
  // Worn: item 1 of column 0 (cell 2) and item 0 of column 1 (cell 1).
  EXPECT_TRUE(SceneObject::Find("item_01"));
  EXPECT_TRUE(SceneObject::Find("item_10"));
  // item_00 was written to the file too. Find passes over inactive objects, so a null result means
  // the item is there but not worn.
  EXPECT_FALSE(SceneObject::Find("item_00"));
  // Exactly one column is open: the one with id 0, the menu's open list.
  std::vector<game::CategoryController*> open;
  // Without the include-inactive argument only open lists are returned. The menu carries a
  // CategoryController of its own beside its ScrollView, which is filtered out here.
  for (auto* list : SceneObject::FindObjectsOfType<game::CategoryController>())
    if (!list->GetComponent<game::ScrollView>()) open.push_back(list);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->categoryID, 0);
  auto* own = SceneObject::Find("menu")->GetComponent<game::CategoryController>();
  EXPECT_EQ(own->currentlyActive.get(), open[0]->gameObject());
}

TEST_F(Template45Test, WithoutTheKitsEntryObjectNothingIsReadOrWritten) {
  OpenMenu(0);
  engine::DestroyImmediate(kit_);
  kit_ = nullptr;
  // The stored entry has 0 as its fourth number while the one worn below has -1, so an unwanted
  // write would change the text and be noticed.
  SavedData::SetString(SavedItemLists::UsedItemsKey("Menu"),
                       SavedItemLists::UsedItemsValue({Template45Item{1, 0, 0, 0, 0}.ToText()}));
  T45()->dressupMode = true;
  SceneObject* hat = Item("hat", {2, 0, 0});
  game::ScrollView* m = Menu(false);
  m->AddMainCategory({Art()}, kSpace, 1, std::nullopt);
  m->AddSecondaryCategory({Art()}, {hat}, kSpace, 1, 10, 1);
  Step();
  TapCell("category 0");
  TapCell("item 1-0");
  EXPECT_TRUE(hat->activeSelf());
  const std::vector<std::string> worn{Template45Item{1, 0, 0, -1, 0}.ToText()};
  // Wearing an item still works in memory. The list holds just the tapped entry, so the stored one
  // was not loaded into it.
  EXPECT_EQ(T45()->selectedItemList, worn);
  EXPECT_EQ(SavedData::GetString(SavedItemLists::UsedItemsKey("Menu")),
            SavedItemLists::UsedItemsValue({Template45Item{1, 0, 0, 0, 0}.ToText()}));
}

TEST_F(Template45Test, APhotoShowsTheAlbumAndNextHidesItWithThePhotoSaved) {
  OpenMenu(0);
  Template45* t = T45();
  // The album: a strip in a viewport and the card model.
  SceneObject* c = SceneObject::Create("album_canvas");
  c->AddComponent<engine::Canvas>();
  auto rect = [](const std::string& name, engine::Transform* parent, engine::Vector2 size) {
    auto* rt = SceneObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
  };
  engine::RectTransform* view = rect("viewport", c->transform(), {512, 290});
  view->gameObject()->AddComponent<engine::ScrollRect>();
  engine::RectTransform* content = rect("content", view->transform(), {100, 290});
  engine::RectTransform* card = rect("card", c->transform(), {200, 200});
  card->gameObject()->AddComponent<engine::Image>();
  auto* picture = rect("picture", card->transform(), {180, 180})->gameObject();
  auto* model = card->gameObject()->AddComponent<game::PhotoGalleryCard>();
  model->image = picture->AddComponent<engine::Image>();
  model->rectTransform = card;
  // The card is only the model for the photo cards, so it stays hidden itself.
  card->gameObject()->SetActive(false);
  auto* album = SceneObject::Create("album")->AddComponent<game::PhotoGallery>();
  album->scrollView = view;
  album->cont = content;
  album->photoCardObj = card->gameObject();
  auto button = [](const char* name) {
    SceneObject* o = SceneObject::Create(name);
    o->AddComponent<engine::SpriteRenderer>()->sprite = White();
    return o->AddComponent<game::PlayObj>();
  };
  t->btnTakePhoto = button("btn_take_photo");
  t->btnBack = button("btn_back");
  t->photoGallery = album;
  Step();  // the album starts before the first photo
  // Closing first gives a known hidden state, so the checks after TakePhoto prove that the photo
  // opened the album.
  t->CloseGallery();
  EXPECT_FALSE(album->gameObject()->activeSelf());

  t->TakePhoto();
  EXPECT_TRUE(album->gameObject()->activeSelf());
  EXPECT_TRUE(t->btnBack->gameObject()->activeSelf());
  EXPECT_FALSE(t->btnTakePhoto->gameObject()->activeSelf());
  EXPECT_EQ(album->photos.size(), 1u);
  t->CloseGallery();
  EXPECT_FALSE(album->gameObject()->activeSelf());
  EXPECT_FALSE(t->btnBack->gameObject()->activeSelf());
  EXPECT_TRUE(t->btnTakePhoto->gameObject()->activeSelf());

  t->TakePhoto();
  t->OnNextButtonCLick();
  EXPECT_FALSE(album->gameObject()->activeSelf());
  EXPECT_EQ(t->state, game::Template::STAT_TIMEOUT);
  // One file per TakePhoto call: closing the album in between and leaving through the next button
  // both keep the pictures on disk.
  EXPECT_EQ(engine::files::ListFiles(game::ImageFileList::PhotoFolder("Menu")).size(), 2u);
}

}  // namespace
