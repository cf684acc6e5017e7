#pragma once
// The file operations under every writer of saved files (file_util's atomic
// write, the stored settings, the kit's saved data). The system's own calls by
// default; a test installs one that fails chosen steps or drops what was not
// synced, as a power cut would. Calls follow POSIX: -1 with errno on failure.

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace engine::files {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const std::string& path, int flags, int mode);
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  virtual int Link(const std::string& from, const std::string& to);
  virtual int Unlink(const std::string& path);
  // Fsyncs a folder, so the names made, renamed or removed in it are durable.
  virtual int SyncDirectory(const std::string& dir);
};

// The file system in use; hold the pointer for the length of an operation.
std::shared_ptr<FileSystem> CurrentFileSystem();
// Installs `fs` (null: the system's) and returns the one it replaces.
std::shared_ptr<FileSystem> SetFileSystem(std::shared_ptr<FileSystem> fs);

}  // namespace engine::files
