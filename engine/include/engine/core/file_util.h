#pragma once
// Whole-file helpers. Never throw; report failure through the result.

#include <optional>
#include <string>

namespace engine::files {

std::optional<std::string> ReadFile(const std::string& path);
// Writes through a temporary file beside `path`: write, fsync, rename over
// `path`, fsync the folder. The old file stays intact if anything fails.
bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);
bool Exists(const std::string& path);
bool CreateDirectories(const std::string& path);
bool Remove(const std::string& path);
// Fsyncs a folder so a rename inside it is durable.
bool SyncDirectory(const std::string& dir);
std::string ParentPath(const std::string& path);
std::string Join(const std::string& a, const std::string& b);

}  // namespace engine::files
