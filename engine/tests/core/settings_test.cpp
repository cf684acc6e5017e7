#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/file_util.h"
#include "engine/core/stored_settings.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

class SettingsTest : public engine::testing::EngineTest {};

TEST_F(SettingsTest, ValuesSurviveARestart) {
  StoredSettings::SetString("name", "Ana \"quoted\" \\ line\nbreak");
  StoredSettings::SetInt("coins", 120);
  StoredSettings::SetFloat("volume", 0.75f);
  tw().Restart();  // quit saves
  EXPECT_EQ(StoredSettings::GetString("name"), "Ana \"quoted\" \\ line\nbreak");
  EXPECT_EQ(StoredSettings::GetInt("coins"), 120);
  EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.75f);
  EXPECT_FALSE(StoredSettings::HasKey("missing"));
  EXPECT_EQ(StoredSettings::GetInt("name", 7), 7);  // another type reads as the default
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAll) {
  StoredSettings::SetInt("a", 1);
  StoredSettings::SetInt("b", 2);
  StoredSettings::DeleteKey("a");
  EXPECT_FALSE(StoredSettings::HasKey("a"));
  StoredSettings::DeleteAll();
  EXPECT_FALSE(StoredSettings::HasKey("b"));
  ASSERT_TRUE(StoredSettings::Save());
  StoredSettings::Reload();
  EXPECT_FALSE(StoredSettings::HasKey("b"));
}

TEST_F(SettingsTest, TornFileIsKeptAsideAndSettingsStartEmpty) {
  StoredSettings::SetInt("coins", 5);
  ASSERT_TRUE(StoredSettings::Save());
  std::string path = StoredSettings::FilePath();
  auto text = files::ReadFile(path);
  ASSERT_TRUE(text);
  {
    std::ofstream out(path, std::ios::trunc);
    out << text->substr(0, text->size() / 2);
  }
  StoredSettings::Reload();
  EXPECT_FALSE(StoredSettings::HasKey("coins"));
  EXPECT_TRUE(logs().Contains("unreadable"));
  EXPECT_TRUE(files::Exists(path + ".corrupt"));
  StoredSettings::SetInt("coins", 6);
  ASSERT_TRUE(StoredSettings::Save());
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("coins"), 6);
}

TEST_F(SettingsTest, ANonFiniteFloatIsNotSavedAndTheOtherSettingsSurvive) {
  StoredSettings::SetInt("coins", 5);
  StoredSettings::SetFloat("volume", std::numeric_limits<float>::infinity());
  StoredSettings::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(StoredSettings::Save());
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("coins"), 5);
  EXPECT_FALSE(StoredSettings::HasKey("volume"));
  EXPECT_FALSE(StoredSettings::HasKey("speed"));
  EXPECT_FALSE(files::Exists(StoredSettings::FilePath() + ".corrupt"));
}

TEST_F(SettingsTest, AFloatBeyondTheFloatRangeReadsAsTheLargestFloat) {
  std::string path = StoredSettings::FilePath();
  files::CreateDirectories(files::ParentPath(path));
  {
    std::ofstream out(path, std::ios::trunc);
    out << R"({"big":{"f":1e300},"small":{"f":-1e300},"half":{"f":0.5}})";
  }
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetFloat("big"), std::numeric_limits<float>::max());
  EXPECT_EQ(StoredSettings::GetFloat("small"), -std::numeric_limits<float>::max());
  EXPECT_EQ(StoredSettings::GetFloat("half"), 0.5f);
}

TEST_F(SettingsTest, WrongShapesAreTreatedAsCorrupt) {
  for (const char* bad : {"[1,2]", "{\"k\": 3}", "{\"k\": {\"x\": 1}}", "\xff\xfe", ""}) {
    {
      std::ofstream out(StoredSettings::FilePath(), std::ios::trunc | std::ios::binary);
      out << bad;
    }
    StoredSettings::Reload();
    EXPECT_FALSE(StoredSettings::HasKey("k")) << bad;
  }
}

TEST_F(SettingsTest, AtomicWriteLeavesNoTemporaryFiles) {
  std::string p = tw().root() + "/x.txt";
  ASSERT_TRUE(files::WriteFileAtomic(p, "one"));
  ASSERT_TRUE(files::WriteFileAtomic(p, "two"));
  EXPECT_EQ(*files::ReadFile(p), "two");
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(tw().root())) n += e.path().filename().string().find(".tmp") != std::string::npos;
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(files::WriteFileAtomic(tw().root() + "/no/such/dir/x", "y"));
}

}  // namespace
