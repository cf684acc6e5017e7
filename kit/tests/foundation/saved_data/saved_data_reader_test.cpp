// The saved-data file reader against a reference built on nlohmann's strict
// parser: the same texts accepted, the same pairs read.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/saved_data/saved_data_parser_pairs.h"

using WimoWORKS::SavedData;
using WimoWORKS::SavedDataParserPairs;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The record's rules on a tree: an object whose "pairs" (each one given) is
// null or a list of objects with text "k" and "v"; everything else skipped.
std::optional<Pairs> Reference(const std::string& text, bool* syntax_error) {
  *syntax_error = false;
  // The reader keeps duplicate "pairs" members: read them as events.
  struct Sax : nlohmann::json_sax<nlohmann::json> {
    int depth = 0;
    bool shape_error = false;
    int in_pairs = 0;  // depth of the "pairs" list, 0 when outside
    bool pairs_key = false, field_key = false, is_k = false;
    std::string k, v;
    bool has_k = false, has_v = false;
    Pairs out;
    bool Fail() {
      shape_error = true;
      return false;
    }
    bool Scalar(bool is_null, const std::string* s) {
      if (depth == 0) return Fail();
      if (depth == 1 && pairs_key) {
        pairs_key = false;
        return is_null || Fail();
      }
      if (in_pairs && depth == in_pairs) return Fail();  // an element that is not an object
      if (in_pairs && depth == in_pairs + 1 && field_key) {
        field_key = false;
        if (!s) return Fail();
        (is_k ? k : v) = *s;
        (is_k ? has_k : has_v) = true;
      }
      return true;
    }
    bool null() override { return Scalar(true, nullptr); }
    bool boolean(bool) override { return Scalar(false, nullptr); }
    bool number_integer(number_integer_t) override { return Scalar(false, nullptr); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(false, nullptr); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(false, nullptr); }
    bool string(string_t& s) override { return Scalar(false, &s); }
    bool binary(binary_t&) override { return Fail(); }
    bool start_object(std::size_t) override {
      if (depth == 1 && pairs_key) return Fail();
      if (in_pairs && depth == in_pairs + 1 && field_key) return Fail();
      if (in_pairs && depth == in_pairs) has_k = has_v = false, k.clear(), v.clear();
      ++depth;
      return true;
    }
    bool start_array(std::size_t) override {
      if (depth == 0) return Fail();
      if (in_pairs && depth == in_pairs) return Fail();
      if (in_pairs && depth == in_pairs + 1 && field_key) return Fail();
      ++depth;
      if (depth == 2 && pairs_key) pairs_key = false, in_pairs = depth;
      return true;
    }
    bool end_object() override {
      --depth;
      if (in_pairs && depth == in_pairs) {
        if (!has_k || !has_v) return Fail();
        out.emplace_back(k, v);
      }
      return true;
    }
    bool end_array() override {
      if (in_pairs == depth) in_pairs = 0;
      --depth;
      return true;
    }
    bool key(string_t& key) override {
      if (depth == 1) pairs_key = key == "pairs";
      if (in_pairs && depth == in_pairs + 1) {
        field_key = key == "k" || key == "v";
        is_k = key == "k";
      }
      return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
      return false;
    }
  };
  if (!nlohmann::json::accept(text)) {
    *syntax_error = true;
    return std::nullopt;
  }
  Sax sax;
  if (!nlohmann::json::sax_parse(text, &sax)) return std::nullopt;
  return sax.out;
}

// The pairs as a store holds them: file order, a key given twice in its
// first slot with its last value.
Pairs AsStore(const Pairs& pairs) {
  Pairs out;
  for (const auto& [k, v] : pairs) {
    auto it = std::find_if(out.begin(), out.end(), [&](auto& p) { return p.first == k; });
    if (it == out.end())
      out.emplace_back(k, v);
    else
      it->second = v;
  }
  return out;
}

