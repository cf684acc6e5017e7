/*
 * Writes the three parts of a zip archive into one string: each entry's local header with name and
 * data, then the central directory, then the end record. Names go in unchecked and data
 * uncompressed, so both size fields are equal. An empty list gives the end record alone, 22 bytes.
 */
#pragma once
// Builds a zip archive of stored (uncompressed) entries with any names, for
// archives the kit's own writer would never make ("../x", empty ones).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace snapshot_test {

inline uint32_t Crc32(const std::string& s) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : s) {
    c ^= b;
    // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is mixed
    // in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  auto u16 = [](std::string& o, uint32_t v) {
    o += static_cast<char>(v & 0xff);
    o += static_cast<char>((v >> 8) & 0xff);
  };
  auto u32 = [&](std::string& o, uint32_t v) {
    u16(o, v & 0xffff);
    u16(o, v >> 16);
  };
  std::string out, central;
  for (const auto& [name, data] : entries) {
    // Taken before the header is added, because the central directory must point at the header's
    // start. After an entry "a" holding "hi" the next offset is 30 + 1 + 2 = 33.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    const uint32_t crc = Crc32(data);
    const uint32_t size = static_cast<uint32_t>(data.size());
    u32(out, 0x04034b50);
    u16(out, 20), u16(out, 0), u16(out, 0), u16(out, 0), u16(out, 0x21);
    u32(out, crc), u32(out, size), u32(out, size);
    u16(out, static_cast<uint32_t>(name.size())), u16(out, 0);
    out += name;
    out += data;
    u32(central, 0x02014b50);
    u16(central, 20), u16(central, 20), u16(central, 0), u16(central, 0), u16(central, 0),
        u16(central, 0x21);
    u32(central, crc), u32(central, size), u32(central, size);
    u16(central, static_cast<uint32_t>(name.size())), u16(central, 0), u16(central, 0);
    u16(central, 0), u16(central, 0), u32(central, 0), u32(central, offset);
    central += name;
  }
  const uint32_t central_offset = static_cast<uint32_t>(out.size());
  out += central;
  u32(out, 0x06054b50);
  u16(out, 0), u16(out, 0);
  u16(out, static_cast<uint32_t>(entries.size())), u16(out, static_cast<uint32_t>(entries.size()));
  u32(out, static_cast<uint32_t>(central.size())), u32(out, central_offset);
  u16(out, 0);
  return out;
}

}  // namespace snapshot_test
