/*
 * Checks the JSON reader along two paths: parsing into a Document whose Values are then queried,
 * and reading text straight into C++ records through tables of field offsets. Acceptance, values
 * and dumped text are compared with nlohmann's parser, on fixed texts and on randomly damaged
 * ones, and the intended differences are pinned separately. The record tests build their tables by
 * hand in ShapeMap, fill a Shape through ReadRecord and compare it as one line of text from
 * Describe. The last test looks up field names in a RecordMap directly.
 */
#include "engine/core/json_reader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "json_as_nlohmann.h"

namespace {

using engine::json::Document;
using engine::json::Type;
using engine::json::Value;

using engine::json::testing::ToNlohmann;

// Both readers accept the same texts and read the same values from them.
void ExpectSameAsNlohmann(const std::string& text) {
  // With exceptions turned off, nlohmann reports a syntax error by returning a discarded value.
  nlohmann::json theirs = nlohmann::json::parse(text, nullptr, false);
  Document doc;
  std::string error;
  bool ours = doc.Parse(text, &error);
  // This stops the helper but not its caller, so a loop over many texts has to ask for fatal
  // failures itself.
  ASSERT_EQ(ours, !theirs.is_discarded()) << "text: " << text << "\nerror: " << error;
  if (ours) {
    EXPECT_EQ(ToNlohmann(doc.root()), theirs) << text;
    EXPECT_TRUE(error.empty());
  } else {
    EXPECT_FALSE(error.empty()) << text;
    // A refused text must leave no partial tree behind, as well as give a reason.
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
  // The text is added to the trace so that a failure in the shared helper can be tied to its
  // input.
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
  // The same magnitude is fine once it is written with a fraction and an exponent, because it is
  // then read as a double.
  ASSERT_TRUE(doc.Parse("[1.23456789012345678901234567890e29]", &error)) << error;
  EXPECT_DOUBLE_EQ(doc.root()[0].as_double(), 1.2345678901234568e29);

  // nlohmann ends the text at a NUL byte; here what follows it is refused.
  const std::string after_nul("[9]\0junk", 8);
  EXPECT_TRUE(nlohmann::json::accept(after_nul));
  EXPECT_FALSE(doc.Parse(after_nul, &error));

  // Nesting stops at the limit.
  std::string deep = std::string(engine::json::kMaxDepth, '[') + std::string(engine::json::kMaxDepth, ']');
  // Exactly kMaxDepth open brackets pass; the pair added below is the first level too many.
  EXPECT_TRUE(doc.Parse(deep, &error)) << error;
  std::string deeper = "[" + deep + "]";
  EXPECT_FALSE(doc.Parse(deeper, &error));
  EXPECT_EQ(error, "nesting too deep");
  // None of these brackets is closed. A reader that recursed without a limit could run out of
  // stack before it found that out.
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
  // The undamaged text has to agree first, or the rounds below would say little about damage.
  ExpectSameAsNlohmann(base);
  // A fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
  std::mt19937 rng(12345);
  // Mostly bytes that mean something in JSON, plus a control character, DEL, the two halves of a
  // UTF-8 character and a byte that UTF-8 never uses.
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
          // erase stops at the end of the string, so a count running past it is harmless.
          break;
        default:
          t.insert(at, 1, alphabet[rng() % alphabet.size()]);
      }
      // The next edit takes a remainder by the size, which must not be zero.
      if (t.empty()) t.assign(1, 'x');
    }
    ExpectSameAsNlohmann(t);
    // A fatal failure in the helper only left the helper; without this line the remaining rounds
    // would go on reporting.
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
  // Both "dup" members count, although find gives just the last one.
  EXPECT_EQ(r.size(), 11u);
  EXPECT_EQ(r.find("i").as_int64(), -3);
  EXPECT_TRUE(r.find("u").is_integer());
  EXPECT_EQ(r.find("u").as_uint64(), 18446744073709551615u);
  EXPECT_EQ(r.find("u").as_int64(), INT64_MAX);  // saturates
  EXPECT_EQ(r.find("d").as_float(), 2.5f);
  // The fraction is cut off, so 2.5 reads as 2.
  EXPECT_EQ(r.find("d").as_int64(), 2);
  EXPECT_EQ(r.find("s").as_string(), "a\"b");
  EXPECT_TRUE(r.find("b").as_bool());
  EXPECT_TRUE(r.find("n").is_null());
  // A missing member is an invalid value, which is distinct from a member that is present and
  // null.
  EXPECT_FALSE(r.find("missing").valid());
  EXPECT_FALSE(r.find("missing").is_null());
  EXPECT_EQ(r.find("dup").as_int64(), 2);
  EXPECT_EQ(r.find("").as_string(), "empty");
  Value a = r.find("a");
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a[1][1].as_int64(), 3);
  EXPECT_EQ(a[2].find("x").as_int64(), 4);
  // Index 3 is one past the end and gives an invalid value instead of reading outside the array.
  EXPECT_FALSE(a[3].valid());
  EXPECT_EQ(a.find("x").valid(), false);  // not an object
  std::vector<std::string> keys;
  // Iteration keeps the order of the text and shows duplicates, unlike a lookup by name.
  for (auto m : r.members()) keys.emplace_back(m.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"i", "u", "d", "s", "b", "n", "a", "o", "dup", "dup",
                                            ""}));
  int elements = 0;
  for (Value e : a.elements()) elements += e.valid();
  EXPECT_EQ(elements, 3);
  // The body must not run: a value that is no array gives an empty range.
  for (Value e : r.find("s").elements()) ADD_FAILURE() << "a string has no elements " << e.Dump();
  EXPECT_EQ(a.Dump(), R"([1,[2,3],{"x":4}])");
  EXPECT_EQ(r.find("s").Dump(), R"("a\"b")");
  // An invalid value is written as null, even though is_null is false for a missing member.
  EXPECT_EQ(Value().Dump(), "null");
}