// Parse, and the read straight into a store from the text as it is and from
// a copy with room past its end (garbage there, which must not be read as
// text), all as the reference reads it, with the same message.
void ExpectSameAsReference(const std::string& text) {
  bool syntax_error = false;
  auto want = Reference(text, &syntax_error);
  std::string error;
  auto got = SavedDataParserPairs::Parse(text, &error);
  ASSERT_EQ(got.has_value(), want.has_value()) << text << "\n" << error;
  if (got) {
    Pairs pairs;
    for (auto& p : got->pairs) pairs.emplace_back(p.k, p.v);
    EXPECT_EQ(pairs, *want) << text;
  } else {
    const char* prefix = syntax_error ? "parse error: " : "invalid saved-data record: ";
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << text << "\n" << error;
  }
  std::string room = text + std::string(SavedDataParserPairs::kReadPadding, '"');
  for (bool padded : {false, true}) {
    SCOPED_TRACE(padded ? "padded" : "not padded");
    std::string store_error;
    size_t count = 99;
    auto store = SavedDataParserPairs::ParseStore(std::string_view(room).substr(0, text.size()),
                                                  &store_error, &count, padded);
    ASSERT_EQ(store.has_value(), want.has_value()) << text << "\n" << store_error;
    if (store) {
      EXPECT_EQ(store->Items(), AsStore(*want)) << text;
      EXPECT_EQ(count, want->size());
    } else {
      EXPECT_EQ(store_error, error);
    }
  }
}

TEST(SavedDataReader, ReadsAsTheReferenceDoes) {
  const std::vector<std::string> texts = {
      R"({"pairs":[{"k":"a","v":"1"},{"v":"2","k":"b"}]})",
      "{}",
      " \n\t{ } \r\n",
      R"({"pairs":null})",
      R"({"pairs":[]})",
      R"({"pairs":[{"k":"a","v":"1"}],"pairs":[{"k":"b","v":"2"}]})",
      R"({"pairs":[{"k":"a","k":"b","v":"1"}]})",
      R"({"pairs":[{"k":"a","v":"1","x":{"k":5,"v":[{"k":1}]}}]})",
      R"({"x":{"pairs":7},"pairs":[{"k":"","v":""}]})",
      R"({"pairs":[{"k":"\u00e9\ud83d\ude00\n\"\\\/","v":"\u0000"}]})",
      "{\"pairs\":[{\"k\":\"caf\xc3\xa9\",\"v\":\"\xf0\x9f\x98\x80\"}]}",
      // shapes
      "[]", R"("text")", "7", "null", R"({"pairs":{}})", R"({"pairs":7})", R"({"pairs":"a"})",
      R"({"pairs":[1]})", R"({"pairs":[[]]})", R"({"pairs":[null]})", R"({"pairs":[{"k":"a"}]})",
      R"({"pairs":[{"v":"a"}]})", R"({"pairs":[{"k":"a","v":5}]})", R"({"pairs":[{"k":null,"v":"1"}]})",
      R"({"pairs":[{"k":{},"v":"1"}]})", R"({"pairs":[{"k":["a"],"v":"1"}]})",
      // syntax
      "", " ", "{", R"({"pairs":[{"k":"a","v":"1"}]} x)", R"({"pairs":[{"k":"a","v":"1"},]})",
      R"({"pairs":[{"k":"a" "v":"1"}]})", "{\"pairs\":[{\"k\":\"a\x01\",\"v\":\"1\"}]}",
      "{\"pairs\":[{\"k\":\"\xff\",\"v\":\"1\"}]}", R"({"pairs":[{"k":"\ud800","v":"1"}]})",
      R"({"pairs":[{"k":"\q","v":"1"}]})", R"({"a":01})", R"({"a":1.})", R"({"a":tru})",
      "{\"pairs\":[{\"k\":\"SECRET-VALUE",
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t);
    ExpectSameAsReference(t);
  }
}

// The white space that pads written files, in runs around the steps its scan
// takes, with a stray character at either end of the run or inside it.
TEST(SavedDataReader, PaddingIsReadAsTheReferenceReadsIt) {
  const std::string record = R"({"pairs":[{"k":"a","v":"1"}]})";
  for (size_t run : {7u, 8u, 31u, 32u, 33u, 64u, 100u}) {
    for (size_t stray : {size_t{0}, size_t{1}, run / 2, run - 1, run}) {
      std::string padding(run, ' ');
      if (stray < run) padding[stray] = stray == 0 ? '\n' : 'x';
      SCOPED_TRACE(std::to_string(run) + " spaces, stray at " + std::to_string(stray));
      ExpectSameAsReference(record + padding);
    }
  }
}

