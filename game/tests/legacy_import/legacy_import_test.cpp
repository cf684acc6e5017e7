// The import of the earlier version's saved objects: the mapping of values,
// the files taken and where they land, the once-only rule and a start on the
// fixture tree.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "game/activities/coin_system.h"
#include "game/activities/image_file_list.h"
#include "game/flow/game_manager.h"
#include "game/legacy_import/legacy_value_import.h"
#include "game/legacy_import/saved_assets.h"
#include "game/tests/objects/play_obj_fixture.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/culture_info.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "tools/legacy_store/legacy_store.h"

namespace {

using game::GameManager;
using game::LegacyValueImport;
using game::SavedAssets;
using game::SOValue;
using WimoWORKS::SavedData;
namespace files = engine::files;

// Only key and type are set here, so the payload fields keep their defaults. The kTrue and kFalse
// cases below use it directly, which shows that the mapping goes by the type and not by a
// filled-in number.
SOValue Value(std::string key, uint8_t type) {
  SOValue v;
  v.key = std::move(key);
  v.type = type;
  return v;
}
SOValue Int(std::string key, int32_t i) {
  SOValue v = Value(std::move(key), SOValue::kInteger);
  v.int_val = i;
  return v;
}
SOValue Str(std::string key, std::string s) {
  SOValue v = Value(std::move(key), SOValue::kString);
  v.string_val = std::move(s);
  return v;
}
SOValue Dbl(std::string key, double d) {
  SOValue v = Value(std::move(key), SOValue::kDouble);
  v.double_val = d;
  return v;
}

// The ASSERT returns from Put alone: a failed write marks the test as failed, but the caller goes
// on. Parent folders are made first, so callers can name nested paths freely.
void Put(const std::string& path, const std::string& bytes = "png") {
  files::CreateDirectories(files::ParentPath(path));
  ASSERT_TRUE(files::WriteFileAtomic(path, bytes)) << path;
}

class LegacyImportTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SavedData::Init();
  }
  // The folder of the earlier version's files on Android under the prefix.
  std::string UseAndroidTree() {
    // Both settings are statics read when the import works out its folder, so call this before
    // SavedAssets::Init or StartGameManager. The returned path already ends in a slash, and
    // callers append to it directly.
    SavedAssets::root_prefix = tw().root() + "/legacy";
    WimoWORKS::AppConfig::platform_name = "android";
    return legacy_store::LocalStore(SavedAssets::root_prefix);
  }
  // Starts a game manager, whose first start runs the import.
  void StartGameManager(int game_id = 0) {
    engine::SceneObject* o = engine::SceneObject::Create("GameManager");
    o->SetActive(false);  // so game_id is set before it wakes
    o->AddComponent<GameManager>()->game_id = game_id;
    o->SetActive(true);
  }
  std::string Data(const std::string& rel) { return tw().dataPath() + "/" + rel; }
  // Checks HasKey first to tell a key that was never stored (nullopt) from one stored as an empty
  // string. The "empty" and "sound_on" cases below differ only in that.
  std::optional<std::string> Stored(const std::string& key) {
    if (!SavedData::HasKey(key)) return std::nullopt;
    return SavedData::GetString(key);
  }
};

