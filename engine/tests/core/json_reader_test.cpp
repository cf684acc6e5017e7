#include "engine/core/json_reader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::json::Document;
using engine::json::Type;
using engine::json::Value;

// The same tree as nlohmann's (a key given twice: the last one).
nlohmann::json ToNlohmann(Value v) {
  switch (v.type()) {
    case Type::Null:
      return nullptr;
    case Type::Bool:
      return v.as_bool();
    case Type::Int:
      return v.as_int64();
    case Type::Uint:
      return v.as_uint64();
    case Type::Double:
      return v.as_double();
    case Type::String:
      return std::string(v.as_string());
    case Type::Array: {
      nlohmann::json a = nlohmann::json::array();
      for (Value e : v.elements()) a.push_back(ToNlohmann(e));
      return a;
    }
    case Type::Object: {
      nlohmann::json o = nlohmann::json::object();
      for (auto m : v.members()) o[std::string(m.key())] = ToNlohmann(m.value());
      return o;
    }
  }
  return nullptr;
}

// Both readers accept the same texts and read the same values from them.
void ExpectSameAsNlohmann(const std::string& text) {
  nlohmann::json theirs = nlohmann::json::parse(text, nullptr, false);
  Document doc;
  std::string error;
  bool ours = doc.Parse(text, &error);
  ASSERT_EQ(ours, !theirs.is_discarded()) << "text: " << text << "\nerror: " << error;
  if (ours) {
    EXPECT_EQ(ToNlohmann(doc.root()), theirs) << text;
    EXPECT_TRUE(error.empty());
  } else {
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_FALSE(doc.root().valid());
  }
}

TEST(JsonReader, AcceptsAndRejectsWhatAStrictReaderDoes) {
  const std::vector<std::string> texts = {
      // values
      "{}", "[]", "null", "true", "false", "0", "-0", "12", "-12", "1.5", "-1.5e3", "1E+2",
      "2.5e-3", "\"\"", "\"text\"", " \t\r\n{} \n", R"({"a":{"b":[1,{"c":null}]}})",
      "9223372036854775807", "9223372036854775808", "18446744073709551615", "-9223372036854775808",
      "1e308", "5e-324", "0.1", "123456789.123456789",
      // escapes and UTF-8
      R"("\"\\\/\b\f\n\r\t")", R"("\u0041\u00e9\u20ac")", R"("\ud83d\ude00")", "\"caf\xc3\xa9\"",
      "\"\xf0\x9f\x98\x80\"", R"("\u0000")",
      // duplicate keys: the last one
      R"({"a":1,"a":2})", R"({"a":{"x":1},"a":[2]})",
      // malformed
      "", " ", "{", "}", "[", "]", "[1,]", "[,1]", "{\"a\"}", "{\"a\":}", "{\"a\":1,}", "{,}",
      "{\"a\" 1}", "{a:1}", "{'a':1}", "[1 2]", "[1]]", "{}{}", "{} x", "nul", "tru", "falsey",
      "True", "NaN", "Infinity", "-", "01", "-01", "1.", ".5", "1e", "1e+", "+1", "0x10", "1e400",
      "-1e400", "\"abc", "\"a\\\"", R"("\x41")", R"("\u12")", R"("\u12G4")", R"("\ud800")",
      R"("\ud800\u0041")", R"("\udc00")", R"("\udc00\ud800")", "\"tab\there\"", "\"nl\nhere\"",
      "\"\x01\"", "\"\xff\"", "\"\xc3\"", "\"\xc0\xaf\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"",
      "\"\xe2\x82\"", "/* c */ {}", "{} // c", "[1,2", std::string("[1,\0 2]", 7),
      std::string("\"a\0b\"", 5), "\xef\xbb\xbf{}",
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t);
    ExpectSameAsNlohmann(t);
  }
}

TEST(JsonReader, DiffersFromNlohmannOnlyWhereDocumented) {
  Document doc;
  std::string error;
  // An integer beyond 64 bits is refused (nlohmann reads a double).
  EXPECT_FALSE(doc.Parse("[123456789012345678901234567890]", &error));
  EXPECT_EQ(error, "a number is malformed or out of range");
  ASSERT_TRUE(doc.Parse("[1.23456789012345678901234567890e29]", &error)) << error;
  EXPECT_DOUBLE_EQ(doc.root()[0].as_double(), 1.2345678901234568e29);

  // nlohmann ends the text at a NUL byte; here what follows it is refused.
  const std::string after_nul("[9]\0junk", 8);
  EXPECT_TRUE(nlohmann::json::accept(after_nul));
  EXPECT_FALSE(doc.Parse(after_nul, &error));

  // Nesting stops at the limit.
  std::string deep = std::string(engine::json::kMaxDepth, '[') + std::string(engine::json::kMaxDepth, ']');
  EXPECT_TRUE(doc.Parse(deep, &error)) << error;
  std::string deeper = "[" + deep + "]";
  EXPECT_FALSE(doc.Parse(deeper, &error));
  EXPECT_EQ(error, "nesting too deep");
  std::string very_deep(100000, '[');
  EXPECT_FALSE(doc.Parse(very_deep, &error));
}

