/*
 * Checks the local half of the snapshot controller by running it on a real data folder and
 * comparing whole directory trees, held as maps from relative path to content with "<dir>" for
 * folders. A test lays out files, creates a named snapshot, changes or breaks something, then
 * loads, lists, resets or removes and looks at files, stored values, messages and logs. The
 * controller, the saved data store and the file system object are all reached through static
 * calls, so replacing one of them affects every later step. The store keeps its own files inside
 * the data folder, so saves have to finish before trees are compared.
 */
#include "kit/foundation/game_snapshots/game_snapshot_controller.h"

#include <gtest/gtest.h>

#include "snapshot_test_support.h"

using namespace snapshot_test;

namespace {

// Shares one layout between tests. Of everything in it, a snapshot should hold only photo.png,
// album/page/one.txt and the store's own files.
class LocalSnapshotTest : public SnapshotTest {
 protected:
  // A data folder with kept files, excluded ones and folders to prune.
  void LayOut() {
    Write("photo.png", "P1");
    Write("album/page/one.txt", "one");
    // Everything from here to .DS_Store must stay out of snapshots. The last one sits inside
    // album, which is otherwise kept, so exclusion has to be decided file by file and not just for
    // top folders.
    Write("app_config_cache.json", "{cfg}");
    Write("cache/thumb.bin", "T");
    Write("vungle_cache/ad.bin", "V");
    Write("no_backup/n.txt", "N");
    Write("GoogleService-Info.plist", "G");
    Write("album/.DS_Store", "D");
    // Holds nothing that is kept, so the folder itself must vanish from a snapshot, just like the
    // empty folders below.
    Write("only_excluded/cache/x.bin", "X");
    fs::create_directories(Path("empty/inner"));
    SavedData::SetString("level", "7");
    ASSERT_TRUE(SavedData::Save());
    ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
  }
};

TEST_F(LocalSnapshotTest, CreateCopiesKeptFilesPrunesFoldersAndReplacesWholly) {
  LayOut();
  ASSERT_TRUE(GameSnapshotController::CreateSnapshotLocal("first"));
  auto tree = Tree(SnapshotFolder("first"));
  EXPECT_EQ(tree.count("saved_data.json"), 1u);
  // The backup and temp files may or may not exist, depending on how the store last wrote. Erasing
  // by key accepts both, which leaves a fixed tree to compare.
  tree.erase("saved_data.json");
  tree.erase("saved_data_backup.json");
  tree.erase("saved_data_temp.json");
  EXPECT_EQ(tree, (std::map<std::string, std::string>{{"album", "<dir>"},
                                                      {"album/page", "<dir>"},
                                                      {"album/page/one.txt", "one"},
                                                      {"photo.png", "P1"}}));
  EXPECT_TRUE(messages_.empty());

  Write("photo.png", "P2");
  // Removing album before the second creation tells replacing from merging: a copy laid over the
  // old folder would update photo.png but still show album.
  fs::remove_all(Path("album"));
  ASSERT_TRUE(GameSnapshotController::CreateSnapshotLocal("first"));
  tree = Tree(SnapshotFolder("first"));
  EXPECT_EQ(tree["photo.png"], "P2");
  EXPECT_EQ(tree.count("album"), 0u);
  // No staged copy is left behind.
  EXPECT_TRUE(Tree(GameSnapshotController::staging_folder_path()).empty());
}

TEST_F(LocalSnapshotTest, OnlyExcludedEntriesGiveAnEmptyListedSnapshot) {
  // A save still running could write its file after the folder is wiped, and the snapshot would
  // then not be empty.
  ASSERT_TRUE(SavedData::WaitForPendingSaves(10));
  fs::remove_all(data());
  fs::create_directories(data());
  Write("cache/a", "a");
  Write("app_config.json", "c");
  ASSERT_TRUE(GameSnapshotController::CreateSnapshotLocal("bare"));
  auto tree = Tree(SnapshotFolder("bare"));
  // The streamed text is evaluated only when the check fails, so begin() is not dereferenced on an
  // empty map.
  EXPECT_TRUE(tree.empty()) << tree.begin()->first;
  auto list = GameSnapshotController::GetLocalSnapshots();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "bare");
  EXPECT_EQ(list[0].path, SnapshotFolder("bare"));
  EXPECT_EQ(list[0].storage_type, SnapshotStorageType::Local);
}

