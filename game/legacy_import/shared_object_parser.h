#pragma once
// Reads ".sol" files (local shared objects of the Flash player, AMF3 values)
// and appends their values to a shared object, logging what it reads.
//
// Layout (big-endian): u16 (ignored), u32 data size S (the file ends at
// S + 6), u32 signature, u16, u32 (ignored), u16 name length N, the name,
// u32 AMF version; then entries up to the end: a key header h (odd: an
// inline key of h >> 1 bytes, added to the string table; even: entry h >> 1
// of the table), a marker (2 false, 3 true, 4 integer, 5 double, 6 string),
// the value, one trailing byte. A string value is a 29-bit u: odd, u >> 1
// inline bytes (added to the table); even, table entry u >> 1 (empty when
// there is none).
//
// Never throws and never reads past the end. An unsupported marker, a key
// reference naming no table entry, or a field running past the end stops
// the file; the values read before it are kept.

#include <string>
#include <string_view>

#include "game/legacy_import/shared_object.h"

namespace game {

class SharedObjectParser {
 public:
  // Parses the file at `path` into `so` and returns it; `so` unchanged (and
  // a log line) when the file does not exist or cannot be read.
  static SharedObject Parse(const std::string& path, SharedObject so = {});
  // The same for the bytes of one file in memory.
  static SharedObject ParseData(std::string_view data, SharedObject so = {});
};

}  // namespace game
