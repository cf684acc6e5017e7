/*
 * Packs folders into archives and unpacks archives into folders, building the result under a
 * temporary name beside the destination. Zip lists the source with CollectFiles, lets libzip write
 * the temporary file, then renames it. Both Extract overloads and the path form of
 * ExtractToDirectory meet in ExtractAll, which checks the entry names, unpacks into a scratch
 * folder through the pointer form of ExtractToDirectory and lets MoveInto shift the result. Called
 * directly, that pointer form writes straight to its target.
 */
#include "kit/foundation/zip/zip_utils.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <vector>

#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace fs = std::filesystem;
using Logging::WimoLogger;

namespace {

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// The folder's full path ending in a separator.
std::string FullFolder(const std::string& dir) {
  std::error_code ec;
  std::string full = fs::absolute(fs::path(dir), ec).lexically_normal().string();
  // The separator makes TargetOf's prefix test stop at a folder boundary; without it "/a/out"
  // would also match "/a/out2/x".
  if (full.empty() || full.back() != '/') full += '/';
  return full;
}

// Where an entry lands below `folder` (a full path ending in "/"); empty
// when it would land outside.
std::string TargetOf(const std::string& folder, const std::string& entry_name) {
  // Normalising resolves ".." before the prefix test. With folder "/a/out/", "b/../c" gives
  // "/a/out/c", while "../out2/x" gives "/a/out2/x" and an absolute name replaces the folder
  // altogether, so those two yield an empty result.
  fs::path target = (fs::path(folder) / entry_name).lexically_normal();
  std::string text = target.string();
  bool is_folder_entry = !entry_name.empty() && entry_name.back() == '/';
  if (is_folder_entry && (text.empty() || text.back() != '/')) text += '/';
  if (text.size() < folder.size() || text.compare(0, folder.size(), folder) != 0) return "";
  return text;
}

zip_int32_t Method(CompressionLevel level) {
  return level == CompressionLevel::NoCompression ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
}
// Deflate levels, from 1 for speed to 9 for size. NoCompression also gets 6, but Method pairs it
// with ZIP_CM_STORE, which compresses nothing.
zip_uint32_t Flags(CompressionLevel level) {
  switch (level) {
    case CompressionLevel::Fastest:
      return 1;
    case CompressionLevel::SmallestSize:
      return 9;
    default:
      return 6;
  }
}

// Makes a fresh, empty folder beside `dir` (same file system, so the
// finished folder can be renamed into place).
std::string MakeScratchFolder(const std::string& dir, std::string* error) {
  fs::path d = fs::path(dir);
  // ExtractAll passes a path ending in "/", whose filename is empty, so step up once: "/a/out/"
  // becomes "/a/out" and the pattern "/a/.out.extract-XXXXXX".
  if (d.filename().empty()) d = d.parent_path();
  std::error_code ec;
  fs::path parent = d.parent_path().empty() ? fs::path(".") : d.parent_path();
  fs::create_directories(parent, ec);
  std::string name = ".";
  name += d.filename().string();
  name += ".extract-XXXXXX";
  std::string pattern = (parent / name).string();
  // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    Fail(error, "cannot make a temporary folder beside '" + dir + "': " + std::strerror(errno));
    return "";
  }
  return std::string(buf.data());
}

// Files and folders below `root`, relative, sorted.
void CollectFiles(const fs::path& root, std::vector<fs::path>* files) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_regular_file(ec) || it->is_directory(ec))
      files->push_back(it->path().lexically_relative(root));
  }
  // Directory order is up to the file system; sorting makes the archive's entry order repeatable
  // and puts a folder ahead of its contents.
  std::sort(files->begin(), files->end());
}

