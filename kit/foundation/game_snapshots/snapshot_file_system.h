#pragma once
// The file operations of the snapshot code, behind one interface so that
// tests can fail a chosen step. Every call reports failure through its result
// and `error`; none throws.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace WimoWORKS {

class SnapshotFileSystem {
 public:
  struct Entry {
    std::string path;  // full path
    bool is_directory = false;
  };

  virtual ~SnapshotFileSystem() = default;

  virtual bool Exists(const std::string& path);
  virtual bool IsDirectory(const std::string& path);
  // Creates the folder and its missing parents; an existing folder is fine.
  virtual bool CreateFolder(const std::string& path, std::string* error);
  virtual bool CopyFile(const std::string& from, const std::string& to, bool overwrite,
                        std::string* error);
  // Renames within one file system.
  virtual bool Move(const std::string& from, const std::string& to, std::string* error);
  // Removes a file or a folder with everything in it; a missing path is fine.
  virtual bool Remove(const std::string& path, std::string* error);
  // Every entry below `root`, at any depth, each folder before what it holds.
  // Symbolic links are listed as files and never followed.
  virtual bool List(const std::string& root, std::vector<Entry>* out, std::string* error);
  // Only the entries directly inside `root`.
  virtual bool ListChildren(const std::string& root, std::vector<Entry>* out, std::string* error);
  // The folder's birth time where the file system keeps one, else its
  // modification time (UTC).
  virtual bool CreationTime(const std::string& path, std::chrono::system_clock::time_point* out,
                            std::string* error);

  // The one in use (the system's unless a test installed another).
  static std::shared_ptr<SnapshotFileSystem> Current();
  static void Set(std::shared_ptr<SnapshotFileSystem> fs);
  static void Reset() { Set(nullptr); }
};

}  // namespace WimoWORKS
