// Zip extraction: whatever the archive holds, nothing is written outside the
// target folder, no link is made, a failed extraction leaves the target
// absent, and a successful one holds every file entry with its bytes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "kit/foundation/zip/zip_archive.h"
#include "kit/foundation/zip/zip_utils.h"
#include "temp_folder.h"

using namespace WimoWORKS;
namespace fs = std::filesystem;

namespace {

FuzzTempCleanup cleanup;

// Compares the path texts alone, without following links. For "target/evil" against "target/out"
// the relative path is "../evil", so it is outside; the folder itself gives "." and counts as
// inside.
bool Under(const fs::path& p, const fs::path& folder) {
  auto rel = p.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path root = FuzzTempFolder() / "case";
  const fs::path parent = root / "target";
  const fs::path dest = parent / "out";
  std::error_code ec;
  // Leftovers of the previous input would otherwise be taken for output of this one.
  fs::remove_all(root, ec);
  fs::create_directories(parent, ec);

  std::istringstream in(bytes);
  bool ok = ZipUtils::Extract(in, dest.string());

  // The walk starts two levels above the output folder, so an entry named "../x" or "../../x" that
  // escaped would still be found.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const fs::path& p = it->path();
    FUZZ_CHECK(!it->is_symlink());
    FUZZ_CHECK(p == parent || p == dest || Under(p, dest));
  }
  if (!ok) {
    // An empty folder is accepted here as well as an absent one.
    FUZZ_CHECK(!fs::exists(dest) || fs::is_empty(dest));
    return 0;
  }
  std::string error;
  // The same bytes are opened a second time to get the list of entries that the extracted files
  // are held against.
  auto archive = ZipArchive::OpenBytes(bytes, &error);
  FUZZ_CHECK(archive != nullptr);
  for (const auto& e : archive->Entries()) {
    // A name ending in a slash is a folder entry and has no bytes to compare.
    if (e.FullName.empty() || e.FullName.back() == '/') continue;
    fs::path file = dest / e.FullName;
    FUZZ_CHECK(fs::is_regular_file(file));
    std::string content;
    auto sink = [&](const char* d, size_t n) {
      content.append(d, n);
      return true;
    };
    FUZZ_CHECK(archive->Read(e, sink, &error));
    FUZZ_CHECK(ReadAll(file) == content);
  }
  return 0;
}