// Moves every file of `scratch` into `dest`, which must hold none of them.
bool MoveInto(const fs::path& scratch, const fs::path& dest, std::string* error) {
  std::error_code ec;
  if (!fs::exists(dest, ec)) {
    fs::create_directories(dest.parent_path(), ec);
    fs::rename(scratch, dest, ec);
    if (ec)
      return Fail(error,
                  "cannot move the extracted files into '" + dest.string() + "': " + ec.message());
    return true;
  }
  if (!fs::is_directory(dest, ec)) return Fail(error, "'" + dest.string() + "' is not a folder");
  std::vector<fs::path> items;
  // The first pass only looks for conflicts, so a clash over the last file is found before the
  // first has moved. It is needed because rename would silently replace an existing file.
  CollectFiles(scratch, &items);
  for (const auto& rel : items) {
    if (fs::is_directory(scratch / rel, ec)) continue;
    // exists follows links and says no for a dangling one; is_symlink notices that the name is
    // taken all the same.
    if (fs::exists(dest / rel, ec) || fs::is_symlink(dest / rel, ec))
      return Fail(error, "the file '" + (dest / rel).string() + "' already exists");
    // Climbs from the file's folder to dest, looking for a plain file where a folder is needed:
    // for "b/c/x" it tests dest/b/c, then dest/b. The loop stops on equality with dest, so dest
    // must come without a trailing slash.
    for (fs::path p = (dest / rel).parent_path(); p != dest && !p.empty(); p = p.parent_path())
      if (fs::exists(p, ec) && !fs::is_directory(p, ec))
        return Fail(error, "'" + p.string() + "' is not a folder");
  }
  std::vector<fs::path> moved;
  for (const auto& rel : items) {
    if (fs::is_directory(scratch / rel, ec)) {
      fs::create_directories(dest / rel, ec);
      continue;
    }
    fs::create_directories((dest / rel).parent_path(), ec);
    fs::rename(scratch / rel, dest / rel, ec);
    if (ec) {
      // Saved first, since the renames below reuse ec.
      std::string why = ec.message();
      for (const auto& m : moved) fs::rename(dest / m, scratch / m, ec);  // put back what moved
      return Fail(error, "cannot move '" + rel.string() + "' into place: " + why);
    }
    moved.push_back(rel);
  }
  return true;
}

bool ExtractAll(const ZipArchive& archive, const std::string& destination_dir, std::string* error) {
  // Refuse the whole archive before writing anything when an entry climbs out.
  const std::string full = FullFolder(destination_dir);
  // Names are tested against the real destination here and against the scratch folder while
  // unpacking. "../out/x" passes for "/a/out/" but resolves outside the scratch folder, so it is
  // refused there, before the destination is touched.
  for (const auto& e : archive.Entries())
    if (TargetOf(full, e.FullName).empty())
      return Fail(error, "the entry '" + e.FullName + "' lies outside the destination folder");
  std::string scratch = MakeScratchFolder(full, error);
  if (scratch.empty()) return false;
  // Scratch starts empty and overwrite is false, so two file entries with the same name make the
  // extraction fail. parent_path only strips the trailing slash: "/a/out/" gives "/a/out", the
  // form MoveInto needs.
  bool ok = ZipUtils::ExtractToDirectory(&archive, scratch, false, error) &&
            MoveInto(scratch, fs::path(full).parent_path(), error);
  std::error_code ec;
  fs::remove_all(scratch, ec);
  return ok;
}

}  // namespace

