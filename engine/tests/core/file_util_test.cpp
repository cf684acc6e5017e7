/*
 * Writes files and folders below the test world's root, reads them back through the file helpers,
 * and compares contents, names and modification times. Reading is checked through a plain and a
 * padded call that must agree on content and on failure. Listing is checked with times set by
 * hand, so the expected nanosecond values are known exactly.
 */
#include "engine/core/file_util.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "engine/testing/test_world.h"

namespace {

using engine::files::FileEntry;

class FileUtilTest : public engine::testing::EngineTest {
 protected:
  // Sets the file's modification time to `sec` seconds and `ns` nanoseconds.
  static void Touch(const std::string& path, int64_t sec, long ns) {
    // The first entry is the access time and the second the modification time.
    const struct timespec times[2] = {{sec, ns}, {sec, ns}};
    // A failed assertion returns from this helper alone, and the calling test goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
};

// Whole files byte for byte, plain and padded: empty, binary, larger than one
// read; files the system gives no length for (read to their end); missing
// ones and folders.
TEST_F(FileUtilTest, ReadFileGivesTheWholeFileOrNothing) {
  const std::string dir = tw().root() + "/read";
  engine::files::CreateDirectories(dir);
  std::string big(300000, '\0');
  // The pattern repeats every 251 bytes, which does not line up with power-of-two block sizes, so
  // a lost or repeated block would change the content.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
  auto padded = [](const std::string& path) -> std::optional<std::string> {
    std::optional<engine::files::PaddedFile> f = engine::files::ReadFilePadded(path, 64);
    if (!f) return std::nullopt;
    std::memset(f->data.get() + f->size, 0x5a, 64);  // the padding is there to be read
    // Copied after the padding was overwritten, so a size that is too large would bring 0x5a bytes
    // into the result.
    return std::string(f->data.get(), f->size);
  };
  // The explicit length 4 keeps the zero byte inside the text; without it the string would end
  // after "a".
  for (const std::string& text : {std::string(), std::string("a\0b\n", 4), big}) {
    ASSERT_TRUE(engine::files::WriteFileAtomic(dir + "/f", text, nullptr));
    EXPECT_EQ(engine::files::ReadFile(dir + "/f"), text) << text.size() << " bytes";
    EXPECT_EQ(padded(dir + "/f"), text) << text.size() << " bytes, padded";
  }
  // Files under /proc report a size of zero, so a reader that relied on the size would return an
  // empty text.
  for (const std::optional<std::string>& status :
       {engine::files::ReadFile("/proc/self/status"), padded("/proc/self/status")}) {
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("Name:"), std::string::npos);
    EXPECT_EQ(status->back(), '\n');
  }
  EXPECT_FALSE(engine::files::ReadFile(dir + "/missing"));
  // Linux lets a folder be opened for reading and fails at the read itself, so a successful open
  // is not enough.
  EXPECT_FALSE(engine::files::ReadFile(dir));
  EXPECT_FALSE(padded(dir + "/missing"));
  EXPECT_FALSE(padded(dir));
}

TEST_F(FileUtilTest, ListFilesGivesTheFolderFilesWithTheirModificationTimes) {
  namespace files = engine::files;
  const std::string dir = tw().root() + "/listing";
  EXPECT_TRUE(files::ListFiles(dir).empty()) << "missing folder";
  ASSERT_TRUE(files::CreateDirectories(dir + "/sub"));
  EXPECT_TRUE(files::ListFiles(dir).empty()) << "a sub-folder is no file";
  ASSERT_TRUE(files::WriteFileAtomic(dir + "/b.png", "b"));
  ASSERT_TRUE(files::WriteFileAtomic(dir + "/a.txt", "a"));
  ASSERT_TRUE(files::WriteFileAtomic(dir + "/sub/inner.png", "i"));
  Touch(dir + "/b.png", 1700000000, 5);
  Touch(dir + "/a.txt", 1600000000, 0);

  std::vector<FileEntry> list = files::ListFiles(dir);
  // Folder order is not defined by the system, so the entries are sorted before being checked by
  // index.
  std::sort(list.begin(), list.end(),
            [](const FileEntry& x, const FileEntry& y) { return x.name < y.name; });
  // Two entries: neither the folder sub nor the file inside it is listed.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "a.txt");
  EXPECT_EQ(list[0].modified_ns, 1600000000LL * 1000000000);
  EXPECT_EQ(list[1].name, "b.png");
  // The extra 5 ns would be lost if the time went through a double or whole microseconds.
  EXPECT_EQ(list[1].modified_ns, 1700000000LL * 1000000000 + 5);
  EXPECT_TRUE(files::ListFiles(dir + "/b.png").empty()) << "a file is no folder";
}

}  // namespace
