/*
 * Copies the persistent data folder into named snapshots and restores it from them; the public
 * calls choose the local or online variant by storage type. Both directions use a staging folder:
 * a new local snapshot is built there and then moved into place, and a restore has its entries
 * checked and staged before the current data is cleared. Queued saved-data writes are waited for
 * before files are copied or cleared, and the saved data is initialised again after a restore.
 * Listeners hear of results through MessageEvent, while the details go to the log.
 */
#include "kit/foundation/game_snapshots/game_snapshot_controller.h"

#include <openssl/rand.h>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "kit/foundation/game_snapshots/snapshot_file_system.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

using Logging::WimoLogger;
namespace fs = std::filesystem;

const GameSnapshotController::Message GameSnapshotController::not_authenticated_message{
    "Not authenticated", Message::Type::Error};

GameSnapshotController::Message::Color GameSnapshotController::Message::ColorOf(Type type) {
  switch (type) {
    case Type::Success:
      return {0, 1, 0, 1};
    case Type::Warning:
      return {1, 0.92156863f, 0.015686275f, 1};
    case Type::Error:
      return {1, 0, 0, 1};
    default:
      return {1, 1, 1, 1};
  }
}

namespace {

std::string DataFolder() {
  return engine::Application::persistentDataPath();
}

// The path operator drops the left side when the right one is absolute, so b must be relative.
// Behind strips leading slashes, which keeps its results fit for this.
std::string JoinPath(const std::string& a, const std::string& b) {
  return (fs::path(a) / fs::path(b)).string();
}

// The part of `path` behind `root`, without leading '/'.
std::string Behind(const std::string& path, const std::string& root) {
  std::string rest = path;
  // With root "/data", "/data/saves/a" becomes "/saves/a" and then "saves/a". The prefix is
  // compared as text, so both must be spelt the same way; a path that does not begin with the root
  // is kept whole, apart from its leading slashes.
  if (!root.empty() && path.compare(0, root.size(), root) == 0) rest = path.substr(root.size());
  size_t i = 0;
  while (i < rest.size() && rest[i] == '/') ++i;
  return rest.substr(i);
}

// Whether `rel` is a plain relative path that stays below its folder.
bool StaysInside(const std::string& rel) {
  // Refuses any ".." part, so even "a/../b" fails although it would end up inside. Only a whole
  // part counts: "..a" passes.
  if (rel.empty()) return false;
  fs::path p(rel);
  if (p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// Normalising keeps a trailing slash, so without the loop "/data/x/" and "/data/x" would compare
// as different. The size test keeps the root "/" itself.
std::string Normal(const std::string& p) {
  std::string s = fs::path(p).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The result is shifted wall-clock time, no longer a true instant: 12:00 UTC with an offset of 120
// minutes reads 14:00. Do not convert it a second time.
DateTime ToLocal(std::chrono::system_clock::time_point utc) {
  return utc + std::chrono::minutes(engine::Time::timeZoneOffsetMinutes());
}

}  // namespace

// Creating, clearing and restoring all go by this list, so a change affects the three together.
// Entries match as substrings: "app_config" also covers "app_config.json", and "cache/" covers
// "my_cache/a" but not a path that ends in "cache".
const std::vector<std::string>& GameSnapshotController::files_exclude_paths() {
  static const std::vector<std::string> list = {
      "game_snapshots",
      "app_config",
      "cache/",
      std::string(engine::kEngineDataFolder) + "/",
      "GoogleService-Info",
      "vungle_cache/",
      "no_backup/",
      ".DS_Store",
  };
  return list;
}

std::string GameSnapshotController::snapshots_folder_path() {
  return JoinPath(DataFolder(), FOLDER_NAME_GAME_SNAPSHOTS);
}

std::string GameSnapshotController::staging_folder_path() {
  // This folder lies inside the data folder, so its name has to match the exclude list. Otherwise
  // a new snapshot would copy its own staging files, and the reset within a restore would delete
  // the files about to be moved in.
  return JoinPath(DataFolder(), FOLDER_NAME_STAGING);
}

bool GameSnapshotController::IsValidName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the set, where a plain literal would end at it. A name
  // that passes is a single path part, so it always leads to a direct child of the snapshots
  // folder.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool GameSnapshotController::IsExcluded(const std::string& path) {
  // The data folder's own path is cut off first; otherwise a data folder such as "/x/cache/app"
  // would make every file in it count as excluded.
  const std::string rel = Behind(path, DataFolder());
  for (const std::string& text : files_exclude_paths())
    if (rel.find(text) != std::string::npos) return true;
  return false;
}

void GameSnapshotController::Raise(const std::string& text, Message::Type type) {
  Message m{text, type};
  MessageEvent.InvokeCatching(
      [](const std::string& e) {
        WimoLogger::LogError("GameSnapshotController message handler: " + e);
      },
      m);
}

// ---- dispatch --------------------------------------------------------------

void GameSnapshotController::CreateSnapshot(const std::string& name,
                                            SnapshotStorageType storage_type) {
  // A bad name ends with a log warning only; no message is raised for it.
  if (!IsValidName(name)) {
    WimoLogger::LogWarning(
        name.empty()
            ? "GameSnapshotController::CreateSnapshot Empty game snapshot name provided"
            : "GameSnapshotController::CreateSnapshot Invalid game snapshot name provided");
    return;
  }
  switch (storage_type) {
    case SnapshotStorageType::Online:
      CreateSnapshotOnline(name);
      break;
    case SnapshotStorageType::Local:
      // The result is dropped here, so a caller learns of a failure only through the raised
      // message and the log.
      CreateSnapshotLocal(name);
      break;
  }
}

void GameSnapshotController::Load(const GameSnapshot& snapshot) {
  switch (snapshot.storage_type) {
    case SnapshotStorageType::Online:
      LoadOnline(snapshot);
      break;
    case SnapshotStorageType::Local:
      LoadLocal(snapshot);
      break;
  }
}

void GameSnapshotController::RemoveSnapshot(const GameSnapshot& snapshot) {
  switch (snapshot.storage_type) {
    case SnapshotStorageType::Online:
      RemoveSnapshotOnline(snapshot);
      break;
    case SnapshotStorageType::Local:
      RemoveSnapshotLocal(snapshot);
      break;
  }
}

void GameSnapshotController::GetSnapshots(SnapshotStorageType storage_type,
                                          SnapshotsCallback done) {
  switch (storage_type) {
    case SnapshotStorageType::Online:
      GetOnlineSnapshots(std::move(done));
      return;
    case SnapshotStorageType::Local:
      // The local list is ready at once, so the callback runs before this call returns.
      if (done) done(GetLocalSnapshots());
      return;
  }
  // A value outside the enum still gets an answer, so the caller does not wait for ever.
  if (done) done({});
}

// ---- kept entries and paths ------------------------------------------------

std::vector<std::string> GameSnapshotController::GetCachedFiles() {
  std::vector<SnapshotFileSystem::Entry> entries;
  std::string error;
  std::vector<std::string> out;
  // A failed listing returns an empty list, which the caller cannot tell from having no kept
  // files. On success folders are returned along with files.
  if (!SnapshotFileSystem::Current()->List(DataFolder(), &entries, &error)) {
    WimoLogger::LogWarning("GameSnapshotController::GetCachedFiles " + error);
    return out;
  }
  for (const auto& e : entries)
    if (!IsExcluded(e.path)) out.push_back(e.path);
  return out;
}

bool GameSnapshotController::ClearCachedFiles() {
  auto fsys = SnapshotFileSystem::Current();
  std::vector<SnapshotFileSystem::Entry> entries;
  std::string error;
  if (!fsys->List(DataFolder(), &entries, &error)) {
    WimoLogger::LogError("GameSnapshotController::ClearCachedFiles " + error);
    return false;
  }
  // One failed removal does not stop the others: the loop clears what it can and the result only
  // tells that something was left. Folders are not touched.
  bool ok = true;
  for (const auto& e : entries) {
    if (e.is_directory || IsExcluded(e.path)) continue;
    if (!fsys->Remove(e.path, &error)) {
      WimoLogger::LogError("GameSnapshotController::ClearCachedFiles " + error);
      ok = false;
    }
  }
  return ok;
}

std::vector<std::string> GameSnapshotController::GetSnapshotFiles(const std::string& name) {
  std::vector<std::string> out;
  // An invalid name and a failed listing both give an empty list, and neither is logged.
  if (!IsValidName(name)) return out;
  std::vector<SnapshotFileSystem::Entry> entries;
  std::string error;
  if (SnapshotFileSystem::Current()->List(JoinPath(snapshots_folder_path(), name), &entries,
                                          &error)) {
    for (const auto& e : entries) out.push_back(e.path);
  }
  return out;
}

// Only text is worked on; neither file has to exist. With the data folder "/data" and the name
// "s1", "/data/saves/a" maps to "saves/a" below the folder of "s1", and GetFileOriginalLocation
// maps it back.
std::string GameSnapshotController::GetFileSnapshotLocation(const std::string& name,
                                                            const std::string& path) {
  return JoinPath(JoinPath(snapshots_folder_path(), name), Behind(path, DataFolder()));
}

std::string GameSnapshotController::GetFileOriginalLocation(const std::string& name,
                                                            const std::string& path) {
  return JoinPath(DataFolder(), Behind(path, JoinPath(snapshots_folder_path(), name)));
}

bool GameSnapshotController::RemoveEmptyDirectories(const std::string& root) {
  auto fsys = SnapshotFileSystem::Current();
  std::vector<SnapshotFileSystem::Entry> children;
  std::string error;
  if (!fsys->ListChildren(root, &children, &error)) return false;
  bool ok = true;
  for (const auto& c : children) {
    if (!c.is_directory) continue;
    // Children are cleaned before their parent is tested, so a chain of empty folders a/b/c goes
    // completely: c, then b, then a. The call stands before "&& ok" so that an earlier failure
    // does not skip it. The root itself stays, even when empty.
    ok = RemoveEmptyDirectories(c.path) && ok;
    std::vector<SnapshotFileSystem::Entry> left;
    if (fsys->ListChildren(c.path, &left, &error) && left.empty())
      ok = fsys->Remove(c.path, &error) && ok;
  }
  return ok;
}

std::string GameSnapshotController::NewGuid() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) {
    // Without secure random bytes, fall back to the engine's clock and counter.
    static uint64_t counter = 0;
    // The shifted counter makes two calls within the same millisecond give different values.
    uint64_t t = static_cast<uint64_t>(engine::Time::UtcMilliseconds()) ^ (++counter << 40);
    for (int i = 0; i < 16; ++i) b[i] = static_cast<unsigned char>(t >> ((i % 8) * 8)) ^ i;
  }
  b[6] = (b[6] & 0x0f) | 0x40;  // version 4
  // Sets the top two bits to 10, the standard variant, so the fourth group begins with 8, 9, a or
  // b.
  b[8] = (b[8] & 0x3f) | 0x80;
  // Holds 32 digits, 4 dashes and the closing NUL.
  char out[37];
  std::snprintf(out, sizeof out,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return out;
}

bool GameSnapshotController::NewStagingFolder(std::string* path, std::string* error) {
  *path = JoinPath(staging_folder_path(), NewGuid());
  // A new name for each call keeps files left by an interrupted run out of this one.
  auto fsys = SnapshotFileSystem::Current();
  if (fsys->Exists(*path)) {
    if (error) *error = "Staging folder already exists";
    return false;
  }
  return fsys->CreateFolder(*path, error);
}

// ---- local snapshots -------------------------------------------------------

bool GameSnapshotController::CreateSnapshotLocal(const std::string& name) {
  if (!IsValidName(name)) {
    WimoLogger::LogWarning(
        name.empty()
            ? "GameSnapshotController::CreateSnapshotLocal Empty game snapshot name provided"
            : "GameSnapshotController::CreateSnapshotLocal Invalid game snapshot name provided");
    return false;
  }
  auto fsys = SnapshotFileSystem::Current();
  std::string error, stage;
  auto fail = [&](const std::string& why) {
    // Until the swap below, the new copy exists only in the stage, so removing it leaves an older
    // snapshot of the same name as it was.
    if (!stage.empty()) fsys->Remove(stage, nullptr);
    WimoLogger::LogError("GameSnapshotController::CreateSnapshotLocal Failed creating '" + name +
                         "' snapshot: " + why);
    Raise("Failed creating snapshot. Check console for details.", Message::Type::Error);
    return false;
  };
  if (!NewStagingFolder(&stage, &error)) return fail(error);
  // The saved-data writer renames its files as it goes: let queued writes land first.
  if (!SavedData::WaitForPendingSaves(PENDING_SAVES_WAIT_SECONDS))
    WimoLogger::LogWarning(
        "GameSnapshotController::CreateSnapshotLocal Saved-data writes still pending");

  std::vector<SnapshotFileSystem::Entry> entries;
  if (!fsys->List(DataFolder(), &entries, &error)) return fail(error);
  for (const auto& e : entries) {
    if (IsExcluded(e.path)) continue;
    const std::string target = JoinPath(stage, Behind(e.path, DataFolder()));
    const bool ok = e.is_directory ? fsys->CreateFolder(target, &error)
                                   : fsys->CopyFile(e.path, target, false, &error);
    // A file removed since the listing is simply not part of the snapshot.
    if (!ok && (e.is_directory || fsys->Exists(e.path))) return fail(error);
  }
  // Drops folders that hold nothing, such as one whose files were all excluded. The result is
  // ignored: a folder that cannot be removed does not fail the snapshot.
  RemoveEmptyDirectories(stage);

  // Swap the complete copy in; the old snapshot goes only once the new one stands.
  const std::string final_path = JoinPath(snapshots_folder_path(), name);
  // The parent must stand before anything is moved into it, and it may be missing when the first
  // snapshot is made.
  if (!fsys->CreateFolder(snapshots_folder_path(), &error)) return fail(error);
  std::string old;
  if (fsys->Exists(final_path)) {
    // The old snapshot is moved aside instead of deleted, so it can come back. Saving "s1" again
    // moves the old "s1" to staging and the new copy to "s1"; if that second move fails, the old
    // folder is moved back.
    old = JoinPath(staging_folder_path(), NewGuid());
    if (!fsys->Move(final_path, old, &error)) return fail(error);
  }
  if (!fsys->Move(stage, final_path, &error)) {
    if (!old.empty()) fsys->Move(old, final_path, nullptr);
    return fail(error);
  }
  stage.clear();
  // The new snapshot already stands, so failing to delete the old one is only logged and the call
  // still succeeds.
  if (!old.empty() && !fsys->Remove(old, &error))
    WimoLogger::LogWarning("GameSnapshotController::CreateSnapshotLocal " + error);
  return true;
}

GameSnapshotController::SnapshotList GameSnapshotController::GetLocalSnapshots() {
  auto fsys = SnapshotFileSystem::Current();
  SnapshotList out;
  const std::string root = snapshots_folder_path();
  // A missing folder just means that there are no snapshots yet, so no warning is logged.
  if (!fsys->IsDirectory(root)) return out;
  std::vector<SnapshotFileSystem::Entry> children;
  std::string error;
  if (!fsys->ListChildren(root, &children, &error)) {
    WimoLogger::LogWarning("GameSnapshotController::GetLocalSnapshots " + error);
    return {};
  }
  for (const auto& c : children) {
    if (!c.is_directory) continue;
    GameSnapshot s;
    std::chrono::system_clock::time_point t;
    // One folder whose creation time cannot be read empties the whole list, not just its own
    // entry.
    if (!fsys->CreationTime(c.path, &t, &error)) {
      WimoLogger::LogWarning("GameSnapshotController::GetLocalSnapshots " + error);
      return {};
    }
    s.storage_type = SnapshotStorageType::Local;
    s.creation_date = ToLocal(t);
    s.name = fs::path(c.path).filename().string();
    s.path = c.path;
    out.push_back(std::move(s));
  }
  return out;
}

std::optional<GameSnapshot> GameSnapshotController::GetLocalSnapshot(const std::string& name) {
  if (!IsValidName(name)) return std::nullopt;
  auto fsys = SnapshotFileSystem::Current();
  const std::string path = JoinPath(snapshots_folder_path(), name);
  if (!fsys->IsDirectory(path)) return std::nullopt;
  std::chrono::system_clock::time_point t;
  std::string error;
  if (!fsys->CreationTime(path, &t, &error)) return std::nullopt;
  return GameSnapshot{SnapshotStorageType::Local, ToLocal(t), name, path};
}

void GameSnapshotController::ResetSavedData() {
  // A write still queued would bring the old file back after the clear.
  if (!SavedData::WaitForPendingSaves(PENDING_SAVES_WAIT_SECONDS))
    WimoLogger::LogWarning(
        "GameSnapshotController::ResetSavedData Saved-data writes still pending");
  SavedData::Clear();
  ClearCachedFiles();
  Raise("Saved data resetted", Message::Type::Success);
}

// With already_staged the source itself is the stage and its files are moved away; otherwise it is
// copied and stays whole. If a check fails before the reset, only a stage made here is removed and
// a given one is left to the caller.
bool GameSnapshotController::RestoreFrom(const std::string& source, bool already_staged,
                                         std::string* error) {
  auto fsys = SnapshotFileSystem::Current();
  std::vector<SnapshotFileSystem::Entry> entries;
  if (!fsys->List(source, &entries, error)) return false;
  std::string stage = already_staged ? source : std::string();
  const bool copy = !already_staged;
  if (copy && !NewStagingFolder(&stage, error)) return false;
  auto fail = [&]() {
    if (copy) fsys->Remove(stage, nullptr);
    return false;
  };
  size_t files = 0;
  for (const auto& e : entries) {
    const std::string rel = Behind(e.path, source);
    if (!StaysInside(rel)) {
      *error = "The entry '" + rel + "' lies outside the data folder";
      return fail();
    }
    // Tests the place where the entry would land, not where it lies now. A single match refuses
    // the whole restore.
    if (IsExcluded(JoinPath(DataFolder(), rel))) {
      *error = "The entry '" + rel + "' would replace a file that is never restored";
      return fail();
    }
    if (!e.is_directory) ++files;
    if (!copy) continue;
    // Folders are listed before what they hold.
    const std::string target = JoinPath(stage, rel);
    const bool ok = e.is_directory ? fsys->CreateFolder(target, error)
                                   : fsys->CopyFile(e.path, target, false, error);
    if (!ok) return fail();
  }
  // A given stage without files is refused with an empty error text, while a local snapshot
  // without files is accepted and restores to cleared data.
  if (files == 0 && !copy) {
    *error = "";
    return fail();
  }

  // The point of no return: up to here only the stage was written, so an earlier failure leaves
  // the current data as it was. The reset also raises its own message, ahead of the one from
  // LoadLocal.
  ResetSavedData();
  const bool moved = MoveStagedIntoPlace(stage, error);
  // Only files are moved out, so the stage's folders are still there after a success; after a
  // failed move the remaining files go too.
  fsys->Remove(stage, nullptr);
  if (!moved) return false;
  // Runs last, once the restored files are in place.
  SavedData::Init(true);
  return true;
}

bool GameSnapshotController::MoveStagedIntoPlace(const std::string& staged, std::string* error) {
  auto fsys = SnapshotFileSystem::Current();
  std::vector<SnapshotFileSystem::Entry> entries;
  if (!fsys->List(staged, &entries, error)) return false;
  // Folders come before what they hold; a rename replaces a file the reset left.
  for (const auto& e : entries) {
    const std::string target = JoinPath(DataFolder(), Behind(e.path, staged));
    const bool ok =
        e.is_directory ? fsys->CreateFolder(target, error) : fsys->Move(e.path, target, error);
    // Stops at the first failure; what has been moved by then stays in the data folder.
    if (!ok) return false;
  }
  return true;
}

bool GameSnapshotController::LoadLocal(const GameSnapshot& snapshot) {
  const std::string& name = snapshot.name;
  auto fsys = SnapshotFileSystem::Current();
  const std::string folder = JoinPath(snapshots_folder_path(), name);
  // The record's path must agree with the folder its name leads to, so a record that points
  // elsewhere is refused. Normal lets the two differ by a trailing slash.
  if (!IsValidName(name) || Normal(snapshot.path) != Normal(folder) || !fsys->IsDirectory(folder)) {
    const std::string text = "Failed loading '" + name + "' snapshot. Path doesn't exist.";
    WimoLogger::LogWarning(text);
    Raise(text, Message::Type::Warning);
    return false;
  }
  std::string error;
  // Passing false makes the restore work on a copy, so the snapshot remains and can be loaded
  // again.
  if (!RestoreFrom(folder, false, &error)) {
    WimoLogger::LogError("GameSnapshotController::LoadLocal Failed loading '" + name +
                         "' snapshot: " + error);
    Raise("Failed loading '" + name + "' snapshot. Check console for details.",
          Message::Type::Error);
    return false;
  }
  Raise("Loaded '" + name + "'", Message::Type::Success);
  return true;
}

bool GameSnapshotController::RemoveSnapshotLocal(const GameSnapshot& snapshot) {
  auto fsys = SnapshotFileSystem::Current();
  std::string error;
  const fs::path p(Normal(snapshot.path));
  // The folder is removed by its path, not by the snapshot's name, so the path must be a direct
  // child of the snapshots folder. The folder of "s1" passes; "s1/saves" and the snapshots folder
  // itself do not.
  if (p.parent_path().string() != Normal(snapshots_folder_path()) ||
      !IsValidName(p.filename().string())) {
    error = "'" + snapshot.path + "' is not a snapshot folder";
  } else if (!fsys->IsDirectory(p.string())) {
    error = "'" + snapshot.path + "' does not exist";
  } else {
    // From here an empty error text means success, so Remove has to fill it in when it fails; its
    // own result is not read.
    fsys->Remove(p.string(), &error);
  }
  if (error.empty()) {
    // Handlers are told only after the folder is gone. An error from one of them also fills the
    // text, so the call then answers false although the removal was done.
    OnSnapshotDeletedEvent.InvokeCatching([&](const std::string& e) { error = e; }, snapshot);
    if (error.empty()) return true;
  }
  WimoLogger::Log(
      "GameSnapshotController:RemoveSnapshot, Failed removing snapshot directory. Reason: " +
      error);
  Raise("Failed removing snapshot directory. Check console for details.", Message::Type::Error);
  return false;
}

}  // namespace WimoWORKS
