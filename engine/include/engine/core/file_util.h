#pragma once
// Whole-file helpers. Never throw; report failure through the result.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::files {

std::optional<std::string> ReadFile(const std::string& path);
// A file's bytes followed by `pad` bytes of room (not initialised) that a
// parser may read past the end.
struct PaddedFile {
  std::unique_ptr<char[]> data;
  size_t size = 0;
};
std::optional<PaddedFile> ReadFilePadded(const std::string& path, size_t pad);
// Writes through a temporary file beside `path`: write, fsync, rename over
// `path`, fsync the folder. The old file stays intact if anything before the
// rename fails; a failed folder fsync is reported too (the new file may not
// survive a power cut). Goes through the current FileSystem (file_system.h).
bool WriteFileAtomic(const std::string& path, const std::string& data,
                     std::string* error = nullptr);
bool Exists(const std::string& path);
bool CreateDirectories(const std::string& path);
bool Remove(const std::string& path);
// Fsyncs a folder so a rename inside it is durable.
bool SyncDirectory(const std::string& dir);
std::string ParentPath(const std::string& path);
// The absolute path with "." and ".." and symbolic links resolved as far as
// the path exists, without a trailing separator; for comparing folders.
std::string CanonicalPath(const std::string& path);
std::string Join(const std::string& a, const std::string& b);

struct FileEntry {
  std::string name;         // without the folder
  int64_t modified_ns = 0;  // last modification, nanoseconds since the Unix epoch
};
// The regular files directly inside `dir` (no sub-folders), in no set
// order. Empty when the folder is missing or cannot be read.
std::vector<FileEntry> ListFiles(const std::string& dir);

}  // namespace engine::files
