/*
 * Decodes big-endian fields from the byte view, each read checking the remaining length before it
 * moves the position. Values are built by shifts, so the result does not depend on the byte order
 * of the machine.
 */
#include "game/legacy_import/so_reader.h"

#include <bit>
#include <cstring>

namespace game {

std::optional<uint8_t> SOReader::Read8() {
  if (Remaining() < 1) return std::nullopt;
  return static_cast<uint8_t>(file_data[pos++]);
}

std::optional<uint16_t> SOReader::Read16() {
  if (Remaining() < 2) return std::nullopt;
  // The casts to unsigned keep a byte of 0x80 or more from spreading its sign into the high bits.
  uint16_t v = static_cast<uint16_t>((static_cast<uint8_t>(file_data[pos]) << 8) |
                                     static_cast<uint8_t>(file_data[pos + 1]));
  pos += 2;
  return v;
}

std::optional<uint32_t> SOReader::Read32() {
  if (Remaining() < 4) return std::nullopt;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(file_data[pos + i]);
  pos += 4;
  return v;
}

std::optional<int32_t> SOReader::ReadCompressedInt() {
  size_t start = pos;
  uint32_t v = 0;
  for (int i = 0; i < 3; ++i) {
    std::optional<uint8_t> b = Read8();
    if (!b) {
      // Read8 has already moved past the earlier bytes, so the start is restored by hand.
      pos = start;
      return std::nullopt;
    }
    // A clear top bit ends the number: bytes 0x81 0x00 give (1 << 7) | 0 = 128.
    if (!(*b & 0x80)) return static_cast<int32_t>((v << 7) | *b);
    v = (v << 7) | (*b & 0x7F);
  }
  std::optional<uint8_t> last = Read8();
  if (!last) {
    pos = start;
    return std::nullopt;
  }
  v = (v << 8) | *last;
  // Four bytes of 0xFF give 0x1FFFFFFF; bit 28 is set, so the top three bits are filled and the
  // result is -1.
  if (v & 0x10000000u) v |= 0xE0000000u;
  return static_cast<int32_t>(v);
}

std::optional<double> SOReader::ReadDouble() {
  if (Remaining() < 8) return std::nullopt;
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | static_cast<uint8_t>(file_data[pos + i]);
  pos += 8;
  return std::bit_cast<double>(bits);
}

std::optional<std::string> SOReader::ReadString(size_t length) {
  if (Remaining() < length) return std::nullopt;
  std::string s(file_data.substr(pos, length));
  pos += length;
  return s;
}

}  // namespace game
