/*
 * Turns the bytes of a ".sol" file into values appended to the shared object passed in. Parse
 * loads the file and hands it to ParseData, which reads the header, narrows the reader's end to
 * the size stated there, and calls ReadEntry until the end or the first entry it cannot read. One
 * string table lives for the whole file, shared by keys and string values, so entries must be read
 * in file order for references to resolve.
 */
#include "game/legacy_import/shared_object_parser.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "game/legacy_import/so_reader.h"
#include "kit/foundation/culture_info.h"

namespace game {

namespace {

using engine::Debug::Log;
using engine::Debug::LogWarning;

// Text built by appending (a literal + a temporary string trips a false
// -Wrestrict in optimised GCC builds).
std::string Cat(std::string_view a, std::string_view b) {
  std::string s;
  s.reserve(a.size() + b.size());
  s += a;
  s += b;
  return s;
}

// Where the name length stands, after the fixed header fields.
constexpr size_t kNameLengthOffset = 16;

// The position is where the failed field starts, because a failed read leaves the reader in place.
void LogCut(size_t pos) {
  std::string line = "SharedObject data ends early at byte ";
  line += std::to_string(pos);
  line += "; the rest is not read.";
  LogWarning(line);
}

// Reads one entry into `out`; false ends the file (after logging why).
bool ReadEntry(SOReader& r, std::vector<std::string>& table, SOValue& out) {
  std::optional<uint8_t> h = r.Read8();
  if (!h) return LogCut(r.pos), false;
  // The low bit tells inline from reference and the rest is a length or an index: 0x0B is an
  // inline key of 5 bytes, 0x04 is table entry 2.
  if (*h & 1) {
    std::optional<std::string> key = r.ReadString(*h >> 1);
    if (!key) return LogCut(r.pos), false;
    // Inline keys take the next table index even when the entry's value later fails; skipping one
    // would shift the later references.
    table.push_back(*key);
    out.key = std::move(*key);
  } else {
    size_t index = *h >> 1;
    if (index >= table.size()) {
      std::string line = "SharedObject key reference ";
      line += std::to_string(index);
      line += " names no string; the rest is not read.";
      LogWarning(line);
      return false;
    }
    out.key = table[index];
  }
  Log(out.key);

  std::optional<uint8_t> marker = r.Read8();
  if (!marker) return LogCut(r.pos), false;
  out.type = *marker;
  switch (*marker) {
    case SOValue::kFalse:
      Log("\tFalse");
      break;
    case SOValue::kTrue:
      out.bool_val = true;
      Log("\tTrue");
      break;
    case SOValue::kInteger: {
      std::optional<int32_t> v = r.ReadCompressedInt();
      if (!v) return LogCut(r.pos), false;
      out.int_val = *v;
      Log(Cat("\t", std::to_string(*v)));
      break;
    }
    case SOValue::kDouble: {
      std::optional<double> v = r.ReadDouble();
      if (!v) return LogCut(r.pos), false;
      out.double_val = *v;
      Log(Cat("\t", WimoWORKS::CultureInfo::CurrentCulture().FormatGeneral(*v)));
      break;
    }
    case SOValue::kString: {
      std::optional<int32_t> u = r.ReadCompressedInt();
      if (!u) return LogCut(r.pos), false;
      // A four-byte u can be negative: as a length it runs past any file, as
      // a reference it names no entry.
      if (*u & 1) {
        std::optional<std::string> text;
        // A negative u must not reach the cast to size_t; leaving text empty reports it as cut
        // data.
        if (*u > 0) text = r.ReadString(static_cast<size_t>(*u >> 1));
        if (!text) return LogCut(r.pos), false;
        std::string line = "\t";
        line += *text;
        line += " (";
        line += std::to_string(text->size());
        line += ")";
        Log(line);
        // Later keys may refer to this text too, as the table is common to both.
        table.push_back(*text);
        out.string_val = std::move(*text);
      } else {
        int32_t index = *u >> 1;
        Log(Cat("\tReference to string: ", std::to_string(index)));
        // A reference without an entry leaves the string empty and reading goes on, unlike a bad
        // key reference, which stops the file.
        if (index >= 0 && static_cast<size_t>(index) < table.size()) {
          out.string_val = table[static_cast<size_t>(index)];
          Log(Cat("\t", out.string_val));
        }
      }
      break;
    }
    default:
      // The length of an unknown value is not known, so the start of the next entry cannot be
      // found.
      Log(Cat("Type not implemented yet: ", std::to_string(*marker)));
      return false;
  }
  return true;
}

}  // namespace

SharedObject SharedObjectParser::Parse(const std::string& path, SharedObject so) {
  if (!engine::files::Exists(path)) {
    std::string line = "SharedObject ";
    line += path;
    line += " doesn't exist.";
    Log(line);
    return so;
  }
  std::optional<std::string> data = engine::files::ReadFile(path);
  if (!data) {
    std::string line = "SharedObject ";
    line += path;
    line += " cannot be read.";
    LogWarning(line);
    return so;
  }
  return ParseData(*data, std::move(so));
}

SharedObject SharedObjectParser::ParseData(std::string_view data, SharedObject so) {
  SOReader r(data);
  // The result can be ignored: if these two bytes are missing, the Read32 below fails as well.
  r.Read16();
  std::optional<uint32_t> size = r.Read32();
  if (!size) return LogCut(r.pos), so;
  // The size counts from byte 6, after the two fields just read: a size of 100 puts the end at
  // 106. The sum is made in 64 bits so a size near the 32-bit limit cannot wrap.
  r.SetEnd(uint64_t{*size} + 6);
  Log(Cat("Data size: ", std::to_string(*size)));
  // The position is 6 here, so this passes over 10 bytes and the subtraction cannot go below zero.
  r.Skip(kNameLengthOffset - r.pos);
  // Skip stops early in a short file; the position check keeps other bytes from being taken as the
  // name length.
  std::optional<uint16_t> name_length = r.pos == kNameLengthOffset ? r.Read16() : std::nullopt;
  if (!name_length) return LogCut(r.pos), so;
  std::optional<std::string> name = r.ReadString(*name_length);
  if (!name) return LogCut(r.pos), so;
  Log(Cat("SO name: ", *name));
  std::optional<uint32_t> version = r.Read32();
  if (!version) return LogCut(r.pos), so;
  Log(Cat("SO type: ", std::to_string(*version)));

  std::vector<std::string> table;
  while (!r.AtEnd()) {
    SOValue value;
    // The entry that failed is dropped, even if its key was read.
    if (!ReadEntry(r, table, value)) break;
    so.values.push_back(std::move(value));
    // Skip stops at the end, so a last entry without its trailing byte is still kept.
    r.Skip(1);
  }
  return so;
}

}  // namespace game