TEST_F(LegacyImportTest, ValuesMapToSavedDataByTheirKeyAndType) {
  struct Case {
    SOValue value;
    const char* culture;
    std::optional<std::string> stored;
  };
  // For offsets the number is divided by 200 and y also changes sign: x 30.5 gives 0.1525, y -100
  // gives 0.5, y "40" gives -0.2. A boolean under an offset key counts as 0, while under another
  // key it is not stored. The culture decides the decimal separator of the stored text, so 12.5
  // becomes "12,5" under de-DE.
  const Case cases[] = {
      // Offsets: the earlier version's pixels, y down, over 200.
      {Str("resource_12_offset_y", "40"), "en-US", "-0.2"},
      {Int("resource_12_offset_x", 40), "en-US", "0.2"},
      {Int("resource_12_offset_x", 40), "de-DE", "0,2"},
      {Dbl("resource_3_offset_x", 30.5), "en-US", "0.1525"},
      {Dbl("resource_3_offset_y", -100), "en-US", "0.5"},
      {Str("resource_4_offset_x", "-12.5"), "en-US", "-0.0625"},
      {Value("resource_5_offset_x", SOValue::kTrue), "en-US", "0"},
      // Other keys.
      {Dbl("play_time", 12.5), "en-US", "12.5"},
      {Dbl("play_time", 12.5), "de-DE", "12,5"},
      {Dbl("tiny", 1e-5), "en-US", "1E-05"},
      {Int("coins", 250), "en-US", "250"},
      {Str("name", "Mia"), "en-US", "Mia"},
      {Str("empty", ""), "en-US", ""},
      {Value("sound_on", SOValue::kTrue), "en-US", std::nullopt},
      {Value("music_on", SOValue::kFalse), "en-US", std::nullopt},
      {Str("_Scene_id_3_Purchased_Items", "{\"bought_items\":[]}"), "en-US", std::nullopt},
      {Str("_Scene_id_3_Purchased_Items",
           "{\"bought_items\":[{\"category\":0,\"pos_x\":0,\"pos_y\":0,\"item_index\":2,"
           "\"depth_index\":0}]}"),
       "en-US",
       "{\"bought_items\":[{\"category\":0,\"pos_x\":0,\"pos_y\":0,\"item_index\":2,"
       "\"depth_index\":0}]}"},
      {Str("_Scene_id_3_Used_Items", "{\"bought_items\":[]}"), "en-US", "{\"bought_items\":[]}"},
  };
  for (const Case& c : cases) {
    // Several cases share a key, such as resource_12_offset_x under two cultures. Without the
    // delete, a value left by an earlier case could pass for a fresh result or break a case that
    // expects nothing stored.
    SavedData::DeleteKey(c.value.key);
    // The culture is global and is set again for each case. The last case uses en-US, so the
    // checks after the loop run under it.
    ASSERT_TRUE(WimoWORKS::CultureInfo::SetCurrentCulture(c.culture));
    LegacyValueImport::StoreValue(c.value);
    EXPECT_EQ(Stored(c.value.key), c.stored) << c.value.key << " in " << c.culture;
  }
  // Integers are stored as integers; an imported key overwrites one that exists.
  SavedData::SetString("name", "Old");
  game::SharedObject so;
  // "coins" appears twice on purpose. Values are stored in list order, so 9 replaces 7. That is
  // the opposite of SharedObject::Get, which returns the first value of a repeated key.
  so.values = {Int("coins", 7), Str("name", "Mia"), Int("coins", 9)};
  LegacyValueImport::StoreValues(so);
  EXPECT_EQ(SavedData::GetInt("coins"), 9);
  EXPECT_EQ(SavedData::GetString("name"), "Mia");
}

