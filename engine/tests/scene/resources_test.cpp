/*
 * Checks how Resources finds and reads assets in a temporary folder. SetUp registers GameSettings
 * and writes the files, then a test loads them by name, by full path or through a request that
 * finishes in a later frame. Load takes a name below resources/ with no extension, and the
 * requested type decides which file answers; LoadAsset takes the whole path and can hand back an
 * error text.
 */
#include <gtest/gtest.h>

#include "scene_fixture.h"

using namespace engine;

namespace {

struct GameSettings : Asset {
  int lives = 3;
  std::string title;
  std::shared_ptr<TextAsset> credits;
};

// A stand-in for an asset type another module adds.
struct Picture : Asset {
  std::string pixels;
};

class ResourcesTest : public scene_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Comes after SceneTest::SetUp, which clears the registry and would drop this type again.
    ComponentRegistry::Instance().RegisterAsset<GameSettings>(
        "GameSettings", FieldTable<GameSettings>()
                            .Field("lives", &GameSettings::lives)
                            .Field("title", &GameSettings::title)
                            .Field("credits", &GameSettings::credits));
    Write("resources/LogConfig.txt", "verbose");
    Write("resources/ui/Logo.pic", "PIC");
    // Shares its name with Logo.pic, so the requested type alone has to tell the two files apart.
    Write("resources/ui/Logo.txt", "logo as text");
    Write(
        "resources/Settings.asset",
        R"({"type": "GameSettings", "fields": {"lives": 5, "credits": "resources/LogConfig.txt"}})");
    Write("resources/Broken.asset", R"({"type": "GameSettings", "fields": {"lives": "many"}})");
  }
};

TEST_F(ResourcesTest, LoadsByNameAndTypeAndGivesNoneOtherwise) {
  auto text = Resources::Load<TextAsset>("LogConfig");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "verbose");
  EXPECT_EQ(text->name(), "LogConfig");
  EXPECT_EQ(Resources::Load<TextAsset>("LogConfig"), text);  // cached
  EXPECT_FALSE(Resources::Load<TextAsset>("Missing"));
  EXPECT_FALSE(Resources::Load<Prefab>("LogConfig"));  // another type
  // A miss, a wrong type and a name that climbs out of the folder all give none without logging an
  // error.
  EXPECT_FALSE(Resources::Load<TextAsset>("../build"));
  EXPECT_EQ(logs().ErrorCount(), 0);
}

TEST_F(ResourcesTest, ModulesAddLoadersByExtension) {
  // The file exists but has no loader yet. This miss must not be remembered, or the load after
  // RegisterLoader would fail too.
  EXPECT_FALSE(Resources::Load<Picture>("ui/Logo"));
  // The extension is given in upper case and still serves Logo.pic, so case does not matter.
  Resources::RegisterLoader(".PIC", [](const AssetSource& src, std::string*) {
    auto p = std::make_shared<Picture>();
    p->pixels = src.bytes;
    return p;
  });
  auto pic = Resources::Load<Picture>("ui/Logo");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->pixels, "PIC");
  EXPECT_EQ(pic->path(), "resources/ui/Logo.pic");
  EXPECT_EQ(Resources::Load<TextAsset>("ui/Logo")->text(), "logo as text");
}

TEST_F(ResourcesTest, SettingsAssetsAreReadThroughTheirFieldTable) {
  auto s = Resources::Load<GameSettings>("Settings");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->lives, 5);
  // Settings.asset leaves title out, so the member keeps its default. The credits path in the file
  // arrives as a loaded TextAsset.
  EXPECT_EQ(s->title, "");
  ASSERT_TRUE(s->credits);
  EXPECT_EQ(s->credits->text(), "verbose");
  std::string error;
  EXPECT_FALSE(Resources::LoadAsset<GameSettings>("resources/Broken.asset", &error));
  EXPECT_NE(error.find("field 'lives': expected a whole number"), std::string::npos) << error;
}

TEST_F(ResourcesTest, AsyncLoadsFinishInALaterFrame) {
  auto req = Resources::LoadAsync<TextAsset>("LogConfig");
  auto missing = Resources::LoadAsync<TextAsset>("Missing");
  int done = 0;
  req->completed.Add([&](ResourceRequest&) { ++done; });
  EXPECT_FALSE(req->isDone());
  Step();
  EXPECT_TRUE(req->isDone());
  EXPECT_EQ(done, 1);
  ASSERT_TRUE(req->As<TextAsset>());
  EXPECT_EQ(req->As<TextAsset>()->text(), "verbose");
  // A missing asset finishes its request as well, with a null asset, so waiting on isDone ends
  // either way.
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->asset());
}

}  // namespace