TEST_F(LocalSnapshotTest, InvalidNamesAreRefusedAndNothingIsWritten) {
  LayOut();
  const auto before = Tree(data());
  // The last name needs its explicit length of 3. Built from the literal alone it would end at the
  // zero byte and become "a", which is a valid name.
  for (const std::string& name :
       {std::string(), std::string("."), std::string(".."), std::string("a/b"),
        std::string("../up"), std::string("a\\b"), std::string("a\0b", 3)}) {
    SCOPED_TRACE(name);
    logs().Clear();
    GameSnapshotController::CreateSnapshot(name, SnapshotStorageType::Local);
    EXPECT_FALSE(GameSnapshotController::CreateSnapshotLocal(name));
    // One warning from each of the two entry points. The logs are cleared for every name, so the
    // count does not add up over the loop.
    EXPECT_EQ(logs().Count(engine::LogType::Warning), 2);
  }
  EXPECT_TRUE(logs().Contains("Invalid game snapshot name provided"));
  GameSnapshotController::CreateSnapshotLocal("");
  EXPECT_TRUE(logs().Contains(
      "GameSnapshotController::CreateSnapshotLocal Empty game snapshot name provided"));
  // The tree lists folders too, so a refused name may not even leave an empty snapshot folder
  // behind.
  EXPECT_EQ(Tree(data()), before);
}

TEST_F(LocalSnapshotTest, LoadResetsThenRestoresAndKeepsExcludedEntries) {
  LayOut();
  ASSERT_TRUE(GameSnapshotController::CreateSnapshotLocal("base"));
  // Changes after the snapshot: a new file, a changed file, a changed value and excluded data.
  Write("new.txt", "new");
  Write("photo.png", "changed");
  Write("app_config_cache.json", "{cfg2}");
  Write("cache/thumb.bin", "T2");
  // Saved after the snapshot was taken, so reading 7 later shows that the store was loaded again
  // from the restored file and not left as it was in memory.
  SavedData::SetString("level", "9");
  SavedData::Save();

  auto snap = GameSnapshotController::GetLocalSnapshot("base");
  ASSERT_TRUE(snap);
  ASSERT_TRUE(GameSnapshotController::LoadLocal(*snap));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Saved data resetted", "Loaded 'base'"}));
  EXPECT_EQ(messages_.back().type, Msg::Type::Success);
  // The snapshot has no new.txt to overwrite, so only the reset before the copy can have removed
  // it.
  EXPECT_FALSE(Has("new.txt"));
  EXPECT_EQ(Read("photo.png"), "P1");
  EXPECT_EQ(Read("album/page/one.txt"), "one");
  // Excluded files are outside both steps: a reset would have deleted this one and a restore would
  // have brought back {cfg}, but the newer {cfg2} stays.
  EXPECT_EQ(Read("app_config_cache.json"), "{cfg2}");
  EXPECT_EQ(Read("cache/thumb.bin"), "T2");
  EXPECT_EQ(Read("no_backup/n.txt"), "N");
  // Folders emptied by the reset stay.
  EXPECT_TRUE(fs::is_directory(Path("empty/inner")));
  EXPECT_EQ(SavedData::GetString("level"), "7");
  EXPECT_TRUE(SavedData::initialized);
  EXPECT_TRUE(Tree(GameSnapshotController::staging_folder_path()).empty());
}

TEST_F(LocalSnapshotTest, ResetClearsKeptFilesAndTheStoreButNotExcludedOnes) {
  LayOut();
  GameSnapshotController::ResetSavedData();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Saved data resetted"});
  EXPECT_FALSE(Has("photo.png"));
  EXPECT_FALSE(Has("saved_data.json"));
  // The reset deletes files and leaves their folders, even when a folder has nothing left in it.
  EXPECT_TRUE(fs::is_directory(Path("album/page")));
  EXPECT_EQ(Read("app_config_cache.json"), "{cfg}");
  EXPECT_EQ(Read("vungle_cache/ad.bin"), "V");
  EXPECT_EQ(Read("GoogleService-Info.plist"), "G");
  EXPECT_EQ(Read("album/.DS_Store"), "D");
}

TEST_F(LocalSnapshotTest, AVanishedOrForeignFolderWarnsAndTouchesNothing) {
  LayOut();
  ASSERT_TRUE(GameSnapshotController::CreateSnapshotLocal("gone"));
  // The record is taken while the folder exists and is then used after the folder is gone, as
  // happens when a list is shown and the disk changes underneath.
  auto snap = *GameSnapshotController::GetLocalSnapshot("gone");
  fs::remove_all(snap.path);
  const auto before = Tree(data());

  EXPECT_FALSE(GameSnapshotController::LoadLocal(snap));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            (Msg{"Failed loading 'gone' snapshot. Path doesn't exist.", Msg::Type::Warning}));
  // A record whose path is not the snapshot folder of its name is refused too.
  GameSnapshot foreign{SnapshotStorageType::Local, {}, "album", Path("album")};
  EXPECT_FALSE(GameSnapshotController::LoadLocal(foreign));
  // Here the name and the last part of the path agree, yet the path resolves to the data folder
  // itself. Comparing the path with the joined name is not enough; the name must be checked as
  // well.
  GameSnapshot up{SnapshotStorageType::Local, {}, "..", Path("game_snapshots/..")};
  EXPECT_FALSE(GameSnapshotController::LoadLocal(up));
  EXPECT_EQ(Tree(data()), before);
  EXPECT_EQ(SavedData::GetString("level"), "7");
}