TEST_F(LegacyImportTest, ListingsTakeOnlyMatchingFilesDirectlyInTheirFolders) {
  const std::string store = UseAndroidTree();
  // The second argument selects the game folder: with "5", photos come from Game_5 and nowhere
  // else.
  SavedAssets::Init("com.wimo.demo", "5");
  EXPECT_EQ(SavedAssets::main_path,
            tw().root() + "/legacy/data/user/0/com.wimo.demo/com.wimo.demo/Local Store/");
  const std::string smart = store + "content/SmartObj/";
  // Two of these names qualify. The others each miss one condition: the extension, the id after
  // the underscore, the capital O, the name as a whole, or lying directly in the folder.
  for (const char* name : {"smartObj_3.png", "smartObj_12.png", "smartObj_4.jpg", "smartObj_.png",
                           "smartobj_5.png", "notes.txt", "old/smartObj_6.png"})
    Put(smart + name);
  files::CreateDirectories(smart + "smartObj_8.png");  // a folder, not a file
  // Results are sorted as text, not by number, so smartObj_12 comes before smartObj_3.
  EXPECT_EQ(SavedAssets::GetSmarts(),
            (std::vector<std::string>{smart + "smartObj_12.png", smart + "smartObj_3.png"}));

  const std::string game = store + "Game_5/";
  for (const char* name :
       {"Template12/photo_3.png", "Template12/photo_1.png", "Template12/thumb.png",
        "Template2/photo_10.png", "Template2/deeper/photo_4.png", "photo_9.png"})
    Put(game + name);
  // A well-formed photo of another game. It must stay out of the lists below, because Init was
  // given "5".
  Put(store + "Game_6/Template1/photo_1.png");
  EXPECT_EQ(
      SavedAssets::GetAllPhotos(),
      (std::vector<std::string>{game + "Template12/photo_1.png", game + "Template12/photo_3.png",
                                game + "Template2/photo_10.png"}));
  // The id must match the whole folder name after "Template": "2" finds Template2 and does not
  // pick up Template12.
  EXPECT_EQ(SavedAssets::GetScenePhotos("2"),
            (std::vector<std::string>{game + "Template2/photo_10.png"}));
  // A scene without a folder gives an empty list, not a failure.
  EXPECT_TRUE(SavedAssets::GetScenePhotos("7").empty());

  // The pattern is searched on the full path, with its lookahead.
  EXPECT_EQ(SavedAssets::GetFilesByPattern(game + "Template12", "Template12/photo_1(?=\\.png)"),
            (std::vector<std::string>{game + "Template12/photo_1.png"}));
  // A missing folder is likewise an empty result, so callers need no existence check of their own.
  EXPECT_TRUE(
      SavedAssets::GetFilesByPattern(store + "missing/", SavedAssets::PHOTO_PATTERN).empty());
  // The open bracket makes the pattern invalid. The error is caught and logged with the pattern's
  // text, and the caller gets an empty list.
  EXPECT_TRUE(SavedAssets::GetFilesByPattern(game + "Template12/", "photo_[").empty());
  EXPECT_TRUE(logs().Contains("SavedAssets: bad pattern 'photo_['"));
}

TEST_F(LegacyImportTest, TheFolderFollowsThePlatformUnderThePrefix) {
  // On iOS the store lies in a Library folder beside the app's data folder, so the expected path
  // is built from the parent of the persistent data path.
  const std::string data_parent = files::ParentPath(engine::Application::persistentDataPath());
  struct Case {
    const char* platform;
    const char* prefix;
    std::string path;
  };
  // The prefix may end in a slash or not; either way one slash joins it to the path. Android and
  // Amazon paths hold the bundle id twice, the iOS path once. A platform without a known folder
  // gives an empty path even when a prefix is set.
  const Case cases[] = {
      {"android", "", "/data/user/0/a.b/a.b/Local Store/"},
      {"android", "/fixture/", "/fixture/data/user/0/a.b/a.b/Local Store/"},
      {"amazon", "/fixture", "/fixture/data/data/a.b/a.b/Local Store/"},
      {"ios", "/fixture",
       "/fixture" + data_parent + "/Library/Application Support/a.b/Local Store/"},
      {"windows", "/fixture", ""},
      {"", "", ""},
  };
  // Init runs again for each case and must replace the path of the case before. The last case
  // leaves main_path empty, which the checks after the loop depend on.
  for (const Case& c : cases) {
    WimoWORKS::AppConfig::platform_name = c.platform;
    SavedAssets::root_prefix = c.prefix;
    SavedAssets::Init("a.b", "1");
    EXPECT_EQ(SavedAssets::main_path, c.path) << c.platform;
    EXPECT_EQ(SavedAssets::bundle_id, "a.b");
    EXPECT_EQ(SavedAssets::builder_app_id, "1");
  }
  // No folder: nothing is found and nothing is logged about files.
  EXPECT_TRUE(SavedAssets::GetSmarts().empty());
  EXPECT_TRUE(SavedAssets::GetAllPhotos().empty());
  // An empty path must also give an empty shared object, so the import can run on such a platform
  // without a special case.
  EXPECT_TRUE(SavedAssets::GetSharedObject().values.empty());
}