TEST(JsonReader, DumpWritesNumbersAsNlohmannDoes) {
  for (const char* t : {"[0.1,2.5,-0.0,1e+30,1e-05,1234567.0,100.0,3,-4,18446744073709551615]",
                        "[1e15,1e16,123456789012345.0,0.001,0.0001,1.5e-7,-2.25e+300,5e-324,"
                        "1.7976931348623157e308,0.30000000000000004,1e21,4.35,0.5e1]",
                        R"({"a":"\n\u0001\t","b":[true,false,null]})"}) {
    Document doc;
    ASSERT_TRUE(doc.Parse(t));
    // The dumps are compared as text, so digits, exponent form and the ".0" of whole doubles
    // matter: 0.5e1 becomes 5.0, while the integer 3 stays 3.
    EXPECT_EQ(doc.root().Dump(), nlohmann::json::parse(t).dump()) << t;
  }
}

TEST(JsonReader, AFailedParseLeavesAnEmptyDocumentAndAReasonWithoutContent) {
  Document doc;
  // A successful parse comes first so that the failing one has an old tree to clear.
  ASSERT_TRUE(doc.Parse(R"({"a":1})"));
  std::string error;
  // The string is never closed, so the fault lies right in the content that the reason must not
  // quote.
  EXPECT_FALSE(doc.Parse(R"({"secret":"SECRET-VALUE)", &error));
  EXPECT_FALSE(doc.root().valid());
  EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(engine::json::ParseShared("[", &error), nullptr);
  auto shared = engine::json::ParseShared("[7]", &error);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->root()[0].as_int64(), 7);
}

// Plain records read straight from text, with their tables written out by hand.
struct Point {
  // A default other than zero tells a field that was left alone from one that was set to 0.
  int x = 7;
  std::string label;
};

// Has a field for each kind of target used in ShapeMap, including a nested record and lists of
// records and of integers. Members absent from the text must keep the defaults given here.
struct Shape {
  bool closed = false;
  int sides = 0;
  float scale = 1.5f;
  double weight = 0;
  std::string name = "unnamed";
  Point origin;
  std::vector<Point> points;
  std::vector<int> marks;
};

// Turns a member pointer into the byte offset that a field table stores. The offset is the
// distance between two addresses in a static probe object, so R must be default constructible. The
// standard offsetof takes a member name and could not be used with a pointer passed in.
template <typename R, typename F>
std::size_t OffsetOf(F R::*member) {
  static const R probe{};
  return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*member)) -
                                  reinterpret_cast<const char*>(&probe));
}

// Gives the reader untyped access to a std::vector<E>: one callback prepares the vector and the
// other appends an element and returns its address. The void pointer must really point to a
// std::vector<E>. The table is static for each E, so the element map of the first call is the one
// kept.
template <typename E>
const engine::json::ListMap& ListOf(engine::json::ValueMap element) {
  static const engine::json::ListMap list{
      element,
      [](void* p, std::size_t size) {
        // Clearing first makes a repeated list replace the earlier one: "marks":[9] followed by
        // "marks":[4,5] leaves 4 and 5.
        static_cast<std::vector<E>*>(p)->clear();
        static_cast<std::vector<E>*>(p)->reserve(size);
      },
      [](void* p) -> void* { return &static_cast<std::vector<E>*>(p)->emplace_back(); }};
  // An address handed out by the append callback holds until the vector next reallocates, so an
  // element has to be filled through it before then.
  return list;
}

