/*
 * Wraps the POSIX file calls in FileSystem and keeps the one instance the process uses. Callers
 * get it as a shared pointer, so an operation that fetched it keeps the same object to its end,
 * even if SetFileSystem() installs another meanwhile.
 */
#include "engine/core/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace engine::files {

int FileSystem::Open(const std::string& path, int flags, int mode) {
  return ::open(path.c_str(), flags, mode);
}
ssize_t FileSystem::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileSystem::Fsync(int fd) { return ::fsync(fd); }
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}
int FileSystem::Link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str());
}
int FileSystem::Unlink(const std::string& path) { return ::unlink(path.c_str()); }

int FileSystem::SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int rc = ::fsync(fd);
  // close() may change errno, and the caller needs the reason fsync() gave.
  int saved = errno;
  ::close(fd);
  errno = saved;
  return rc;
}

namespace {
std::mutex g_mu;
std::shared_ptr<FileSystem>& Slot() {
  // Never freed, so the slot still exists while other statics are destroyed at exit.
  static std::shared_ptr<FileSystem>* slot =
      new std::shared_ptr<FileSystem>(std::make_shared<FileSystem>());
  return *slot;
}
}  // namespace

std::shared_ptr<FileSystem> CurrentFileSystem() {
  std::lock_guard<std::mutex> l(g_mu);
  return Slot();
}

std::shared_ptr<FileSystem> SetFileSystem(std::shared_ptr<FileSystem> fs) {
  std::lock_guard<std::mutex> l(g_mu);
  std::shared_ptr<FileSystem> old = Slot();
  // Null puts the plain system calls back, so the slot is never empty.
  Slot() = fs ? std::move(fs) : std::make_shared<FileSystem>();
  return old;
}

}  // namespace engine::files
