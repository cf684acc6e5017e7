#pragma once
// A big-endian reader over the bytes of one ".sol" file. It never reads at
// or past `file_size` (the smaller of the header's end and the data's size):
// a read that would gives nothing and leaves `pos` where it was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class SOReader {
 public:
  // `data` must outlive the reader.
  explicit SOReader(std::string_view data) : file_data(data), file_size(data.size()) {}

  std::string_view file_data;
  size_t file_size;  // the end position
  size_t pos = 0;

  // Moves the end to `end` (a 64-bit position from the header), never past
  // the data.
  void SetEnd(uint64_t end) {
    file_size = end < file_data.size() ? static_cast<size_t>(end) : file_data.size();
  }
  bool AtEnd() const { return pos >= file_size; }
  size_t Remaining() const { return pos < file_size ? file_size - pos : 0; }

  std::optional<uint8_t> Read8();
  std::optional<uint16_t> Read16();
  std::optional<uint32_t> Read32();
  // The AMF3 29-bit integer: up to three bytes of 7 bits with a "more" flag,
  // then a fourth of 8 bits; a four-byte value is signed (bit 28 extends).
  std::optional<int32_t> ReadCompressedInt();
  std::optional<double> ReadDouble();
  // `length` bytes of UTF-8 text (copied as they are).
  std::optional<std::string> ReadString(size_t length);
  // Skips up to `count` bytes, stopping at the end.
  void Skip(size_t count) {
    if (count <= Remaining())
      pos += count;
    else if (pos < file_size)
      pos = file_size;
  }
};

}  // namespace game
