// Stored-settings file: whatever the file holds, loading then saving gives a
// file that loads and saves to the very same text, and a loaded file is
// never lost by the save.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/stored_settings.h"
#include "fuzz_check.h"
#include "temp_folder.h"

using engine::StoredSettings;

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Loads the file at `path` and saves it again; the saved text.
std::string LoadAndSave(const std::filesystem::path& path) {
  StoredSettings::SetFilePath(path.string());
  StoredSettings::HasKey("");  // loads
  FUZZ_CHECK(StoredSettings::Save());
  return ReadAll(path);
}

FuzzTempCleanup cleanup;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::filesystem::path path = FuzzTempFolder() / "stored_settings.json";
  std::error_code ec;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string first = LoadAndSave(path);
  std::filesystem::remove(path.string() + ".corrupt", ec);
  std::string second = LoadAndSave(path);
  FUZZ_CHECK(first == second);
  FUZZ_CHECK(!std::filesystem::exists(path.string() + ".corrupt"));
  return 0;
}
