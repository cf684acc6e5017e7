/*
 * Performs file calls on the real disk while modelling what a power cut would leave behind. names_
 * maps live paths to model inodes, while stored_names_ and stored_data_ hold the names and
 * contents that have been synced. Fsync stores data, SyncDirectory stores names, and PowerCut
 * rebuilds the disk from the stored state. The overridden calls first go through Fault, which logs
 * a step and can make it fail, and one mutex guards the shared state.
 */
#include "engine/testing/fault_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/core/file_util.h"

namespace engine::testing {

namespace fs = std::filesystem;

namespace {
// Gives one spelling per path so map lookups match: "/a/b/../c/" becomes "/a/c". It works on the
// text alone and does not resolve symbolic links.
std::string Normal(const std::string& p) {
  std::string out = fs::path(p).lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}
std::string Parent(const std::string& p) { return fs::path(p).parent_path().string(); }
}  // namespace

// Files already under the root count as fully synced, both name and contents, so a power cut
// brings them back.
FaultFileSystem::FaultFileSystem(const std::string& root) : root_(Normal(root)) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string path = Normal(it->path().string());
    int inode = NewInode(files::ReadFile(path).value_or(""));
    names_[path] = inode;
    stored_names_[path] = inode;
  }
}

int FaultFileSystem::NewInode(std::string stored) {
  int id = next_inode_++;
  stored_data_[id] = std::move(stored);
  return id;
}

bool FaultFileSystem::Tracked(const std::string& path) const {
  // The slash test keeps a root of "/tmp/a" from matching "/tmp/ab/x"; the root itself is not
  // tracked either.
  return path.size() > root_.size() && path.compare(0, root_.size(), root_) == 0 &&
         path[root_.size()] == '/';
}

// Counts from 1, starting at the next step: FailStep(3, EIO) lets two steps pass and fails the
// third. The recorded steps are kept.
void FaultFileSystem::FailStep(int n, int error) {
  std::lock_guard<std::mutex> l(mu_);
  fail_at_ = n;
  fail_errno_ = error;
  fired_ = false;
}

void FaultFileSystem::ClearFaults() {
  std::lock_guard<std::mutex> l(mu_);
  fail_at_ = 0;
}

std::vector<std::string> FaultFileSystem::Steps() const {
  std::lock_guard<std::mutex> l(mu_);
  return steps_;
}

bool FaultFileSystem::Fired() const {
  std::lock_guard<std::mutex> l(mu_);
  return fired_;
}

// Callers must hold mu_. The step is logged before the fault is decided, so a failed call appears
// in Steps too.
bool FaultFileSystem::Fault(const char* call, const std::string& path) {
  steps_.push_back(std::string(call) + " " + fs::path(path).filename().string());
  // Reaching zero fires the fault and also disarms it, so one FailStep gives at most one failure.
  if (fail_at_ <= 0 || --fail_at_ > 0) return false;
  fired_ = true;
  errno = fail_errno_;
  return true;
}

int FaultFileSystem::Open(const std::string& path, int flags, int mode) {
  std::lock_guard<std::mutex> l(mu_);
  std::string p = Normal(path);
  if (Fault("open", p)) return -1;
  int fd = FileSystem::Open(p, flags, mode);
  if (fd < 0 || !Tracked(p)) return fd;
  auto it = names_.find(p);
  // A new file: neither its data nor its name is stored yet.
  int inode = it != names_.end() ? it->second : NewInode("");
  // A known name keeps its inode and stored data even when opened with truncation, so the old
  // contents survive a power cut until Fsync.
  names_[p] = inode;
  fds_[fd] = {p, inode};
  return fd;
}

ssize_t FaultFileSystem::Write(int fd, const void* data, size_t size) {
  std::lock_guard<std::mutex> l(mu_);
  auto it = fds_.find(fd);
  if (Fault("write", it != fds_.end() ? it->second.first : "")) return -1;
  // Only the real file changes here; stored_data_ waits for Fsync, so unsynced writes are lost in
  // a power cut.
  return FileSystem::Write(fd, data, size);
}

int FaultFileSystem::Fsync(int fd) {
  std::lock_guard<std::mutex> l(mu_);
  auto it = fds_.find(fd);
  if (Fault("fsync", it != fds_.end() ? it->second.first : "")) return -1;
  int rc = FileSystem::Fsync(fd);
  if (rc == 0 && it != fds_.end()) {
    // The data of the inode as it is now, read through the open descriptor.
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    // Going through the descriptor still finds the right file after its path was renamed or
    // unlinked.
    stored_data_[it->second.second] = files::ReadFile(self).value_or("");
  }
  return rc;
}

