// Runs a fuzz target's check over the files named on the command line (a
// folder stands for every file in it), for builds without libFuzzer.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// False means the file could not be opened. The target's return value is not looked at.
bool Replay(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
    return false;
  }
  // The extra parentheses round the first iterator stop the line from being parsed as a function
  // declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::printf("replay: %s (%zu bytes) passed\n", path.c_str(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE|FOLDER...\n", argv[0]);
    return 2;
  }
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p = argv[i];
    std::error_code ec;
    // With an error code passed, a path that does not exist gives false instead of throwing, and
    // Replay then reports it.
    if (std::filesystem::is_directory(p, ec)) {
      std::vector<std::filesystem::path> files;
      // The list is gathered before the first replay, so a target that touches files cannot
      // disturb the walk. Subfolders are not entered.
      for (auto& e : std::filesystem::directory_iterator(p, ec))
        if (e.is_regular_file()) files.push_back(e.path());
      for (auto& f : files) failed += Replay(f) ? 0 : 1;
    } else {
      failed += Replay(p) ? 0 : 1;
    }
  }
  return failed == 0 ? 0 : 1;
}