TEST_F(LocalSnapshotTest, AFailedCopyKeepsTheOldSnapshotAndTheData) {
  LayOut();
  ASSERT_TRUE(GameSnapshotController::CreateSnapshotLocal("keep"));
  const auto snapshot_before = Tree(SnapshotFolder("keep"));
  Write("photo.png", "P2");

  // Replacing fails at the second copy: the old snapshot stays whole.
  SnapshotFileSystem::Set(std::make_shared<FailingCopyFileSystem>(2));
  // The layout has at least three kept files, so failing at the second copy leaves a half-filled
  // staged copy. The old snapshot can survive only if it is replaced after all copies have
  // succeeded.
  EXPECT_FALSE(GameSnapshotController::CreateSnapshotLocal("keep"));
  EXPECT_EQ(Tree(SnapshotFolder("keep")), snapshot_before);
  EXPECT_EQ(messages_.back().type, Msg::Type::Error);

  // Loading fails at the second copy: nothing is reset.
  messages_.clear();
  const auto data_before = Tree(data());
  // A new object is set so that copies are counted from the start again for the load.
  SnapshotFileSystem::Set(std::make_shared<FailingCopyFileSystem>(2));
  EXPECT_FALSE(
      GameSnapshotController::LoadLocal(*GameSnapshotController::GetLocalSnapshot("keep")));
  EXPECT_EQ(Texts(),
            std::vector<std::string>{"Failed loading 'keep' snapshot. Check console for details."});
  EXPECT_TRUE(logs().Contains("No space left on device"));
  auto data_after = Tree(data());
  // An unchanged tree shows the order inside loading: the snapshot is copied aside first, and the
  // reset begins only once that has worked.
  EXPECT_EQ(data_after, data_before);
  EXPECT_EQ(SavedData::GetString("level"), "7");
}

// Removes the source of the first copy before copying it, as a writer
// renaming its files meanwhile would.
class VanishingSourceFileSystem : public SnapshotFileSystem {
 public:
  // Deletes the source and then runs the real copy, so the controller meets the genuine error for
  // a missing file and not an invented one. Later calls pass straight through.
  bool CopyFile(const std::string& from, const std::string& to, bool overwrite,
                std::string* error) override {
    if (!vanished_) {
      vanished_ = true;
      gone = from;
      fs::remove(from);
    }
    return SnapshotFileSystem::CopyFile(from, to, overwrite, error);
  }
  // Tells the test which file was hit, so it need not assume an order of copying.
  std::string gone;

 private:
  bool vanished_ = false;
};

TEST_F(LocalSnapshotTest, AFileGoneSinceTheListingIsLeftOut) {
  LayOut();
  // Counted before the file system is replaced, while all files are still there. The list is
  // filtered to regular files to match the count taken from the tree below.
  size_t kept_files = 0;
  for (auto& p : GameSnapshotController::GetCachedFiles()) kept_files += fs::is_regular_file(p);
  auto vanishing = std::make_shared<VanishingSourceFileSystem>();
  SnapshotFileSystem::Set(vanishing);
  ASSERT_TRUE(GameSnapshotController::CreateSnapshotLocal("busy"));
  ASSERT_FALSE(vanishing->gone.empty());
  auto tree = Tree(SnapshotFolder("busy"));
  EXPECT_EQ(tree.count(fs::relative(vanishing->gone, data()).string()), 0u);
  // Every other kept file is there.
  size_t files = 0;
  for (auto& [rel, content] : tree) files += content != "<dir>";
  // Exactly one file is missing: with photo.png, one.txt and a single store file, 3 are listed and
  // 2 arrive.
  EXPECT_EQ(files, kept_files - 1);
}

