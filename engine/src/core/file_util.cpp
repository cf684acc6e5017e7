#include "engine/core/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/file_system.h"

namespace engine::files {

namespace fs = std::filesystem;

namespace {

// Reads the whole of `path` into the buffer `room(n)` hands out, which keeps
// the bytes read so far when it grows; returns the bytes read.
template <class Room>
std::optional<size_t> ReadAll(const std::string& path, Room room) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  size_t cap = 0;
  // Sized once from the file's length, with a byte to spare so that the read
  // that meets the end needs no larger buffer; a file that grows meanwhile is
  // read to its end.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    cap = static_cast<size_t>(st.st_size) + 1;
  char* buf = room(cap, 0);
  size_t got = 0;
  for (;;) {
    if (got == cap) {
      // Past the expected length (or a file without one): look for more.
      const size_t bigger = std::max(2 * cap, cap + 4096);
      buf = room(bigger, got);
      cap = bigger;
    }
    ssize_t n = ::read(fd, buf + got, cap - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return got;
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path) {
  std::string out;
  std::optional<size_t> got = ReadAll(path, [&](size_t n, size_t) {
    out.resize(n);
    return out.data();
  });
  if (!got) return std::nullopt;
  out.resize(*got);
  return out;
}

std::optional<PaddedFile> ReadFilePadded(const std::string& path, size_t pad) {
  PaddedFile out;
  std::optional<size_t> got = ReadAll(path, [&](size_t n, size_t keep) {
    std::unique_ptr<char[]> bigger(new char[n + pad]);
    if (keep) std::memcpy(bigger.get(), out.data.get(), keep);
    out.data = std::move(bigger);
    return out.data.get();
  });
  if (!got) return std::nullopt;
  out.size = *got;
  return out;
}

bool SyncDirectory(const std::string& dir) {
  return CurrentFileSystem()->SyncDirectory(dir) == 0;
}

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error) {
  static std::atomic<unsigned> counter{0};
  std::shared_ptr<FileSystem> sys = CurrentFileSystem();
  std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    int saved = errno;
    sys->Unlink(tmp);
    errno = saved;
    return false;
  };
  int fd = sys->Open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open");
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = sys->Write(fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      sys->Close(fd);
      errno = saved;
      return fail("write");
    }
    off += static_cast<size_t>(n);
  }
  if (sys->Fsync(fd) != 0) {
    int saved = errno;
    sys->Close(fd);
    errno = saved;
    return fail("fsync");
  }
  if (sys->Close(fd) != 0) return fail("close");
  if (sys->Rename(tmp, path) != 0) return fail("rename");
  // Until the folder is synced the new name may not survive a power cut.
  if (sys->SyncDirectory(ParentPath(path)) != 0) {
    if (error) *error = std::string("fsync folder: ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool Remove(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

std::string ParentPath(const std::string& path) {
  std::string p = fs::path(path).parent_path().string();
  return p.empty() ? "." : p;
}

std::string CanonicalPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  fs::path abs = fs::absolute(path, ec);
  if (ec) return path;
  fs::path canon = fs::weakly_canonical(abs, ec);
  std::string out = (ec ? abs.lexically_normal() : canon).string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  return (fs::path(a) / b).string();
}

std::vector<FileEntry> ListFiles(const std::string& dir) {
  std::vector<FileEntry> out;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string path = it->path().string();
    struct stat st {};
    // Follows links like the rest of the helpers; a file that vanished meanwhile is left out.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    out.push_back({it->path().filename().string(),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
  }
  return out;
}

}  // namespace engine::files