// A well-formed file is read in one pass that checks skipped members and
// what follows the record as strictly as the pairs themselves.
TEST(SavedDataReader, FaultsAnywhereInTheTextAreFaults) {
  const std::string pair = R"({"k":"a","v":"1"})";
  const std::vector<std::string> texts = {
      // faults in members that are skipped
      R"({"x":[1,2,-],"pairs":[)" + pair + "]}",
      R"({"x":{"a":tru},"pairs":[)" + pair + "]}",
      R"({"x":nul,"pairs":[)" + pair + "]}",
      R"({"x":01,"pairs":[)" + pair + "]}",
      R"({"x":1e,"pairs":[)" + pair + "]}",
      R"({"x":"\q","pairs":[)" + pair + "]}",
      R"({"\ud800":1,"pairs":[)" + pair + "]}",
      "{\"x\":\"a\x01\",\"pairs\":[" + pair + "]}",
      R"({"pairs":[{"k":"a","v":"1","x":[1,}]})",
      R"({"pairs":[{"k":"a","v":"1","x":"\ud800"}]})",
      // what follows the record
      R"({"pairs":[)" + pair + "]}}",
      R"({"pairs":[)" + pair + "]} {}",
      R"({"pairs":[)" + pair + "]},",
      R"({"pairs":[)" + pair + "]}\n\t  ",
      // names written with escapes are the same names
      R"({"pa\u0069rs":[{"\u006b":"a","\u0076":"1"}]})",
      // values the skip must walk whole
      R"({"x":[{"a":[null,true,false,-1.5e3,"s",{}]}],"pairs":[)" + pair + R"(],"y":{"pairs":1}})",
      R"({"pairs":[)" + pair + R"(],"pairs":null,"pairs":[{"v":"2","k":"b"}]})",
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t);
    ExpectSameAsReference(t);
  }
}

TEST(SavedDataReader, ALeadingByteOrderMarkAndDeepSkippedValues) {
  std::string error;
  auto bom = SavedDataParserPairs::Parse("\xEF\xBB\xBF{\"pairs\":[{\"k\":\"a\",\"v\":\"1\"}]}", &error);
  ASSERT_TRUE(bom) << error;
  ASSERT_EQ(bom->pairs.size(), 1u);
  EXPECT_EQ(bom->pairs[0].k, "a");

  auto nested = [](int depth) {
    return R"({"x":)" + std::string(depth, '[') + std::string(depth, ']') +
           R"(,"pairs":[{"k":"a","v":"1"}]})";
  };
  auto deep = SavedDataParserPairs::Parse(nested(200), &error);
  ASSERT_TRUE(deep) << error;
  EXPECT_EQ(deep->pairs.size(), 1u);
  EXPECT_FALSE(SavedDataParserPairs::Parse(nested(600), &error));
  EXPECT_EQ(error, "parse error: syntax error - nesting too deep");
}

TEST(SavedDataReader, ReadsDamagedFilesAsTheReferenceDoes) {
  SavedData::PairSet set;
  for (int i = 0; i < 20; ++i)
    set.emplace_back("key_" + std::to_string(i), i % 3 ? "v\"\\\n\xc3\xa9" : "{\"a\":1}");
  const std::string base = SavedData::GenerateJSON(set);
  ExpectSameAsReference(base);
  std::mt19937 rng(7);
  const std::string alphabet = "{}[],:\"\\ kvpairs0123456789.-tfnu\x01\xc3";
  for (int round = 0; round < 2000; ++round) {
    std::string t = base;
    for (int e = 1 + static_cast<int>(rng() % 2); e > 0; --e) {
      size_t at = rng() % t.size();
      switch (rng() % 3) {
        case 0:
          t[at] = alphabet[rng() % alphabet.size()];
          break;
        case 1:
          t.erase(at, 1 + rng() % 4);
          break;
        default:
          t.insert(at, 1, alphabet[rng() % alphabet.size()]);
      }
    }
    ExpectSameAsReference(t);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(SavedDataReader, MessagesNameTheFaultNotTheContent) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"{\"pairs\":[{\"k\":\"SECRET\",\"v\":\"SECRET-VALUE", "parse error: syntax error - "},
      {R"({"pairs":[{"k":"SECRET","v":"1"},{"k":"SECRET"}]})",
       "invalid saved-data record: pair 1 has no value"},
      {R"({"pairs":[{"v":"SECRET"}]})", "invalid saved-data record: pair 0 has no key"},
      {R"({"pairs":[{"k":"SECRET","v":7}]})",
       "invalid saved-data record: pair 0 has a field that is not text"},
      {R"({"pairs":["SECRET"]})", "invalid saved-data record: pair 0 is not an object"},
      {R"({"pairs":{"SECRET":1}})", "invalid saved-data record: \"pairs\" is not a list"},
      {R"(["SECRET"])", "invalid saved-data record: the file is not an object"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SavedDataParserPairs::Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
  }
}

}  // namespace