TEST_F(LocalSnapshotTest, ListingSkipsFilesAndMissingFolders) {
  EXPECT_TRUE(GameSnapshotController::GetLocalSnapshots().empty());
  EXPECT_FALSE(GameSnapshotController::GetLocalSnapshot("none"));
  ASSERT_TRUE(GameSnapshotController::CreateSnapshotLocal("a"));
  ASSERT_TRUE(GameSnapshotController::CreateSnapshotLocal("b"));
  // A plain file placed directly among the snapshot folders must not turn up as a snapshot.
  Write("game_snapshots/stray.txt", "s");
  auto list = GameSnapshotController::GetLocalSnapshots();
  std::vector<std::string> names;
  for (auto& s : list) names.push_back(s.name);
  // Sorting keeps the check independent of the order in which the directory is read.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  // The date is the folder's time shifted into local time.
  engine::Time::SetTimeZoneOffsetMinutes(120);
  auto local = GameSnapshotController::GetLocalSnapshot("a");
  // The same folder is read again with no offset, so the two dates can differ only by the shift of
  // 120 minutes.
  engine::Time::SetTimeZoneOffsetMinutes(0);
  auto utc = GameSnapshotController::GetLocalSnapshot("a");
  ASSERT_TRUE(local && utc);
  EXPECT_EQ(local->creation_date - utc->creation_date, std::chrono::minutes(120));
  EXPECT_LT(std::chrono::abs(utc->creation_date - std::chrono::system_clock::now()),
            std::chrono::minutes(10));
}

TEST_F(LocalSnapshotTest, RemoveDeletesOnlySnapshotFoldersAndReportsTheRecord) {
  LayOut();
  ASSERT_TRUE(GameSnapshotController::CreateSnapshotLocal("doomed"));
  auto snap = *GameSnapshotController::GetLocalSnapshot("doomed");
  std::vector<GameSnapshot> deleted;
  auto h = GameSnapshotController::OnSnapshotDeletedEvent.Add(
      [&](const GameSnapshot& s) { deleted.push_back(s); });
  EXPECT_TRUE(GameSnapshotController::RemoveSnapshotLocal(snap));
  EXPECT_FALSE(fs::exists(snap.path));
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0], snap);

  // Paths outside the snapshot folder are never deleted.
  for (const std::string& path : {Path("album"), data(), SnapshotFolder("doomed") + "/../../album",
                                  SnapshotFolder("doomed")}) {
    // The four paths are a data subfolder, the data folder itself, a path that starts in the
    // snapshot folder but climbs out through "..", and a snapshot folder already removed above.
    SCOPED_TRACE(path);
    messages_.clear();
    logs().Clear();
    EXPECT_FALSE(GameSnapshotController::RemoveSnapshotLocal(
        GameSnapshot{SnapshotStorageType::Local, {}, "x", path}));
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "Failed removing snapshot directory. Check console for details."});
    EXPECT_TRUE(logs().Contains(
        "GameSnapshotController:RemoveSnapshot, Failed removing snapshot directory. Reason: "));
  }
  // Still the one record from the successful removal: a failed removal raises no event.
  EXPECT_EQ(deleted.size(), 1u);
  EXPECT_EQ(Read("album/page/one.txt"), "one");
  // The handler refers to the local vector, so it must be taken off before the vector is
  // destroyed.
  GameSnapshotController::OnSnapshotDeletedEvent.Remove(h);
}

TEST_F(LocalSnapshotTest, ExclusionLooksOnlyBelowTheDataFolder) {
  // A data folder whose own path holds an excluded text still gives full snapshots.
  const std::string nested = tw().root() + "/cache/app_config/data";
  fs::create_directories(nested);
  // The data path now contains both "cache" and "app_config". Matching against full paths would
  // exclude every file, kept.txt included; matching below the data folder drops only
  // cache/skip.txt and the engine's folder.
  engine::Application::SetPersistentDataPath(nested);
  Write("kept.txt", "k");
  Write("cache/skip.txt", "s");
  Write(std::string(engine::kEngineDataFolder) + "/stored_settings.json", "{}");
  ASSERT_TRUE(GameSnapshotController::CreateSnapshotLocal("n"));
  auto tree = Tree(SnapshotFolder("n"));
  EXPECT_EQ(tree.count("kept.txt"), 1u);
  EXPECT_EQ(tree.count("cache"), 0u);
  EXPECT_EQ(tree.count(engine::kEngineDataFolder), 0u);
}

TEST(MessageColors, FollowTheType) {
  using C = Msg::Color;
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ((Msg{"", Msg::Type::Success}.GetTextColor()), (C{0, 1, 0, 1}));
  EXPECT_EQ((Msg{"", Msg::Type::Warning}.GetTextColor()), (C{1, 0.92156863f, 0.015686275f, 1}));
  EXPECT_EQ((Msg{"", Msg::Type::Error}.GetTextColor()), (C{1, 0, 0, 1}));
  EXPECT_EQ((Msg{"", Msg::Type::Info}.GetTextColor()), (C{1, 1, 1, 1}));
  // A value outside the named types gets the same white as Info.
  EXPECT_EQ((Msg{"", static_cast<Msg::Type>(9)}.GetTextColor()), (C{1, 1, 1, 1}));
}

}  // namespace