int FaultFileSystem::Close(int fd) {
  std::lock_guard<std::mutex> l(mu_);
  auto it = fds_.find(fd);
  std::string p = it != fds_.end() ? it->second.first : "";
  fds_.erase(fd);
  if (Fault("close", p)) {
    FileSystem::Close(fd);  // the descriptor is gone even when close reports an error
    // The real close may have changed errno, so the injected value is set again.
    errno = fail_errno_;
    return -1;
  }
  return FileSystem::Close(fd);
}

int FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> l(mu_);
  std::string f = Normal(from), t = Normal(to);
  if (Fault("rename", t)) return -1;
  int rc = FileSystem::Rename(f, t);
  if (rc != 0 || !Tracked(t)) return rc;
  auto it = names_.find(f);
  // A source that is not in names_, such as a file from outside the root, gets a new inode whose
  // current contents count as synced.
  int inode = it != names_.end() ? it->second : NewInode(files::ReadFile(t).value_or(""));
  if (it != names_.end()) names_.erase(it);
  // The inode moves with the name, so synced data follows the file, but the new name is stored
  // only by SyncDirectory.
  names_[t] = inode;
  return rc;
}

int FaultFileSystem::Link(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> l(mu_);
  std::string f = Normal(from), t = Normal(to);
  if (Fault("link", t)) return -1;
  int rc = FileSystem::Link(f, t);
  if (rc != 0 || !Tracked(t)) return rc;
  auto it = names_.find(f);
  // Both names share one inode, so an Fsync through either stores the data for both.
  names_[t] = it != names_.end() ? it->second : NewInode(files::ReadFile(t).value_or(""));
  return rc;
}

int FaultFileSystem::Unlink(const std::string& path) {
  std::lock_guard<std::mutex> l(mu_);
  std::string p = Normal(path);
  if (Fault("unlink", p)) return -1;
  int rc = FileSystem::Unlink(p);
  // stored_names_ keeps the entry, so the file comes back after a power cut unless its folder is
  // synced first.
  if (rc == 0) names_.erase(p);
  return rc;
}

// Replaces the stored names of this folder's direct children with the live ones, which also makes
// removals and renames permanent. Subfolders are not covered, and a rename between two folders
// needs both synced.
int FaultFileSystem::SyncDirectory(const std::string& dir) {
  std::lock_guard<std::mutex> l(mu_);
  std::string d = Normal(dir.empty() ? "." : dir);
  if (Fault("fsync_folder", d)) return -1;
  int rc = FileSystem::SyncDirectory(d);
  if (rc != 0) return rc;
  // The names in this folder are stored as they are now.
  for (auto it = stored_names_.begin(); it != stored_names_.end();)
    it = Parent(it->first) == d ? stored_names_.erase(it) : std::next(it);
  for (auto& [path, inode] : names_)
    if (Parent(path) == d) stored_names_[path] = inode;
  return rc;
}

// Data synced under a name that was never synced is lost, while a synced name whose data was never
// synced comes back as an empty file.
void FaultFileSystem::PowerCut() {
  std::lock_guard<std::mutex> l(mu_);
  std::error_code ec;
  for (auto& [path, inode] : names_) fs::remove(path, ec);
  for (auto& [path, inode] : stored_names_) fs::remove(path, ec);
  // Each stored inode once, with every stored name linked to it.
  std::map<int, std::string> first_name;
  for (auto& [path, inode] : stored_names_) {
    auto [it, fresh] = first_name.emplace(inode, path);
    // If "a" and "b" both map to inode 4, "a" is written out and "b" becomes a hard link to it.
    if (fresh) {
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      const std::string& data = stored_data_[inode];
      if (fd >= 0) {
        ssize_t n = ::write(fd, data.data(), data.size());
        (void)n;
        ::close(fd);
      }
    } else {
      fs::create_hard_link(it->second, path, ec);
    }
  }
  // The stored state is now the live one, and descriptors opened earlier are no longer tracked.
  names_ = stored_names_;
  fds_.clear();
}

// Relies on SetFileSystem returning the one it replaces, which the destructor puts back; nested
// scopes must therefore end in reverse order.
ScopedFileSystem::ScopedFileSystem(std::shared_ptr<files::FileSystem> fs)
    : previous_(files::SetFileSystem(std::move(fs))) {}

ScopedFileSystem::~ScopedFileSystem() { files::SetFileSystem(previous_); }

}  // namespace engine::testing