// Builds the tables on the first call and returns a small value that points into them. They are
// static because these pointers are followed after the function has returned. The map for Point
// comes first, since both origin and points refer to it.
engine::json::ValueMap ShapeMap() {
  using engine::json::Into;
  using engine::json::RecordMap;
  using engine::json::ValueMap;
  static const RecordMap point({{"x", OffsetOf(&Point::x), {Into::Int}},
                                {"label", OffsetOf(&Point::label), {Into::String}}});
  static const ValueMap point_value{Into::Record, &point, nullptr};
  static const RecordMap shape({
      {"closed", OffsetOf(&Shape::closed), {Into::Bool}},
      {"sides", OffsetOf(&Shape::sides), {Into::Int}},
      {"scale", OffsetOf(&Shape::scale), {Into::Float}},
      {"weight", OffsetOf(&Shape::weight), {Into::Double}},
      {"name", OffsetOf(&Shape::name), {Into::String}},
      {"origin", OffsetOf(&Shape::origin), point_value},
      {"points", OffsetOf(&Shape::points), {Into::List, nullptr, &ListOf<Point>(point_value)}},
      {"marks", OffsetOf(&Shape::marks), {Into::List, nullptr, &ListOf<int>({Into::Int})}},
  });
  return {Into::Record, &shape, nullptr};
}

// Flattens a Shape so that one string comparison covers its fields. Booleans print as 0 or 1,
// floating values with six decimals, and a comma follows each mark, so marks 4 and 5 print as
// [4,5,].
std::string Describe(const Shape& s) {
  std::string out = std::to_string(s.closed) + " " + std::to_string(s.sides) + " " +
                    std::to_string(s.scale) + " " + std::to_string(s.weight) + " " + s.name +
                    " (" + std::to_string(s.origin.x) + " " + s.origin.label + ") [";
  for (const Point& p : s.points) {
    out += '(';
    out += std::to_string(p.x);
    out += ' ';
    out += p.label;
    out += ')';
  }
  out += "] [";
  for (int m : s.marks) out += std::to_string(m) + ",";
  return out + "]";
}

TEST(JsonReaderRecords, FillsFieldsWhateverTheOrderOfTheMembers) {
  // The second point prints as (7 ), its defaults, whether the text gives it as {}, as null or
  // with a null x. This string must outlive the cases, which keep pointers to its characters.
  const std::string all = "1 3 2.000000 0.500000 tri (1 o) [(2 a)(7 )] [4,5,]";
  // Besides reordered members, the rows cover unknown members, skipped with their whole content,
  // and repeated ones, where the last wins. Fractions for integers are cut towards zero, so -0.9
  // gives 0 and 3.99 gives 3. The largest 64-bit integer read into a double rounds up to 2 to the
  // power 64.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"closed":true,"sides":3,"scale":2,"weight":0.5,"name":"tri","origin":{"x":1,"label":"o"},
          "points":[{"x":2,"label":"a"},{}],"marks":[4,5]})",
       all.c_str()},
      {R"({"closed":true,"marks":[4,5],"name":"tri","origin":{"label":"o","x":1},
          "points":[{"label":"a","x":2},null],"scale":2,"sides":3,"weight":0.5})",
       all.c_str()},
      {R"({"weight":0.5,"sides":3,"points":[{"x":2,"label":"a"},{"x":null}],"origin":{"x":1,"label":"o"},
          "name":"tri","marks":[4,5],"closed":true,"scale":2.0})",
       all.c_str()},
      {R"({"unknown":{"sides":9,"deep":[[{"name":"x"}]]},"sides":3,"sides":4,"marks":[9],"marks":[4,5],
          "closed":null,"origin":{"x":1,"y":2,"label":"o"},"":"e"})",
       "0 4 1.500000 0.000000 unnamed (1 o) [] [4,5,]"},
      {"{}", "0 0 1.500000 0.000000 unnamed (7 ) [] []"},
      {"null", "0 0 1.500000 0.000000 unnamed (7 ) [] []"},
      {R"({"sides":-2147483648,"weight":18446744073709551615,"marks":[2147483647,-0.9,3.99,1e2]})",
       "0 -2147483648 1.500000 18446744073709551616.000000 unnamed (7 ) [] [2147483647,0,3,100,]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new Shape per case, so that a default seen in the result was not left by an earlier row.
    Shape shape;
    std::string error;
    ASSERT_EQ(engine::json::ReadRecord(c.text, ShapeMap(), &shape, &error),
              engine::json::ReadResult::Ok)
        << error;
    EXPECT_EQ(Describe(shape), c.expected);
  }
}

