/*
 * Tests the stored key-value settings and the atomic file writing below them. Values are set,
 * saved and read back after Reload or Restart, so that the checks see what reached the file and
 * not what was in memory. Damaged or odd files are written by hand to check that loading falls
 * back to empty settings. Two replacement file systems, one that blocks in fsync and one that
 * fails a chosen step, check that a save neither holds up other callers nor leaves a half-written
 * file.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/core/file_system.h"
#include "engine/core/file_util.h"
#include "engine/core/stored_settings.h"
#include "engine/testing/fault_file_system.h"
#include "engine/testing/test_world.h"

using namespace engine;

namespace {

class SettingsTest : public engine::testing::EngineTest {};

TEST_F(SettingsTest, ValuesSurviveARestart) {
  // Quotes, a backslash and a line break all need escaping in the file, so this value checks both
  // writing and reading.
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
  // Reads the file again, so the check shows that the deletion was saved and not just made in
  // memory.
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
    // Half of the text leaves the JSON without its end, as after an interrupted write.
    out << text->substr(0, text->size() / 2);
  }
  StoredSettings::Reload();
  EXPECT_FALSE(StoredSettings::HasKey("coins"));
  EXPECT_TRUE(logs().Contains("unreadable"));
  EXPECT_TRUE(files::Exists(path + ".corrupt"));
  // After a bad file the settings must work as usual, including saving to the same path.
  StoredSettings::SetInt("coins", 6);
  ASSERT_TRUE(StoredSettings::Save());
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("coins"), 6);
}

TEST_F(SettingsTest, ANonFiniteFloatIsNotSavedAndTheOtherSettingsSurvive) {
  StoredSettings::SetInt("coins", 5);
  // JSON has no form for infinity or NaN. Such entries are left out of the file; writing them
  // would make it unreadable and lose "coins" too.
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
  // Nothing has been saved yet, so the folder may not exist, and ofstream does not create folders.
  files::CreateDirectories(files::ParentPath(path));
  {
    std::ofstream out(path, std::ios::trunc);
    out << R"({"big":{"f":1e300},"small":{"f":-1e300},"half":{"f":0.5}})";
  }
  StoredSettings::Reload();
  // A double of 1e300 is far above the float maximum of about 3.4e38, and converting it directly
  // is undefined in C++. The value is held to the nearest limit and keeps its sign.
  EXPECT_EQ(StoredSettings::GetFloat("big"), std::numeric_limits<float>::max());
  EXPECT_EQ(StoredSettings::GetFloat("small"), -std::numeric_limits<float>::max());
  EXPECT_EQ(StoredSettings::GetFloat("half"), 0.5f);
}

TEST_F(SettingsTest, WrongShapesAreTreatedAsCorrupt) {
  // In turn: a list at the top level, a bare number where an entry object belongs, an entry with
  // an unknown type key, bytes that are not UTF-8, and an empty file.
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
  // A missing parent folder is not created here; the write reports failure.
  EXPECT_FALSE(files::WriteFileAtomic(tw().root() + "/no/such/dir/x", "y"));
}

// A disk whose fsync waits until the test lets it go.
class StuckFsync : public files::FileSystem {
 public:
  int Fsync(int fd) override {
    std::unique_lock<std::mutex> l(mu_);
    // The flag is set under the lock, so WaitUntilStuck sees it even when it is called after the
    // notification. Waiting gives up the lock, which lets Release take it.
    stuck_ = true;
    cv_.notify_all();
    cv_.wait(l, [&] { return released_; });
    return FileSystem::Fsync(fd);
  }
  void WaitUntilStuck() {
    std::unique_lock<std::mutex> l(mu_);
    cv_.wait(l, [&] { return stuck_; });
  }
  void Release() {
    std::lock_guard<std::mutex> l(mu_);
    // Stays set, so later Fsync calls pass straight through.
    released_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool stuck_ = false;
  bool released_ = false;
};

TEST_F(SettingsTest, SettersAndGettersGoOnWhileASaveWaitsForTheDisk) {
  StoredSettings::SetInt("before", 1);
  auto disk = std::make_shared<StuckFsync>();
  engine::testing::ScopedFileSystem use(disk);
  std::thread saver([] { StoredSettings::Save(); });
  // The setter may start only once the save is inside fsync. If it ran earlier, it could finish
  // before the save began and prove nothing.
  disk->WaitUntilStuck();
  // With the save holding the settings' lock across the write this would hang.
  auto setter = std::async(std::launch::async, [] {
    StoredSettings::SetInt("during", 2);
    return StoredSettings::GetInt("before");
  });
  // The time limit turns a hang into a failure. The disk is released and the thread joined before
  // the assertion, because ASSERT returns from the test, and destroying a thread that is still
  // joinable ends the program.
  bool done = setter.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  disk->Release();
  saver.join();
  ASSERT_TRUE(done) << "a setter waited for the save's fsync";
  EXPECT_EQ(setter.get(), 1);
  EXPECT_EQ(StoredSettings::GetInt("during"), 2);
}

// Each step of a save fails in turn, with and without a power cut after it:
// the save reports it with an error line, the file holds the old or the new
// settings whole, and the next save succeeds.
TEST_F(SettingsTest, AFailedStepOfASaveIsReportedAndKeepsAWholeFile) {
  const std::string path = tw().root() + "/settings/stored_settings.json";
  StoredSettings::SetFilePath(path);
  // The step number grows until a save completes without reaching the step that should fail. Each
  // step has 2 errors x 2 power-cut choices = 4 cases.
  for (int step = 1, cases = 0;; ++step) {
    for (int error : {ENOSPC, EIO}) {
      for (bool power_cut : {false, true}) {
        SCOPED_TRACE("step " + std::to_string(step) + " errno " + std::to_string(error) +
                     (power_cut ? " power cut" : ""));
        ++cases;
        // Every case begins with "old" saved whole through the normal file system, before the
        // faulty one is put in place.
        StoredSettings::DeleteAll();
        StoredSettings::SetString("a", "old");
        StoredSettings::SetString("b", "old");
        ASSERT_TRUE(StoredSettings::Save());
        auto fs = std::make_shared<engine::testing::FaultFileSystem>(tw().root());
        engine::testing::ScopedFileSystem use(fs);
        StoredSettings::SetString("a", "new");
        StoredSettings::SetString("b", "new");
        fs->FailStep(step, error);
        logs().Clear();
        bool saved = StoredSettings::Save();
        Step();
        // The save had fewer steps than this number, so nothing failed. EIO with a power cut is
        // the last of the four cases, so the test ends there.
        if (!fs->Fired()) {
          EXPECT_TRUE(saved);
          if (error == EIO && power_cut) return;  // every step has had its turn
          continue;
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(logs().Count(LogType::Error), 1);
        EXPECT_TRUE(logs().Contains("StoredSettings: could not save"));
        if (power_cut) fs->PowerCut();
        StoredSettings::Reload();
        std::string a = StoredSettings::GetString("a"), b = StoredSettings::GetString("b");
        EXPECT_TRUE(a == "old" || a == "new") << a;
        // Both keys were changed in one save, so different values would mean a mix of two saves.
        EXPECT_EQ(a, b);
        // Still just the one line from the failed save: reloading must not have logged another.
        EXPECT_EQ(logs().Count(LogType::Error), 1) << "the file was unreadable";
        fs->ClearFaults();
        StoredSettings::SetString("a", "again");
        EXPECT_TRUE(StoredSettings::Save());
        StoredSettings::Reload();
        EXPECT_EQ(StoredSettings::GetString("a"), "again");
        // EXPECT does not stop a test, so this keeps one fault from being reported again for every
        // later step.
        if (::testing::Test::HasFailure()) return;
      }
    }
    // At four cases a step this allows about 50 steps, and stops a loop that would otherwise not
    // end.
    ASSERT_LT(cases, 200) << "the save never ran out of steps";
  }
}

TEST_F(SettingsTest, TheFileLivesInTheEnginesFolderInsideTheDataFolder) {
  StoredSettings::SetFilePath("");
  // The default file path follows the data folder and lies inside it, so neighbouring data folders
  // do not share one file.
  Application::SetPersistentDataPath(tw().root() + "/one/data");
  EXPECT_EQ(StoredSettings::FilePath(),
            tw().root() + "/one/data/" + kEngineDataFolder + "/stored_settings.json");
  StoredSettings::SetInt("player", 1);
  ASSERT_TRUE(StoredSettings::Save());
  // A sibling data folder has settings of its own.
  Application::SetPersistentDataPath(tw().root() + "/one/other");
  // Drops the values still in memory from the first folder, so that the check reads the second
  // one.
  StoredSettings::Reload();
  EXPECT_FALSE(StoredSettings::HasKey("player"));
  // The common parent folder must stay free of settings, or both data folders could pick them up.
  EXPECT_FALSE(files::Exists(tw().root() + "/one/stored_settings.json"));
}

}  // namespace
