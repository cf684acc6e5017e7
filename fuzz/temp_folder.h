#pragma once
// A scratch folder of this process, made on first use.

#include <unistd.h>

#include <filesystem>
#include <string>

inline const std::filesystem::path& FuzzTempFolder() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::exists("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path(ec);
    std::filesystem::path d = base / ("wimo_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d, ec);
    return d;
  }();
  return dir;
}

// Removes the scratch folder at exit.
struct FuzzTempCleanup {
  ~FuzzTempCleanup() {
    std::error_code ec;
    std::filesystem::remove_all(FuzzTempFolder(), ec);
  }
};