// Random damage to a realistic document: both readers still agree.
TEST(JsonReader, AgreesWithNlohmannOnDamagedText) {
  const std::string base =
      R"({"objects":[{"name":"Caf\u00e9 \ud83d\ude00","active":true,"layer":3,)"
      R"("transform":{"position":[1.5,-2,0],"rotation":-45,"scale":0.5},)"
      R"("components":[{"type":"Sprite","fields":{"color":"#FF8000","order":-7,"w":[0.5,1e3],)"
      R"("ref":{"ref":"A/B","component":"C"},"n":null}}],"children":[]}],"prefabs":{}})";
  ExpectSameAsNlohmann(base);
  std::mt19937 rng(12345);
  const std::string alphabet = "{}[],:\"\\ u0123456789.eE+-truefalsn\x01\x7f\xc3\xa9\xff";
  for (int round = 0; round < 3000; ++round) {
    std::string t = base;
    int edits = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < edits; ++k) {
      size_t at = rng() % t.size();
      switch (rng() % 3) {
        case 0:
          t[at] = alphabet[rng() % alphabet.size()];
          break;
        case 1:
          t.erase(at, 1 + rng() % 3);
          break;
        default:
          t.insert(at, 1, alphabet[rng() % alphabet.size()]);
      }
      if (t.empty()) t.assign(1, 'x');
    }
    ExpectSameAsNlohmann(t);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(JsonReader, ValuesGiveTheirPayloadAndNavigate) {
  Document doc;
  std::string error;
  ASSERT_TRUE(doc.Parse(
      R"({"i":-3,"u":18446744073709551615,"d":2.5,"s":"a\"b","b":true,"n":null,)"
      R"("a":[1,[2,3],{"x":4}],"o":{"k":"v"},"dup":1,"dup":2,"":"empty"})",
      &error))
      << error;
  Value r = doc.root();
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r.size(), 11u);
  EXPECT_EQ(r.find("i").as_int64(), -3);
  EXPECT_TRUE(r.find("u").is_integer());
  EXPECT_EQ(r.find("u").as_uint64(), 18446744073709551615u);
  EXPECT_EQ(r.find("u").as_int64(), INT64_MAX);  // saturates
  EXPECT_EQ(r.find("d").as_float(), 2.5f);
  EXPECT_EQ(r.find("d").as_int64(), 2);
  EXPECT_EQ(r.find("s").as_string(), "a\"b");
  EXPECT_TRUE(r.find("b").as_bool());
  EXPECT_TRUE(r.find("n").is_null());
  EXPECT_FALSE(r.find("missing").valid());
  EXPECT_FALSE(r.find("missing").is_null());
  EXPECT_EQ(r.find("dup").as_int64(), 2);
  EXPECT_EQ(r.find("").as_string(), "empty");
  Value a = r.find("a");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[1][1].as_int64(), 3);
  EXPECT_EQ(a[2].find("x").as_int64(), 4);
  EXPECT_FALSE(a[3].valid());
  EXPECT_EQ(a.find("x").valid(), false);  // not an object
  std::vector<std::string> keys;
  for (auto m : r.members()) keys.emplace_back(m.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"i", "u", "d", "s", "b", "n", "a", "o", "dup", "dup",
                                            ""}));
  int elements = 0;
  for (Value e : a.elements()) elements += e.valid();
  EXPECT_EQ(elements, 3);
  for (Value e : r.find("s").elements()) ADD_FAILURE() << "a string has no elements " << e.Dump();
  EXPECT_EQ(a.Dump(), R"([1,[2,3],{"x":4}])");
  EXPECT_EQ(r.find("s").Dump(), R"("a\"b")");
  EXPECT_EQ(Value().Dump(), "null");
}

TEST(JsonReader, DumpWritesNumbersAsNlohmannDoes) {
  for (const char* t : {"[0.1,2.5,-0.0,1e+30,1e-05,1234567.0,100.0,3,-4,18446744073709551615]",
                        "[1e15,1e16,123456789012345.0,0.001,0.0001,1.5e-7,-2.25e+300,5e-324,"
                        "1.7976931348623157e308,0.30000000000000004,1e21,4.35,0.5e1]",
                        R"({"a":"\n\u0001\t","b":[true,false,null]})"}) {
    Document doc;
    ASSERT_TRUE(doc.Parse(t));
    EXPECT_EQ(doc.root().Dump(), nlohmann::json::parse(t).dump()) << t;
  }
}

TEST(JsonReader, AFailedParseLeavesAnEmptyDocumentAndAReasonWithoutContent) {
  Document doc;
  ASSERT_TRUE(doc.Parse(R"({"a":1})"));
  std::string error;
  EXPECT_FALSE(doc.Parse(R"({"secret":"SECRET-VALUE)", &error));
  EXPECT_FALSE(doc.root().valid());
  EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(engine::json::ParseShared("[", &error), nullptr);
  auto shared = engine::json::ParseShared("[7]", &error);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->root()[0].as_int64(), 7);
}

}  // namespace