TEST_F(LegacyImportTest, PicturesLandInTheirFoldersUnderTheirOwnNames) {
  // A root whose folders hold "Template" does not change the scene id.
  const std::string src = tw().root() + "/MyTemplates/Template7/Game_5/";
  Put(src + "Template12/photo_3.png", "three");
  Put(src + "Template12/photo_4.png", "four");
  // Cutting "Template" off this folder name leaves "..", which as a scene id would turn the target
  // into all_photos/../photo_5.png, outside the picture folder. Such an id is refused.
  Put(src + "Template../photo_5.png", "escape");
  // Nothing follows "Template", so there is no scene id and the file is skipped. That differs from
  // a folder such as Other, which does not begin with "Template" and whose picture goes straight
  // into the target folder.
  Put(src + "Template/photo_6.png", "no id");
  Put(src + "Other/photo_7.png", "seven");
  // A picture already at the target, to show that the import replaces it.
  Put(Data("all_photos/12/photo_4.png"), "older");
  // The missing and skipped files stand before photo_7 in the list, so finding photo_7 afterwards
  // proves that one bad entry does not stop the rest.
  GameManager::CopyAIRVersionSavedImages(
      "all_photos", {src + "Template12/photo_3.png", src + "Template12/photo_4.png",
                     src + "Template../photo_5.png", src + "Template/photo_6.png",
                     src + "Template12/photo_missing.png", src + "Other/photo_7.png"});
  EXPECT_EQ(files::ReadFile(Data("all_photos/12/photo_3.png")), "three");
  EXPECT_EQ(files::ReadFile(Data("all_photos/12/photo_4.png")), "four");  // overwritten
  EXPECT_EQ(files::ReadFile(Data("all_photos/photo_7.png")), "seven");    // no scene folder
  // This is where the file would land if ".." were used as a folder; the next check covers a fall
  // back to the top of all_photos.
  EXPECT_FALSE(files::Exists(Data("photo_5.png")));
  EXPECT_FALSE(files::Exists(Data("all_photos/photo_5.png")));
  EXPECT_FALSE(files::Exists(Data("all_photos/photo_6.png")));
  EXPECT_TRUE(logs().Contains(src + "Template../photo_5.png is in no scene's folder; skipped"));
  EXPECT_TRUE(logs().Contains(src + "Template/photo_6.png is in no scene's folder; skipped"));
  EXPECT_TRUE(logs().Contains("cannot read " + src + "Template12/photo_missing.png"));

  Put(src + "content/smartObj_2.png", "smart");
  // Smart pictures come from a content folder rather than a scene's, so they land flat in the
  // target even though the root path contains "Template7".
  GameManager::CopyAIRVersionSavedImages("smart", {src + "content/smartObj_2.png"});
  EXPECT_EQ(files::ReadFile(Data("smart/smartObj_2.png")), "smart");
}

TEST_F(LegacyImportTest, TheImportRunsOnceEvenWithoutEarlierData) {
  // No earlier version on this platform: the flag is still set.
  StartGameManager();
  EXPECT_EQ(SavedData::GetInt("AIR_data_loaded"), 1);

  // A second start reads nothing though the tree is there.
  tw().Restart();
  // The restart gives a new run over the same data folder, and Init loads the saved values again.
  // The HasKey check below makes sure the flag was really written to disk; otherwise the second
  // start would prove nothing.
  SavedData::Init();
  ASSERT_TRUE(SavedData::HasKey("AIR_data_loaded"));
  ASSERT_TRUE(legacy_store::Write(tw().root() + "/legacy", nullptr));
  UseAndroidTree();
  // Clears the messages so far, so the search for "Data size: " covers the second start only. The
  // parser logs that line for a file it reads, so its absence shows that no file was opened.
  logs().Clear();
  StartGameManager();
  EXPECT_FALSE(logs().Contains("Data size: "));
  EXPECT_FALSE(SavedData::HasKey("coins"));
  EXPECT_FALSE(files::Exists(Data("smart")));
}

