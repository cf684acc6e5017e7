// ".sol" files of the earlier Flash version, parsed in memory: no read past
// the end (the sanitizers watch the input buffer, which has no slack), and a
// file cut at any length after its header gives a prefix of the whole
// file's values.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "game/legacy_import/shared_object_parser.h"

using game::SharedObject;
using game::SharedObjectParser;

namespace {

// Equal values; doubles bit for bit, so a NaN read twice is the same value.
bool Same(const game::SOValue& a, const game::SOValue& b) {
  return a.key == b.key && a.type == b.type && a.string_val == b.string_val &&
         a.bool_val == b.bool_val && a.int_val == b.int_val &&
         std::bit_cast<uint64_t>(a.double_val) == std::bit_cast<uint64_t>(b.double_val);
}

void CheckPrefix(const SharedObject& whole, std::string_view data, size_t cut) {
  SharedObject part = SharedObjectParser::ParseData(data.substr(0, cut));
  FUZZ_CHECK(part.values.size() <= whole.values.size());
  for (size_t i = 0; i < part.values.size(); ++i) FUZZ_CHECK(Same(part.values[i], whole.values[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string_view data(reinterpret_cast<const char*>(bytes), size);
  SharedObject whole = SharedObjectParser::ParseData(data);
  if (size < 18) {
    FUZZ_CHECK(whole.values.empty());
    return 0;
  }
  // The header: 18 bytes, the name, the 4-byte version.
  const size_t header = 22 + (static_cast<size_t>(bytes[16]) << 8 | bytes[17]);
  if (header >= size) {
    FUZZ_CHECK(whole.values.empty());
    return 0;
  }
  // Every cut of a small file; about 64 spread over a larger one, plus the
  // last bytes.
  const size_t span = size - header;
  const size_t step = span <= 256 ? 1 : span / 64;
  for (size_t cut = header; cut <= size; cut += step) CheckPrefix(whole, data, cut);
  for (size_t back = 1; back <= 8 && back < span; ++back) CheckPrefix(whole, data, size - back);
  return 0;
}