bool ZipUtils::Zip(const std::string& source_dir, const std::string& destination_archive,
                   CompressionLevel level, bool include_base_directory) {
  std::string why;
  auto fail = [&](std::string text) {
    WimoLogger::LogError("ZipUtils::Zip, Failed zipping folder with message: " + text);
    return false;
  };
  std::error_code ec;
  fs::path source = fs::absolute(fs::path(source_dir), ec).lexically_normal();
  // Without this, "/a/src/" would have an empty filename and the base prefix would be "/" instead
  // of "src/".
  if (source.filename().empty()) source = source.parent_path();
  if (!fs::is_directory(source, ec))
    return fail("could not find a part of the path '" + source_dir + "'");
  if (fs::exists(destination_archive, ec))
    return fail("the file '" + destination_archive + "' already exists");

  fs::path dest(destination_archive);
  fs::path folder = dest.parent_path().empty() ? fs::path(".") : dest.parent_path();
  std::string temp = (folder / ("." + dest.filename().string() + ".tmp-XXXXXX")).string();
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return fail("cannot create '" + destination_archive + "': " + std::strerror(errno));
  // mkstemp only serves to reserve a unique name; libzip opens the path itself.
  close(fd);
  temp = name.data();

  int code = 0;
  zip_t* z = zip_open(temp.c_str(), ZIP_TRUNCATE, &code);
  if (!z) {
    fs::remove(temp, ec);
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    why = zip_error_strerror(&e);
    zip_error_fini(&e);
    return fail(why);
  }
  const std::string prefix = include_base_directory ? source.filename().string() + "/" : "";
  std::vector<fs::path> items;
  CollectFiles(source, &items);
  bool ok = true;
  if (items.empty() && !prefix.empty() && zip_dir_add(z, prefix.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
    ok = false;
    why = zip_strerror(z);
  }
  for (size_t i = 0; ok && i < items.size(); ++i) {
    const fs::path full = source / items[i];
    // When the destination lies inside the source, CollectFiles has picked up the temporary file
    // too. equivalent compares the files themselves, so the spelling of the paths does not matter.
    if (fs::equivalent(full, temp, ec)) continue;  // our own archive in the making
    const std::string entry = prefix + items[i].generic_string();
    if (fs::is_directory(full, ec)) {
      if (!fs::is_empty(full, ec)) continue;  // folders with content need no entry of their own
      if (zip_dir_add(z, (entry + "/").c_str(), ZIP_FL_ENC_UTF_8) < 0) {
        ok = false;
        why = zip_strerror(z);
      }
      continue;
    }
    // Start 0 and length -1 mean the whole file. libzip reads it during zip_close, so the source
    // files must stay in place until then.
    zip_source_t* src = zip_source_file(z, full.c_str(), 0, -1);
    zip_int64_t index = src ? zip_file_add(z, entry.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // zip_file_add takes ownership of src only when it succeeds.
      if (src) zip_source_free(src);
      ok = false;
      why = "cannot add '" + full.string() + "': " + zip_strerror(z);
      break;
    }
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), Method(level), Flags(level));
  }
  // The archive is written here. Success frees z; failure leaves it open, so every failure reaches
  // the zip_discard below with z still valid. The message belongs to z and is copied before that.
  if (ok && zip_close(z) != 0) {
    ok = false;
    why = zip_strerror(z);
  }
  if (!ok) {
    zip_discard(z);
    fs::remove(temp, ec);
    return fail(why);
  }
  fs::rename(temp, destination_archive, ec);
  if (ec) {
    fs::remove(temp, ec);
    return fail("cannot move the archive into place: " + ec.message());
  }
  return true;
}

bool ZipUtils::Extract(const std::string& archive_path, const std::string& destination_dir) {
  std::string why;
  if (ExtractToDirectory(archive_path, destination_dir, &why)) return true;
  WimoLogger::LogError("ZipUtils::Extract, Failed unzipping archive with message: " + why +
                       ", Stack: at ZipUtils::Extract(" + archive_path + ", " + destination_dir +
                       ")");
  return false;
}

bool ZipUtils::Extract(std::istream& archive, const std::string& destination_dir) {
  std::string why;
  // istreambuf_iterator takes raw characters, whitespace included, which binary data needs; the
  // whole archive is held in memory.
  std::string bytes((std::istreambuf_iterator<char>(archive)), std::istreambuf_iterator<char>());
  bool ok = false;
  if (archive.bad()) {
    why = "cannot read the stream";
  } else if (auto a = ZipArchive::OpenBytes(std::move(bytes), &why)) {
    ok = ExtractAll(*a, destination_dir, &why);
  }
  if (!ok) WimoLogger::LogError("ZipUtils::Extract, Failed unzipping archive with message: " + why);
  return ok;
}

