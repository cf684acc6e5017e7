#pragma once
// A file system for tests of the writers: it passes every call to the real
// one, can fail a chosen step with a chosen errno (ENOSPC, EIO, ...), and can
// act out a power cut, after which the files under its folder hold only what
// had reached storage: file data as of its last fsync, and names made,
// renamed or removed as of the last fsync of their folder. Files that exist
// under the folder when it is made count as stored.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/file_system.h"

namespace engine::testing {

class FaultFileSystem : public files::FileSystem {
 public:
  explicit FaultFileSystem(const std::string& root);

  // The n-th step from now (1 = the next) fails with `error`; a step is any
  // call: open, write, fsync, close, rename, link, unlink, folder fsync.
  void FailStep(int n, int error);
  void ClearFaults();
  // Steps taken so far, as "<call> <file name>".
  std::vector<std::string> Steps() const;
  // Whether the armed fault has fired.
  bool Fired() const;
  // Puts the files under the folder in the state storage holds. Call it with
  // no write in flight (a power cut ends the process too).
  void PowerCut();

  int Open(const std::string& path, int flags, int mode) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Link(const std::string& from, const std::string& to) override;
  int Unlink(const std::string& path) override;
  int SyncDirectory(const std::string& dir) override;

 private:
  // True when this step is the one to fail (errno is then set).
  bool Fault(const char* call, const std::string& path);
  bool Tracked(const std::string& path) const;
  int NewInode(std::string stored);

  std::string root_;
  mutable std::mutex mu_;
  int fail_at_ = 0;  // steps left until the fault; 0: none armed
  int fail_errno_ = 0;
  bool fired_ = false;
  std::vector<std::string> steps_;
  int next_inode_ = 1;
  std::map<int, std::string> stored_data_;       // inode -> data as of its last fsync
  std::map<std::string, int> names_;             // path -> inode, as the files are now
  std::map<std::string, int> stored_names_;      // path -> inode, as storage holds them
  std::map<int, std::pair<std::string, int>> fds_;  // open fd -> (path, inode)
};

// Installs a file system while it lives, then puts the previous one back.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(std::shared_ptr<files::FileSystem> fs);
  ~ScopedFileSystem();
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  std::shared_ptr<files::FileSystem> previous_;
};

}  // namespace engine::testing
