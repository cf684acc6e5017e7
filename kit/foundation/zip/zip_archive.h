#pragma once
// A zip archive opened for reading (from a file or from bytes in memory),
// with its entries in archive order. Never throws; failures come back as
// false with a message. Not thread-safe.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace WimoWORKS {

class ZipArchive {
 public:
  struct Entry {
    int64_t index = 0;
    std::string FullName;  // the stored name, "/" between folders
    std::time_t LastWriteTime = 0;
  };

  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  static std::unique_ptr<ZipArchive> OpenRead(const std::string& path, std::string* error);
  static std::unique_ptr<ZipArchive> OpenBytes(std::string bytes, std::string* error);

  const std::vector<Entry>& Entries() const { return entries_; }
  // Streams the entry's decompressed bytes to `sink` in chunks of at most
  // 4096 bytes; false when reading fails or the sink refuses.
  template <typename Sink>
  bool Read(const Entry& entry, Sink& sink, std::string* error) const {
    return ReadChunks(
        entry,
        [](void* s, const char* d, size_t n) -> bool { return (*static_cast<Sink*>(s))(d, n); },
        &sink, error);
  }

 private:
  ZipArchive() = default;
  bool LoadEntries(std::string* error);
  bool ReadChunks(const Entry& entry, bool (*fn)(void*, const char*, size_t), void* ctx,
                  std::string* error) const;
  void* zip_ = nullptr;  // zip_t
  std::string bytes_;    // backing store of an archive read from memory
  std::vector<Entry> entries_;
};

}  // namespace WimoWORKS