bool ZipUtils::ExtractToDirectory(const std::string& archive_path,
                                  const std::string& destination_dir, std::string* error) {
  auto a = ZipArchive::OpenRead(archive_path, error);
  return a && ExtractAll(*a, destination_dir, error);
}

// Entries are written in archive order and the first failure ends the loop, with earlier entries
// already on disk. ExtractAll points this at a scratch folder to keep such leftovers out of the
// destination.
bool ZipUtils::ExtractToDirectory(const ZipArchive* archive, const std::string& destination_dir,
                                  bool overwrite, std::string* error) {
  if (!archive) return Fail(error, "_source");
  for (const auto& e : archive->Entries())
    if (!ExtractRelativeToDirectory(archive, &e, destination_dir, overwrite, error)) return false;
  return true;
}

bool ZipUtils::ExtractRelativeToDirectory(const ZipArchive* archive,
                                          const ZipArchive::Entry* source,
                                          const std::string& destination_dir, bool overwrite,
                                          std::string* error) {
  if (!archive || !source) return Fail(error, "_source");
  if (destination_dir.empty()) return Fail(error, "_destination_directory_name");
  std::error_code ec;
  fs::create_directories(destination_dir, ec);
  const std::string folder = FullFolder(destination_dir);
  const std::string target = TargetOf(folder, source->FullName);
  if (target.empty())
    return Fail(error, "the entry '" + source->FullName + "' lies outside the destination folder");
  if (target.back() == '/') {
    fs::create_directories(target, ec);
    if (ec) return Fail(error, "cannot create the folder '" + target + "': " + ec.message());
    return true;
  }
  // Archives need not list their folders, so "b/x" may come with no "b/" before it. ec is not read
  // because a missing folder makes the open in ExtractToFile fail.
  fs::create_directories(fs::path(target).parent_path(), ec);
  return ExtractToFile(archive, source, target, overwrite, error);
}

bool ZipUtils::ExtractToFile(const ZipArchive* archive, const ZipArchive::Entry* source,
                             const std::string& destination_file, bool overwrite,
                             std::string* error) {
  if (!archive || !source) return Fail(error, "_source");
  if (destination_file.empty()) return Fail(error, "_destination_file_name");
  // O_EXCL tests for an existing file and creates the new one in a single step; O_TRUNC empties an
  // existing file instead.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
  int fd = open(destination_file.c_str(), flags, 0644);
  if (fd < 0) {
    return Fail(error, "cannot create the file '" + destination_file + "': " +
                           (errno == EEXIST ? std::string("the file already exists")
                                            : std::string(std::strerror(errno))));
  }
  // write may take less than it is offered: if 1000 of 4096 bytes go out, data advances by 1000
  // and n drops to 3096. A call interrupted by a signal is repeated.
  auto sink = [fd](const char* data, size_t n) {
    while (n > 0) {
      ssize_t w = write(fd, data, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      data += w;
      n -= static_cast<size_t>(w);
    }
    return true;
  };
  bool ok = archive->Read(*source, sink, error);
  // close stands first in the condition so that it runs even after a failed read, and it can still
  // report a write error. Testing ok keeps the earlier message.
  if (close(fd) != 0 && ok) ok = Fail(error, "cannot write '" + destination_file + "'");
  if (!ok) {
    std::error_code ec;
    fs::remove(destination_file, ec);
    return false;
  }
  if (source->LastWriteTime > 0) {
    std::error_code ec;
    // The file clock may count from another epoch than the system clock, so the entry's age is
    // carried over instead: an entry one hour old becomes the file clock's now minus 3600 seconds.
    auto when = fs::file_time_type::clock::now() +
                (std::chrono::system_clock::from_time_t(source->LastWriteTime) -
                 std::chrono::system_clock::now());
    fs::last_write_time(destination_file, when, ec);  // best effort
  }
  return true;
}

}  // namespace WimoWORKS
