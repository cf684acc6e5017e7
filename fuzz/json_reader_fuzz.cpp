// The engine's JSON reader against nlohmann's strict parser: never laxer, the
// same texts accepted within the reader's depth and number limits, the same values,
// its compact text read back as the same tree, and its events the same as
// its tree.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../engine/tests/core/json_as_nlohmann.h"
#include "engine/core/json_reader.h"
#include "fuzz_check.h"

namespace {

using engine::json::Type;
using engine::json::Value;

using engine::json::testing::ToNlohmann;

// Depth of nesting and whether an integer literal is beyond 64 bits, as nlohmann sees them.
struct Limits : nlohmann::json_sax<nlohmann::json> {
  int depth = 0, max_depth = 0;
  bool big_integer = false;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t& s) override {
    if (s.find_first_of(".eE") == std::string::npos) big_integer = true;
    return true;
  }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_object() override { return --depth, true; }
  bool end_array() override { return --depth, true; }
  bool key(string_t&) override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
  bool Open() {
    if (++depth > max_depth) max_depth = depth;
    return true;
  }
};

// Rebuilds a tree from events.
struct TreeFromEvents : engine::json::EventHandler {
  std::vector<nlohmann::json> stack{nlohmann::json()};
  std::vector<std::string> keys;
  bool Put(nlohmann::json v) {
    nlohmann::json& top = stack.back();
    if (top.is_array())
      top.push_back(std::move(v));
    else if (top.is_object())
      top[keys.back()] = std::move(v);
    else
      top = std::move(v);
    return true;
  }
  bool Null() override { return Put(nullptr); }
  bool Bool(bool v) override { return Put(v); }
  bool Int(std::int64_t v) override { return Put(v); }
  bool Uint(std::uint64_t v) override { return Put(v); }
  bool Double(double v) override { return Put(v); }
  bool String(std::string_view v) override { return Put(std::string(v)); }
  bool StartObject() override {
    stack.push_back(nlohmann::json::object());
    keys.emplace_back();
    return true;
  }
  bool Key(std::string_view k) override {
    keys.back() = std::string(k);
    return true;
  }
  bool EndObject() override {
    nlohmann::json done = std::move(stack.back());
    stack.pop_back();
    keys.pop_back();
    return Put(std::move(done));
  }
  bool StartArray(std::size_t) override {
    stack.push_back(nlohmann::json::array());
    keys.emplace_back();
    return true;
  }
  bool EndArray() override { return EndObject(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::json::Document doc;
  std::string error;
  bool ours = doc.Parse(text, &error);
  FUZZ_CHECK(ours == error.empty());
  Limits limits;
  bool theirs = nlohmann::json::sax_parse(text, &limits);
  // Never laxer; as strict as nlohmann within the reader's limits (nlohmann
  // also ends the text at a NUL byte, and this reader refuses what follows).
  if (ours) FUZZ_CHECK(theirs);
  bool beyond_limits = limits.big_integer || limits.max_depth > engine::json::kMaxDepth ||
                       text.find('\0') != std::string::npos;
  if (!beyond_limits) FUZZ_CHECK(ours == theirs);
  if (!ours) {
    TreeFromEvents events;
    FUZZ_CHECK(engine::json::ReadEvents(text, events) == engine::json::ReadResult::NotJson);
    return 0;
  }
  FUZZ_CHECK(theirs);
  nlohmann::json tree = ToNlohmann(doc.root());
  FUZZ_CHECK(tree == nlohmann::json::parse(text));
  // The compact text reads back as the same tree.
  engine::json::Document again;
  FUZZ_CHECK(again.Parse(doc.root().Dump()));
  FUZZ_CHECK(ToNlohmann(again.root()) == tree);
  // Events give the same tree.
  TreeFromEvents events;
  FUZZ_CHECK(engine::json::ReadEvents(text, events) == engine::json::ReadResult::Ok);
  FUZZ_CHECK(events.stack.size() == 1 && events.stack[0] == tree);
  return 0;
}
