/*
 * Checks ZipUtils by packing a small folder, unpacking it elsewhere and comparing the two trees.
 * The remaining tests cover what must not happen: entries that leave the target folder, files that
 * would be overwritten, and damaged or unreadable input. In those cases the call returns false,
 * logs a message and leaves the target as it was. MakeArchive writes archives directly with
 * libzip, so that entry names can be chosen freely.
 */
#include "kit/foundation/zip/zip_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/file_util.h"
#include "engine/testing/test_world.h"

namespace {

namespace fs = std::filesystem;
using WimoWORKS::ZipUtils;

// Every file below a folder: relative path -> contents ("/" for folders).
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  // A folder that does not exist gives an empty map, just like an empty folder, so an empty result
  // covers both.
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = e.path().lexically_relative(root).generic_string();
    // An unreadable file becomes "?", which shows up as a difference in the comparison instead of
    // stopping the walk.
    out[rel] = e.is_directory() ? "/" : engine::files::ReadFile(e.path().string()).value_or("?");
  }
  return out;
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The temporary stream is closed at the end of the statement, so the contents are on disk before
  // the caller goes on.
  std::ofstream(p, std::ios::binary) << text;
}

// An archive with exactly these entries (a name ending in "/" is a folder).
void MakeArchive(const std::string& path,
                 const std::vector<std::pair<std::string, std::string>>& entries) {
  int err = 0;
  // Truncates because the test of refused entries writes to the same path on each round.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, data] : entries) {
    if (!name.empty() && name.back() == '/') {
      zip_dir_add(z, name.c_str(), 0);
      continue;
    }
    // The last argument 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
    // entries must stay alive until then.
    zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), s, 0), 0) << name;
  }
  ASSERT_EQ(zip_close(z), 0);
}

class ZipUtilsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = fs::path(tw().root()) / "zip";
    src = root / "snapshot";
    Write(src / "saved_data.json", "{\"coins\": \"12\"}");
    // The length is given because the data has a zero byte in the middle; without it the string
    // would end after "PNG".
    Write(src / "photos/one.png", std::string("\x89PNG\0\1\2", 7));
    Write(src / "photos/deep/two.txt", std::string(20000, 'x'));
    // An archive built from files alone would lose this folder, which the comparison of the trees
    // would show.
    fs::create_directories(src / "empty");
  }
  fs::path root, src;
};

TEST_F(ZipUtilsTest, RoundTripKeepsEveryFileAndEmptyFolder) {
  for (bool with_base : {false, true}) {
    SCOPED_TRACE(with_base);
    const std::string archive = (root / (with_base ? "b.zip" : "a.zip")).string();
    ASSERT_TRUE(
        ZipUtils::Zip(src.string(), archive, WimoWORKS::CompressionLevel::Optimal, with_base));
    const fs::path out = root / (with_base ? "out_b" : "out_a");
    ASSERT_TRUE(ZipUtils::Extract(archive, out.string()));
    // With the base folder included, the contents sit one level deeper, under the name of the
    // packed folder.
    EXPECT_EQ(Tree(with_base ? out / "snapshot" : out), Tree(src));
  }
  // From a stream, which stays open for its owner.
  std::ifstream in(root / "a.zip", std::ios::binary);
  ASSERT_TRUE(ZipUtils::Extract(in, (root / "out_stream").string()));
  EXPECT_EQ(Tree(root / "out_stream"), Tree(src));
  // Reading may have left the end-of-file flag set, which would make get fail. After clearing and
  // rewinding, the first byte is the P of the "PK" signature, which proves that Extract did not
  // close the stream.
  in.clear();
  in.seekg(0);
  EXPECT_EQ(in.get(), 'P');
  EXPECT_EQ(logs().ErrorCount(), 0);
}

