/*
 * Wraps std::filesystem and statx so that failures come back as false, with a message built from
 * the failed step and the system's reason. Callers fetch the shared object with Current, which
 * creates the default one when the slot is empty; Set swaps in another. Exists, IsDirectory and
 * CreationTime look at a final symbolic link itself, not at its target.
 */
#include "kit/foundation/game_snapshots/snapshot_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace WimoWORKS {

namespace {
std::shared_ptr<SnapshotFileSystem>& Slot() {
  static std::shared_ptr<SnapshotFileSystem> current;
  return current;
}

bool Fail(std::string* error, const std::string& what, const std::error_code& ec) {
  if (error) *error = what + ": " + ec.message();
  return false;
}
}  // namespace

std::shared_ptr<SnapshotFileSystem> SnapshotFileSystem::Current() {
  auto& s = Slot();
  // Also runs after Set(nullptr): the emptied slot is refilled with a default object here.
  if (!s) s = std::make_shared<SnapshotFileSystem>();
  return s;
}

void SnapshotFileSystem::Set(std::shared_ptr<SnapshotFileSystem> fs) {
  Slot() = std::move(fs);
}

bool SnapshotFileSystem::Exists(const std::string& path) {
  std::error_code ec;
  // A dangling link therefore exists here; a status that cannot be read counts as false, with no
  // error given.
  return fs::exists(fs::symlink_status(path, ec));
}

bool SnapshotFileSystem::IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(path, ec));
}

bool SnapshotFileSystem::CreateFolder(const std::string& path, std::string* error) {
  std::error_code ec;
  // The result is false also for a folder already present, so only ec tells of failure.
  fs::create_directories(path, ec);
  if (ec) return Fail(error, "Cannot create folder '" + path + "'", ec);
  if (!IsDirectory(path)) {
    if (error) *error = "Cannot create folder '" + path + "': a file is in the way";
    return false;
  }
  return true;
}

bool SnapshotFileSystem::CopyFile(const std::string& from, const std::string& to, bool overwrite,
                                  std::string* error) {
  std::error_code ec;
  const auto opts = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  if (!fs::copy_file(from, to, opts, ec) || ec) {
    // A refusal without an error code gets file_exists, so the message still carries a reason.
    if (!ec) ec = std::make_error_code(std::errc::file_exists);
    return Fail(error, "Cannot copy '" + from + "' to '" + to + "'", ec);
  }
  return true;
}

bool SnapshotFileSystem::Move(const std::string& from, const std::string& to, std::string* error) {
  std::error_code ec;
  // An existing file at the target is replaced; a target on another file system fails, as rename
  // does not copy.
  fs::rename(from, to, ec);
  if (ec) return Fail(error, "Cannot move '" + from + "' to '" + to + "'", ec);
  return true;
}

bool SnapshotFileSystem::Remove(const std::string& path, std::string* error) {
  std::error_code ec;
  // A symbolic link is removed itself, not what it points to.
  fs::remove_all(path, ec);
  if (ec) return Fail(error, "Cannot remove '" + path + "'", ec);
  return true;
}

bool SnapshotFileSystem::List(const std::string& root, std::vector<Entry>* out,
                              std::string* error) {
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
  if (ec) return Fail(error, "Cannot list '" + root + "'", ec);
  for (; it != end; it.increment(ec)) {
    if (ec) return Fail(error, "Cannot list '" + root + "'", ec);
    // is_directory follows links, so a link to a folder needs the second test to be listed as a
    // file.
    const bool dir = it->is_directory(ec) && !it->is_symlink(ec);
    out->push_back({it->path().string(), dir});
  }
  // A failed increment makes the iterator equal to end, so the loop stops before its own check;
  // that error is caught here.
  if (ec) return Fail(error, "Cannot list '" + root + "'", ec);
  return true;
}

bool SnapshotFileSystem::ListChildren(const std::string& root, std::vector<Entry>* out,
                                      std::string* error) {
  std::error_code ec;
  fs::directory_iterator it(root, ec), end;
  if (ec) return Fail(error, "Cannot list '" + root + "'", ec);
  for (; it != end; it.increment(ec)) {
    if (ec) return Fail(error, "Cannot list '" + root + "'", ec);
    const bool dir = it->is_directory(ec) && !it->is_symlink(ec);
    out->push_back({it->path().string(), dir});
  }
  if (ec) return Fail(error, "Cannot list '" + root + "'", ec);
  return true;
}

bool SnapshotFileSystem::CreationTime(const std::string& path,
                                      std::chrono::system_clock::time_point* out,
                                      std::string* error) {
  struct statx sx {};
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &sx) != 0) {
    return Fail(error, "Cannot read the time of '" + path + "'",
                std::error_code(errno, std::generic_category()));
  }
  // The mask bit tells whether the kernel really filled in the birth time.
  const statx_timestamp& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
  *out = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
  return true;
}

}  // namespace WimoWORKS
