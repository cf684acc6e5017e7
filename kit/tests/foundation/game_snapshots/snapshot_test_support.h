/*
 * Lets tests lay out files below the app's data folder and compare whole folder trees as maps. The
 * fixture resets the snapshot controller and the publisher hosts before and after each test and
 * gathers the controller's messages in the order they arrive. Its helpers take paths relative to
 * the persistent data path. A replacement file system can make one chosen copy fail while the
 * others go through.
 */
#pragma once
// Shared pieces of the snapshot tests: a fixture on a fresh data folder and
// helpers to lay out and read back files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/net/publisher_hosts.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/game_snapshots/game_snapshot_controller.h"
#include "kit/foundation/game_snapshots/snapshot_file_system.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace snapshot_test {

namespace fs = std::filesystem;
using WimoWORKS::GameSnapshot;
using WimoWORKS::GameSnapshotController;
using WimoWORKS::SavedData;
using WimoWORKS::SnapshotFileSystem;
using WimoWORKS::SnapshotStorageType;
using Msg = GameSnapshotController::Message;

// The system's file operations, failing the n-th file copy from now.
class FailingCopyFileSystem : public SnapshotFileSystem {
 public:
  explicit FailingCopyFileSystem(int fail_at) : left_(fail_at) {}
  bool CopyFile(const std::string& from, const std::string& to, bool overwrite,
                std::string* error) override {
    // Fails just once. With fail_at 3 the count goes 2, 1, 0: two copies pass, the third fails
    // without touching the disk, and later ones pass because the count is then negative.
    if (--left_ == 0) {
      if (error) *error = "No space left on device";
      return false;
    }
    return SnapshotFileSystem::CopyFile(from, to, overwrite, error);
  }

 private:
  int left_;
};

// Every file below `root` (relative path -> content); folders as "<dir>".
inline std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  // A missing root gives an empty map, the same result as an empty folder.
  if (!fs::exists(root, ec)) return out;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(e.path(), root).string();
    // A file that can't be read comes out as "", just like an empty one.
    out[rel] = e.is_directory() ? "<dir>" : engine::files::ReadFile(e.path().string()).value_or("");
  }
  return out;
}

class SnapshotTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameSnapshotController::Reset();
    engine::PublisherHosts::Reset();
    SavedData::Init(true);
    // Subscribed at the end of the setup, so messages_ starts with what the controller sends after
    // it.
    sub_ =
        GameSnapshotController::MessageEvent.Add([this](const Msg& m) { messages_.push_back(m); });
  }
  void TearDown() override {
    GameSnapshotController::Reset();
    engine::PublisherHosts::Reset();
    // Saves still under way are waited for before the base fixture goes down.
    SavedData::WaitForPendingSaves(10);
    EngineTest::TearDown();
  }

  std::string data() const { return engine::Application::persistentDataPath(); }
  std::string Path(const std::string& rel) const { return data() + "/" + rel; }
  void Write(const std::string& rel, const std::string& text) const {
    fs::create_directories(fs::path(Path(rel)).parent_path());
    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so the content is written out before the next read.
    std::ofstream(Path(rel), std::ios::binary) << text;
  }
  std::string Read(const std::string& rel) const {
    // The marker lets one comparison check both that the file exists and what it holds.
    return engine::files::ReadFile(Path(rel)).value_or("<absent>");
  }
  bool Has(const std::string& rel) const { return fs::exists(Path(rel)); }
  std::string SnapshotFolder(const std::string& name) const {
    return Path(std::string("game_snapshots/") + name);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (auto& m : messages_) out.push_back(m.text);
    return out;
  }
  // The app's files, without the saved-data store and the excluded entries.
  std::map<std::string, std::string> AppFiles() const {
    auto t = Tree(data());
    std::map<std::string, std::string> out;
    // IsExcluded gets the full path, but the prefix test works on the relative key and drops
    // whatever starts with "saved_data", so a file "saved_data.bak" would go too.
    for (auto& [k, v] : t)
      if (!GameSnapshotController::IsExcluded(Path(k)) && k.rfind("saved_data", 0) != 0) out[k] = v;
    return out;
  }

  std::vector<Msg> messages_;
  engine::EventHandle sub_ = 0;
};

}  // namespace snapshot_test