TEST_F(ZipUtilsTest, EntriesOutsideTheFolderAreRefusedWithNothingWritten) {
  // The second name looks harmless at its start: it enters a, leaves it again and climbs once
  // more, so for root/target it ends at root/x, like the first. The third is absolute.
  for (const std::string bad : {"../x", "a/../../x", "/tmp/wimo_zip_abs_x"}) {
    SCOPED_TRACE(bad);
    const std::string archive = (root / "slip.zip").string();
    // The good entry comes first, so an extraction that checked names only while writing would
    // leave fine.txt behind.
    MakeArchive(archive, {{"fine.txt", "fine"}, {bad, "escaped"}});
    const fs::path out = root / "target";
    logs().Clear();
    EXPECT_FALSE(ZipUtils::Extract(archive, out.string()));
    EXPECT_TRUE(Tree(out).empty());
    EXPECT_FALSE(fs::exists(root / "x"));
    EXPECT_FALSE(fs::exists("/tmp/wimo_zip_abs_x"));
    EXPECT_TRUE(logs().Contains("ZipUtils::Extract, Failed unzipping archive with message: "));
    // No scratch folder is left behind.
    for (const auto& e : fs::directory_iterator(root))
      EXPECT_EQ(e.path().filename().string().find(".target.extract"), std::string::npos);
  }
}

TEST_F(ZipUtilsTest, ExtractingIntoAFolderHoldingOneOfTheFilesLeavesItUntouched) {
  const std::string archive = (root / "a.zip").string();
  ASSERT_TRUE(ZipUtils::Zip(src.string(), archive));
  const fs::path out = root / "data";
  // Only this file clashes with the archive. The others could have been written, so an unchanged
  // tree shows that a clash stops the whole extraction.
  Write(out / "photos/deep/two.txt", "mine");
  Write(out / "other.txt", "keep");
  const auto before = Tree(out);
  EXPECT_FALSE(ZipUtils::Extract(archive, out.string()));
  EXPECT_EQ(Tree(out), before);
  // Into a folder without clashes the files join what is there.
  fs::remove(out / "photos/deep/two.txt");
  ASSERT_TRUE(ZipUtils::Extract(archive, out.string()));
  EXPECT_EQ(Tree(out)["other.txt"], "keep");
  EXPECT_EQ(Tree(out)["saved_data.json"], "{\"coins\": \"12\"}");
  // A second run fails at the first file that exists, and changes nothing.
  const auto after = Tree(out);
  EXPECT_FALSE(ZipUtils::Extract(archive, out.string()));
  EXPECT_EQ(Tree(out), after);
}

TEST_F(ZipUtilsTest, FailuresAreLoggedAndLeaveNoArchive) {
  EXPECT_FALSE(ZipUtils::Zip((root / "missing").string(), (root / "m.zip").string()));
  EXPECT_TRUE(logs().Contains("ZipUtils::Zip, Failed zipping folder with message: "));
  EXPECT_FALSE(fs::exists(root / "m.zip"));

  // Begins with the signature of a zip entry, so looking at the first bytes is not enough to
  // reject it.
  Write(root / "broken.zip", "PK\3\4 not really an archive");
  EXPECT_FALSE(ZipUtils::Extract((root / "broken.zip").string(), (root / "b").string()));
  EXPECT_FALSE(fs::exists(root / "b"));
  std::istringstream junk("junk");
  EXPECT_FALSE(ZipUtils::Extract(junk, (root / "b").string()));

  if (geteuid() != 0) {  // root reads every file
    fs::permissions(src / "photos/one.png", fs::perms::none);
    EXPECT_FALSE(ZipUtils::Zip(src.string(), (root / "p.zip").string()));
    EXPECT_FALSE(fs::exists(root / "p.zip"));
    // Besides the archive itself, no partly written file carrying its name may remain in the
    // folder.
    for (const auto& e : fs::directory_iterator(root))
      EXPECT_EQ(e.path().filename().string().find(".p.zip"), std::string::npos);
    fs::permissions(src / "photos/one.png", fs::perms::owner_all);
  }
}

}  // namespace
