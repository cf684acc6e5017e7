/*
 * Builds small shared-object files from hex text and checks how they are read back, from single
 * numbers up to whole files. SOReader is tested first, for its integer encoding, its byte order
 * and the rule that a failed read leaves the position alone. Sol then wraps entry bytes in a valid
 * header, and SharedObjectParser turns them into SOValue lists compared with ones built by Int,
 * Str, Dbl and Bool. The parser tests share one rule: damage ends the reading, and the values
 * before it are kept.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/file_util.h"
#include "engine/testing/test_world.h"
#include "game/legacy_import/shared_object_parser.h"
#include "game/legacy_import/so_reader.h"

namespace {

using game::SharedObject;
using game::SharedObjectParser;
using game::SOReader;
using game::SOValue;

// Bytes from hex digits; anything else (spaces) is skipped.
std::string Hex(std::string_view hex) {
  std::string out;
  // Holds the first digit of a pair until the second arrives; -1 means none is waiting. An odd
  // digit at the end is dropped, and lower-case letters are skipped like spaces, so write the
  // bytes in capitals.
  int high = -1;
  for (char c : hex) {
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out += static_cast<char>(high << 4 | v);
      high = -1;
    }
  }
  return out;
}

// A file named "t" around `entries`, with S covering them plus `extra_s`
// (or S itself when given).
std::string Sol(const std::string& entries, int64_t extra_s = 0,
                std::optional<uint32_t> size = std::nullopt) {
  // In order: the signature, six fixed bytes, a two-byte name length (1), the name "t" and a
  // four-byte field holding 3. These 17 bytes count towards S.
  std::string rest = Hex("54 43 53 4F  00 04  00 00 00 00  00 01") + "t" + Hex("00 00 00 03");
  rest += entries;
  // The sum is done in 64 bits so that a negative extra_s can shorten S before it is narrowed to
  // the 32-bit field.
  uint32_t s = size ? *size : static_cast<uint32_t>(static_cast<int64_t>(rest.size()) + extra_s);
  std::string head = Hex("00 BF");
  // S is written with its highest byte first. It counts only what follows these first six bytes,
  // so the file's end is S + 6.
  for (int shift = 24; shift >= 0; shift -= 8) head += static_cast<char>(s >> shift & 0xFF);
  return head + rest;
}

SOValue Int(std::string key, int32_t v) {
  SOValue s;
  s.key = std::move(key);
  s.type = SOValue::kInteger;
  s.int_val = v;
  return s;
}
SOValue Str(std::string key, std::string v) {
  SOValue s;
  s.key = std::move(key);
  s.type = SOValue::kString;
  s.string_val = std::move(v);
  return s;
}
SOValue Dbl(std::string key, double v) {
  SOValue s;
  s.key = std::move(key);
  s.type = SOValue::kDouble;
  s.double_val = v;
  return s;
}
// Sets both the type and bool_val, because the tests compare whole SOValue objects and the parser
// is expected to fill in both.
SOValue Bool(std::string key, bool v) {
  SOValue s;
  s.key = std::move(key);
  s.type = v ? SOValue::kTrue : SOValue::kFalse;
  s.bool_val = v;
  return s;
}

TEST(SOReaderTest, CompressedIntegersOfOneToFourBytes) {
  struct Case {
    const char* hex;
    std::optional<int32_t> value;
    size_t pos;  // after the read
  };
  // The first three bytes carry seven bits each, and their top bit says that another byte follows;
  // a fourth byte gives all eight. "81 00" is 1 * 128 + 0 = 128. Four bytes make 29 bits, the
  // highest being the sign: "C0 80 80 01" sets that bit and the lowest, so it is -268435456 + 1.
  const Case cases[] = {
      {"00", 0, 1},
      {"7F", 127, 1},
      {"81 00", 128, 2},
      {"FF 7F", 16383, 2},
      {"FF FF 7F", 2097151, 3},
      {"80 C0 80 00", 0x200000, 4},
      {"BF FF FF FF", 0x0FFFFFFF, 4},
      {"FF FF FF FF", -1, 4},
      {"C0 80 80 01", -268435455, 4},
      {"7F 55", 127, 1},  // the next byte is not part of it
      {"", std::nullopt, 0},
      {"81", std::nullopt, 0},  // cut after a byte that says more follow
      {"FF FF FF", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    std::string data = Hex(c.hex);
    SOReader r(data);
    EXPECT_EQ(r.ReadCompressedInt(), c.value) << c.hex;
    // A failed read must put the position back, even after one or more bytes were taken: "81" and
    // "FF FF FF" both leave it at 0.
    EXPECT_EQ(r.pos, c.pos) << c.hex;
  }
}

TEST(SOReaderTest, FixedWidthReadsAreBigEndianAndStopAtTheEnd) {
  std::string data = Hex("12 34 56 78 9A  40 09 21 FB 54 44 2D 18  41 42 43");
  SOReader r(data);
  EXPECT_EQ(r.Read16(), 0x1234);
  EXPECT_EQ(r.Read8(), 0x56);
  EXPECT_EQ(r.Read16(), 0x789A);
  EXPECT_EQ(r.ReadDouble(), 3.141592653589793);
  // Thirteen of the sixteen bytes are used by now. Both failing reads ask for four, return nothing
  // and do not move, so the three-character read after them still works.
  EXPECT_EQ(r.Read32(), std::nullopt);  // three bytes left
  EXPECT_EQ(r.ReadString(4), std::nullopt);
  EXPECT_EQ(r.pos, 13u);
  EXPECT_EQ(r.ReadString(3), "ABC");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Read8(), std::nullopt);

  // The end is the smaller of the header's and the data's.
  SOReader short_end(data);
  // The limit of 2 holds although the data goes on: four bytes are refused, two are given, and
  // then the reader is at its end.
  short_end.SetEnd(2);
  EXPECT_EQ(short_end.Read32(), std::nullopt);
  EXPECT_EQ(short_end.Read16(), 0x1234);
  EXPECT_TRUE(short_end.AtEnd());
  SOReader long_end(data);
  // This is the largest S plus the six bytes before it. In 32 bits the sum would wrap to 5 and cut
  // the file off; in 64 bits it stays large and is reduced to the data's size.
  long_end.SetEnd(uint64_t{0xFFFFFFFF} + 6);
  EXPECT_EQ(long_end.file_size, data.size());
}

struct ParseCase {
  const char* name;
  std::string file;
  std::vector<SOValue> values;
};

TEST(SharedObjectParserTest, EntriesToValuesOrTheEndOfTheFile) {
  // An entry is a key, a type marker, the value and a trailing 00. A key or string header that is
  // odd means inline text of header / 2 characters, so 07 is three; an even one is an index of
  // header / 2 into the strings seen so far. Keys and string values share that table: in the
  // second case "key" is 0 and "vv" is 1, so 02 as a key means "vv". The -5 shortens S by exactly
  // the second entry's five bytes.
  const ParseCase cases[] = {
      {"every supported marker",
       Sol(Hex("03") + "a" + Hex("02 00") + Hex("03") + "b" + Hex("03 00") + Hex("03") + "c" +
           Hex("04 81 00 00") + Hex("03") + "d" + Hex("05 C0 5E DD 2F 1A 9F BE 77 00") + Hex("03") +
           "e" + Hex("06 07") + "xyz" + Hex("00")),
       {Bool("a", false), Bool("b", true), Int("c", 128), Dbl("d", -123.456), Str("e", "xyz")}},
      {"a referenced key, and a key that refers to a string value",
       Sol(Hex("07") + "key" + Hex("06 05") + "vv" + Hex("00") + Hex("00 04 05 00") +
           Hex("02 04 06 00")),
       {Str("key", "vv"), Int("key", 5), Int("vv", 6)}},
      {"an empty inline string takes a place in the table",
       Sol(Hex("03") + "a" + Hex("06 01 00") + Hex("03") + "b" + Hex("06 02 00") +
           Hex("02 04 01 00")),
       {Str("a", ""), Str("b", ""), Int("", 1)}},
      {"a string value naming no table entry is empty and the file goes on",
       Sol(Hex("03") + "a" + Hex("06 0A 00") + Hex("03") + "b" + Hex("04 01 00")),
       {Str("a", ""), Int("b", 1)}},
      {"an unsupported marker drops its entry and ends the file",
       Sol(Hex("03") + "a" + Hex("04 01 00") + Hex("03") + "b" + Hex("0A 0B 01 00") + Hex("03") +
           "c" + Hex("04 02 00")),
       {Int("a", 1)}},
      {"a key reference naming no table entry ends the file",
       Sol(Hex("03") + "a" + Hex("04 01 00") + Hex("04 04 02 00") + Hex("03") + "c" +
           Hex("04 03 00")),
       {Int("a", 1)}},
      {"a negative inline length ends the file",
       Sol(Hex("03") + "a" + Hex("04 01 00") + Hex("03") + "b" + Hex("06 FF FF FF FF 00")),
       {Int("a", 1)}},
      {"the last trailing byte may be missing", Sol(Hex("03") + "a" + Hex("04 01")), {Int("a", 1)}},
      {"S short of the file's end: the rest is not read",
       Sol(Hex("03") + "a" + Hex("04 01 00") + Hex("03") + "b" + Hex("04 02 00"), -5),
       {Int("a", 1)}},
      {"S beyond the file's end: read to the file's end",
       Sol(Hex("03") + "a" + Hex("04 01 00") + Hex("03") + "b" + Hex("04 02 00"), 1000),
       {Int("a", 1), Int("b", 2)}},
      {"S at its largest does not wrap around",
       Sol(Hex("03") + "a" + Hex("04 01 00"), 0, 0xFFFFFFFF),
       {Int("a", 1)}},
      {"no entries", Sol(""), {}},
      {"a header cut inside the name", Sol("").substr(0, 18), {}},
      {"a header cut inside the version", Sol("").substr(0, 21), {}},
      {"a file shorter than the data size field", Hex("00 BF 00"), {}},
      {"an empty file", "", {}},
  };
  for (const ParseCase& c : cases) {
    // A fresh world for each case, so no logs or other state carry over from one file to the next.
    engine::testing::TestWorld tw;
    SharedObject so = SharedObjectParser::ParseData(c.file);
    EXPECT_EQ(so.values, c.values) << c.name;
  }
}

TEST(SharedObjectParserTest, AFieldCutShortEndsTheFileWithTheValuesBeforeIt) {
  // Cut inside each field of the second entry: key header, inline key,
  // marker, integer, double, string length, string text.
  const std::string first = Hex("03") + "a" + Hex("04 01 00");
  // The two-letter key allows a cut between its characters. The 64-character text has the header
  // 81 01, which is 129: odd, so inline, with length 64. Being two bytes long, it can itself be
  // cut in half.
  const std::string seconds[] = {
      Hex("05") + "bb" + Hex("04 01 00"), Hex("03") + "b" + Hex("04 81 00 00"),
      Hex("03") + "b" + Hex("05 40 09 21 FB 54 44 2D 18 00"),
      Hex("03") + "b" + Hex("06 81 01") + std::string(64, 'x') + Hex("00")};
  for (const std::string& second : seconds) {
    engine::testing::TestWorld tw;
    const std::string whole = Sol(first + second);
    // Where the second entry starts. The first cut is made there and leaves the first entry whole
    // with nothing after it.
    const size_t at = whole.size() - second.size();
    // Shows that the uncut file gives both values, so a loss below comes from the cut and not from
    // a badly built entry.
    ASSERT_EQ(SharedObjectParser::ParseData(whole).values.size(), 2u);
    // Cut anywhere before the second entry's value is complete.
    const size_t value_end = whole.size() - 1;
    // The last byte is the trailing 00, which may be missing, so cuts stop before the value's own
    // last byte is kept. S still describes the whole file, so what ends the reading is the data's
    // real end.
    for (size_t cut = at; cut < value_end; ++cut) {
      SharedObject so = SharedObjectParser::ParseData(whole.substr(0, cut));
      ASSERT_EQ(so.values.size(), 1u) << "cut at " << cut;
      EXPECT_EQ(so.values[0], Int("a", 1));
    }
  }
}

TEST(SharedObjectParserTest, LogsTheHeaderAndEachKeyAndValue) {
  engine::testing::TestWorld tw;
  tw.logs().Clear();
  SharedObjectParser::ParseData(
      Sol(Hex("07") + "key" + Hex("06 07") + "abc" + Hex("00") + Hex("03") + "i" +
          Hex("04 FF FF FF FF 00") + Hex("03") + "d" + Hex("05 3F F8 00 00 00 00 00 00 00") +
          Hex("03") + "t" + Hex("03 00") + Hex("03") + "f" + Hex("02 00") + Hex("03") + "r" +
          Hex("06 02 00") + Hex("03") + "m" + Hex("06 1E 00") + Hex("03") + "x" + Hex("11 00")));
  // The size is 17 header bytes plus 52 bytes of entries. Inline text is logged with its length. A
  // reference logs its index first and then the text, but index 15 is not in the table, so no text
  // line follows it. The last entry's key is logged before its marker, 17, is found to be
  // unsupported.
  std::vector<std::string> expected = {"Data size: 69",
                                       "SO name: t",
                                       "SO type: 3",
                                       "key",
                                       "\tabc (3)",
                                       "i",
                                       "\t-1",
                                       "d",
                                       "\t1.5",
                                       "t",
                                       "\tTrue",
                                       "f",
                                       "\tFalse",
                                       "r",
                                       "\tReference to string: 1",
                                       "\tabc",
                                       "m",
                                       "\tReference to string: 15",
                                       "x",
                                       "Type not implemented yet: 17"};
  // Compares the full list in order, so an added, missing or moved log line fails too.
  EXPECT_EQ(tw.logs().Messages(), expected);
}

TEST(SharedObjectParserTest, FilesAppendToOneObjectAndAMissingFileIsLogged) {
  engine::testing::TestWorld tw;
  const std::string one = tw.root() + "/one.sol";
  ASSERT_TRUE(engine::files::WriteFileAtomic(one, Sol(Hex("03") + "a" + Hex("04 01 00"))));
  SharedObject so = SharedObjectParser::Parse(tw.root() + "/missing.sol");
  EXPECT_TRUE(so.values.empty());
  EXPECT_TRUE(tw.logs().Contains("SharedObject " + tw.root() + "/missing.sol doesn't exist."));
  // The object is moved in and handed back, so values pile up over several files. Parsing one file
  // twice gives two entries for "a"; duplicates are not merged here.
  so = SharedObjectParser::Parse(one, std::move(so));
  so = SharedObjectParser::Parse(one, std::move(so));
  // Makes the two entries differ, so that Get below can show which one it picks.
  so.values[1].int_val = 2;
  ASSERT_EQ(so.values.size(), 2u);
  // Get gives the first value of a key, or the empty value.
  EXPECT_EQ(so.Get("a").int_val, 1);
  EXPECT_EQ(so.Get("b"), SOValue{});
  EXPECT_EQ(so.Get("b").type, 0);
}

}  // namespace