TEST_F(LegacyImportTest, AFirstStartOnTheFixtureTreeImportsEverything) {
  // The tree and the settings must be in place before the manager starts: the first start sets the
  // once-only flag, and a later one would import nothing.
  ASSERT_TRUE(legacy_store::Write(tw().root() + "/legacy", nullptr));
  UseAndroidTree();
  StartGameManager(legacy_store::kGameId);
  EXPECT_EQ(SavedData::GetInt("AIR_data_loaded"), 1);
  // The app's own file is read after global.sol: its coins win.
  EXPECT_EQ(SavedData::GetInt("coins"), legacy_store::kCoins);
  // The same 200-pixel scale as in the mapping test, here carried from the file's bytes through
  // the parser to the saved text.
  EXPECT_EQ(Stored("resource_12_offset_x"), "0.2");
  EXPECT_EQ(Stored("resource_12_offset_y"), "-0.2");
  EXPECT_EQ(Stored("total_play_time_flash"), "12.5");
  EXPECT_EQ(Stored("friend_name"), "Mia");
  EXPECT_EQ(Stored("_Scene_id_Decorate_Used_Items"), legacy_store::kUsedItems);
  EXPECT_FALSE(SavedData::HasKey("_Scene_id_Decorate_Purchased_Items"));
  EXPECT_FALSE(SavedData::HasKey("sound_enabled"));
  EXPECT_FALSE(SavedData::HasKey("music_enabled"));
  EXPECT_FALSE(SavedData::HasKey("settings"));  // behind the unsupported marker
  EXPECT_TRUE(logs().Contains("Type not implemented yet: 10"));
  const std::string store = legacy_store::LocalStore(SavedAssets::root_prefix);
  // Compares the file contents, not just their presence, so an empty or partly copied picture
  // would fail.
  EXPECT_EQ(files::ReadFile(Data("smart/smartObj_12.png")),
            files::ReadFile(store + "content/SmartObj/smartObj_12.png"));
  // A scene id need not be a number: Templatealbum gives the folder "album".
  EXPECT_EQ(files::ReadFile(Data("all_photos/album/photo_2.png")),
            files::ReadFile(store + "Game_0/Templatealbum/photo_2.png"));

  // The album of that scene lists both photos.
  engine::SceneObject* album = engine::SceneObject::Create("album");
  auto* list = album->AddComponent<game::ImageFileList>();
  // Reads the imported files back through the code that lists an album, so a change to the target
  // folder on one side only is noticed here.
  EXPECT_EQ(list->GetAllImageFiles(game::ImageFileList::PhotoFolder(legacy_store::kPhotoScene)).size(), 2u);
  EXPECT_EQ(list->fileNames, (std::vector<std::string>{"photo_1.png", "photo_2.png"}));
  // The counter shows the imported coins.
  auto* coins = engine::SceneObject::Create("coins")->AddComponent<game::CoinSystem>();
  // The counter gets one frame before its value is read.
  Step();
  EXPECT_EQ(coins->Coins(), legacy_store::kCoins);
}

// Adds nothing to the play-object fixture; the separate name keeps this test in a suite of its
// own.
class LegacyImportPlayObjTest : public game::testing::PlayObjTest {};

TEST_F(LegacyImportPlayObjTest, APlayObjectShowsTheImportedImageAtItsOffsets) {
  ASSERT_TRUE(legacy_store::Write(tw().root() + "/legacy", nullptr));
  SavedAssets::root_prefix = tw().root() + "/legacy";
  WimoWORKS::AppConfig::platform_name = "android";
  // The manager is created before the picture, so the offsets and the image are imported by the
  // time the play object looks them up. The object needs no inactive phase here, because game_id
  // keeps its default.
  engine::SceneObject* gm = engine::SceneObject::Create("GameManager");
  gm->AddComponent<GameManager>();

  engine::SceneObject* o = engine::SceneObject::Create("picture");
  o->transform()->SetPosition({1, 1, 0});
  // A 4 by 4 texture, far smaller than the imported image, so the width of 200 checked below can
  // only come from a replaced sprite.
  auto tex = engine::Texture2D::Create(4, 4);
  tex->SetName("picture_12");
  o->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(tex);
  auto* p = o->AddComponent<game::PlayObj>();
  p->imgID = legacy_store::kSmartId;
  Step();
  // Offsets 0.2 and -0.2 times the scale (1) times 2.
  EXPECT_NEAR(p->transform()->position().x, 1.4f, 1e-5);
  // Starting from (1, 1): x is 1 + 0.2 * 1 * 2 = 1.4 and y is 1 - 0.2 * 1 * 2 = 0.6.
  EXPECT_NEAR(p->transform()->position().y, 0.6f, 1e-5);
  const auto& sprite = o->GetComponent<engine::SpriteRenderer>()->sprite;
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture()->width(), 200);
  EXPECT_EQ(sprite->texture()->GetPixel32(10, 10), (engine::Color32{0xFF, 0x88, 0x00, 0xFF}));
}

}  // namespace