TEST(JsonReaderRecords, AFaultNamesWhereItIsAndTextThatIsNotJsonChangesNothing) {
  using engine::json::ReadResult;
  // A null error marks text that is not JSON; there any reason will do. The other rows expect the
  // exact path, such as points[2].x, where the index counts from zero.
  struct Case {
    const char* text;
    ReadResult result;
    const char* error;
  } cases[] = {
      {"[1]", ReadResult::Stopped, "expected an object, got array"},
      {"7", ReadResult::Stopped, "expected an object, got number"},
      {R"({"closed":1})", ReadResult::Stopped, "closed: expected a boolean, got number"},
      {R"({"sides":"3"})", ReadResult::Stopped, "sides: expected an integer, got string"},
      {R"({"sides":2147483648})", ReadResult::Stopped, "sides: integer out of range"},
      {R"({"sides":-2147483649})", ReadResult::Stopped, "sides: integer out of range"},
      {R"({"sides":2147483648.0})", ReadResult::Stopped, "sides: integer out of range"},
      {R"({"sides":18446744073709551615})", ReadResult::Stopped, "sides: integer out of range"},
      {R"({"scale":1e39})", ReadResult::Stopped, "scale: number out of range"},
      {R"({"weight":true})", ReadResult::Stopped, "weight: expected a number, got boolean"},
      {R"({"name":{}})", ReadResult::Stopped, "name: expected a string, got object"},
      {R"({"origin":[]})", ReadResult::Stopped, "origin: expected an object, got array"},
      {R"({"origin":{"label":5}})", ReadResult::Stopped,
       "origin.label: expected a string, got number"},
      {R"({"points":{}})", ReadResult::Stopped, "points: expected an array, got object"},
      {R"({"points":[{},{},{"x":false}]})", ReadResult::Stopped,
       "points[2].x: expected an integer, got boolean"},
      {R"({"points":[{},7]})", ReadResult::Stopped, "points[1]: expected an object, got number"},
      {R"({"marks":[1,[2]]})", ReadResult::Stopped, "marks[1]: expected an integer, got array"},
      {R"({"sides":5,"name":"kept",)", ReadResult::NotJson, nullptr},
      {R"({"sides":5,"name":"kept"} {})", ReadResult::NotJson, nullptr},
      {R"({"sides":"wrong type first","name":tru})", ReadResult::NotJson, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Shape shape;
    std::string error;
    // Broken syntax outranks a wrong type: the row with a string for sides and a later "tru" must
    // give NotJson, although the type fault comes first in the text.
    EXPECT_EQ(engine::json::ReadRecord(c.text, ShapeMap(), &shape, &error), c.result);
    if (c.error) {
      EXPECT_EQ(error, c.error);
    } else {
      EXPECT_FALSE(error.empty());
      // The members before the fault are valid, yet sides must not become 5 nor name "kept":
      // broken text leaves the record as it was.
      EXPECT_EQ(Describe(shape), Describe(Shape()));
    }
    // Without a place for the reason the outcome is the same.
    Shape again;
    EXPECT_EQ(engine::json::ReadRecord(c.text, ShapeMap(), &again), c.result);
  }
}

// Names are compared by words: every length, and a difference at every
// place, of a name that is and is not a field.
TEST(JsonReaderRecords, FindsAFieldOnlyByItsWholeName) {
  std::vector<std::string> names;
  // The name at index n has n letters, starting with the empty name, so lengths below, at and
  // above a machine word are covered.
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string name;
    // The letters depend on the length too, so neighbouring names differ from their first letter
    // on.
    for (std::size_t i = 0; i < n; ++i) name += static_cast<char>('a' + (i * 7 + n) % 26);
    names.push_back(name);
  }
  std::vector<engine::json::FieldMap> fields;
  // The offset is simply the index in the list, which lets the lookup show which field it found.
  for (std::size_t i = 0; i < names.size(); ++i) fields.push_back({names[i], i, {}});
  const engine::json::RecordMap map(fields);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The search starts at the front, at the field itself and one past the last entry; the cursor
    // may affect the work done but not the field found.
    for (std::size_t start : {std::size_t{0}, i, names.size()}) {
      std::size_t cursor[2] = {start, start};
      const engine::json::FieldMap* f = map.Find(names[i], cursor);
      ASSERT_NE(f, nullptr) << names[i];
      EXPECT_EQ(f->offset, i);
    }
    for (std::size_t at = 0; at < names[i].size(); ++at) {
      std::string near = names[i];
      // Flipping this bit turns a lowercase letter into its capital, 'a' (0x61) into 'A' (0x41).
      // The names have no capitals, so the changed name can never be another field.
      near[at] = static_cast<char>(near[at] ^ 0x20);
      std::size_t cursor[2] = {i, 0};
      EXPECT_EQ(map.Find(near, cursor), nullptr) << near;
    }
    std::string longer = names[i] + "z";
    std::size_t cursor[2] = {i, i};
    const engine::json::FieldMap* f = map.Find(longer, cursor);
    // A longer name must not match by its beginning; a hit is accepted just when the field's whole
    // name is equal.
    EXPECT_TRUE(f == nullptr || f->name == longer) << longer;
  }
}

}  // namespace
