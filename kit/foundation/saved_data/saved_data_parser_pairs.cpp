#include "kit/foundation/saved_data/saved_data_parser_pairs.h"

#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json_reader.h"

namespace WimoWORKS {

namespace {

// Streams the record straight into pairs and skips every other member. Its
// messages name the fault, never the content.
class RecordReader : public engine::json::EventHandler {
 public:
  explicit RecordReader(SavedDataParserPairs& out) : out_(out) {}

  std::string error;

  bool Null() override { return Scalar(true, {}); }
  bool Bool(bool) override { return Scalar(false, {}); }
  bool Int(std::int64_t) override { return Scalar(false, {}); }
  bool Uint(std::uint64_t) override { return Scalar(false, {}); }
  bool Double(double) override { return Scalar(false, {}); }
  bool String(std::string_view v) override { return Scalar(false, v, true); }

  bool StartObject() override {
    switch (Begin()) {
      case Where::Root:
        state_ = State::InRoot;
        return true;
      case Where::Pairs:
        return Shape("\"pairs\" is not a list");
      case Where::PairElement:
        state_ = State::InPair;
        out_.pairs.emplace_back();  // filled in place; a failed read drops the record
        has_k_ = has_v_ = false;
        return true;
      case Where::PairField:
        return Shape(PairWhere() + " has a field that is not text");
      case Where::Skipped:
        ++skip_depth_;
        return true;
    }
    return false;
  }
  bool StartArray(std::size_t size) override {
    switch (Begin()) {
      case Where::Root:
        return Shape("the file is not an object");
      case Where::Pairs:
        state_ = State::InPairs;
        out_.pairs.reserve(out_.pairs.size() + size);
        return true;
      case Where::PairElement:
        return Shape(PairWhere() + " is not an object");
      case Where::PairField:
        return Shape(PairWhere() + " has a field that is not text");
      case Where::Skipped:
        ++skip_depth_;
        return true;
    }
    return false;
  }
  bool Key(std::string_view key) override {
    if (skip_depth_ > 0) return true;
    if (state_ == State::InRoot)
      member_ = key == "pairs" ? Member::Pairs : Member::Other;
    else if (state_ == State::InPair)
      member_ = key == "k" ? Member::K : key == "v" ? Member::V : Member::Other;
    return true;
  }
  bool EndObject() override {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return true;
    }
    if (state_ == State::InPair) {
      if (!has_k_) return Shape(PairWhere() + " has no key");
      if (!has_v_) return Shape(PairWhere() + " has no value");
      state_ = State::InPairs;
    } else {
      state_ = State::Done;
    }
    return true;
  }
  bool EndArray() override {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return true;
    }
    state_ = State::InRoot;  // the end of "pairs"
    member_ = Member::Other;
    return true;
  }

 private:
  enum class State { Start, InRoot, InPairs, InPair, Done };
  enum class Member { Other, Pairs, K, V };
  enum class Where { Root, Pairs, PairElement, PairField, Skipped };

  // What the value that starts now is.
  Where Begin() const {
    if (skip_depth_ > 0) return Where::Skipped;
    switch (state_) {
      case State::Start:
        return Where::Root;
      case State::InRoot:
        return member_ == Member::Pairs ? Where::Pairs : Where::Skipped;
      case State::InPairs:
        return Where::PairElement;
      case State::InPair:
        return member_ == Member::K || member_ == Member::V ? Where::PairField : Where::Skipped;
      case State::Done:
        break;
    }
    return Where::Skipped;
  }
  bool Scalar(bool is_null, std::string_view text, bool is_string = false) {
    switch (Begin()) {
      case Where::Root:
        return Shape("the file is not an object");
      case Where::Pairs:
        return is_null || Shape("\"pairs\" is not a list");
      case Where::PairElement:
        return Shape(PairWhere() + " is not an object");
      case Where::PairField:
        if (!is_string) return Shape(PairWhere() + " has a field that is not text");
        if (member_ == Member::K) {
          out_.pairs.back().k.assign(text.data(), text.size());
          has_k_ = true;
        } else {
          out_.pairs.back().v.assign(text.data(), text.size());
          has_v_ = true;
        }
        return true;
      case Where::Skipped:
        return true;
    }
    return false;
  }
  // The pair being read, or the next one.
  std::string PairWhere() const {
    size_t n = out_.pairs.size();
    if (state_ == State::InPair && n > 0) --n;
    return "pair " + std::to_string(n);
  }
  bool Shape(const std::string& what) {
    error = "invalid saved-data record: ";
    error += what;
    return false;
  }

  SavedDataParserPairs& out_;
  State state_ = State::Start;
  Member member_ = Member::Other;
  int skip_depth_ = 0;
  bool has_k_ = false, has_v_ = false;
};


// ---- one pass -------------------------------------------------------------------
//
// The common case, a well-formed record, read in one pass over the text with
// no tree built. Whenever it is not sure the checked read below would give
// the same pairs (any fault, any doubt) it gives up and that read decides,
// with its own result and messages.

namespace od = simdjson::ondemand;

// Deeper values are left to the checked read, which applies its own limit.
constexpr int kOnePassDepth = 64;

struct OnePass {
  od::parser parser{size_t{1} << 30};
  std::vector<char> buffer;

  // `text` with the zeroed padding the parser reads past the end.
  simdjson::padded_string_view Padded(std::string_view text) {
    size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (buffer.size() < need) buffer.resize(need);
    if (!text.empty()) std::memcpy(buffer.data(), text.data(), text.size());
    std::memset(buffer.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return simdjson::padded_string_view(buffer.data(), text.size(), buffer.size());
  }
  // A thread keeps the room of ordinary files, not of one huge one.
  void Trim() {
    constexpr size_t kKeep = size_t{4} << 20;
    if (buffer.size() > kKeep) std::vector<char>().swap(buffer);
    if (parser.capacity() > kKeep) parser = od::parser{size_t{1} << 30};
  }
};

// Checks a skipped value whole, as the checked read would.
bool Skip(od::value v, int depth) {
  if (depth > kOnePassDepth) return false;
  od::json_type type;
  if (v.type().get(type)) return false;
  switch (type) {
    case od::json_type::object: {
      od::object o;
      if (v.get_object().get(o)) return false;
      for (auto member : o) {
        od::field f;
        std::string_view key;
        if (std::move(member).get(f) || f.unescaped_key().get(key) || !Skip(f.value(), depth + 1))
          return false;
      }
      return true;
    }
    case od::json_type::array: {
      od::array a;
      if (v.get_array().get(a)) return false;
      for (auto element : a) {
        od::value e;
        if (std::move(element).get(e) || !Skip(e, depth + 1)) return false;
      }
      return true;
    }
    case od::json_type::string: {
      std::string_view s;
      return !v.get_string().get(s);
    }
    case od::json_type::number: {
      od::number n;
      return !v.get_number().get(n);
    }
    case od::json_type::boolean: {
      bool b;
      return !v.get_bool().get(b);
    }
    case od::json_type::null: {
      bool is_null = false;
      return !v.is_null().get(is_null) && is_null;
    }
  }
  return false;
}

// One element of "pairs", appended when it is a whole pair.
bool ReadPair(od::value element, std::vector<SavedDataParserPair>& pairs) {
  od::object o;
  if (element.get_object().get(o)) return false;
  SavedDataParserPair& pair = pairs.emplace_back();
  bool has_k = false, has_v = false;
  for (auto member : o) {
    od::field f;
    std::string_view key;
    if (std::move(member).get(f) || f.unescaped_key().get(key)) return false;
    const bool is_k = key == "k";
    if (!is_k && key != "v") {
      if (!Skip(f.value(), 3)) return false;
      continue;
    }
    std::string_view text;
    if (f.value().get_string().get(text)) return false;
    (is_k ? pair.k : pair.v).assign(text.data(), text.size());
    (is_k ? has_k : has_v) = true;
  }
  return has_k && has_v;
}

// The file's own layout of a pair with a short key and value.
constexpr std::size_t kTypicalPairBytes = 48;

bool ReadPairs(od::value v, std::size_t size_hint, std::vector<SavedDataParserPair>& pairs) {
  od::json_type type;
  if (v.type().get(type)) return false;
  if (type == od::json_type::null) {
    bool is_null = false;
    return !v.is_null().get(is_null) && is_null;
  }
  od::array a;
  if (v.get_array().get(a)) return false;
  // Room for as many pairs as the text holds at a typical size (a count would
  // walk the list twice); a later list of the same name grows as it goes.
  if (pairs.empty()) pairs.reserve(size_hint / kTypicalPairBytes + 1);
  for (auto element : a) {
    od::value e;
    if (std::move(element).get(e) || !ReadPair(e, pairs)) return false;
  }
  return true;
}

// `text` without the white space at its end (the padding of written files),
// which is neither copied nor indexed then.
std::string_view WithoutTrailingSpace(std::string_view text) {
  const char* p = text.data();
  std::size_t n = text.size();
  for (std::uint64_t word; n >= 8; n -= 8) {
    std::memcpy(&word, p + n - 8, 8);
    if (word != 0x2020202020202020ull) break;
  }
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\n' || p[n - 1] == '\t' || p[n - 1] == '\r')) --n;
  return text.substr(0, n);
}

// The record of a well-formed file, or nothing when the checked read must decide.
bool ReadOnePass(std::string_view text, SavedDataParserPairs& out) {
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
  if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
  text = WithoutTrailingSpace(text);
  thread_local OnePass one_pass;
  struct TrimAtEnd {
    ~TrimAtEnd() { one_pass.Trim(); }
  } trim;
  od::document doc;
  if (one_pass.parser.iterate(one_pass.Padded(text)).get(doc)) return false;
  od::object root;
  if (doc.get_object().get(root)) return false;
  for (auto member : root) {
    od::field f;
    std::string_view key;
    if (std::move(member).get(f) || f.unescaped_key().get(key)) return false;
    if (key == "pairs") {
      if (!ReadPairs(f.value(), text.size(), out.pairs)) return false;
    } else if (!Skip(f.value(), 2)) {
      return false;
    }
  }
  // Nothing may follow the record.
  const char* rest = nullptr;
  return doc.current_location().get(rest) == simdjson::OUT_OF_BOUNDS;
}

}  // namespace

std::optional<SavedDataParserPairs> SavedDataParserPairs::Parse(const std::string& text,
                                                                std::string* error) {
  {
    SavedDataParserPairs record;
    if (ReadOnePass(text, record)) return record;
  }
  SavedDataParserPairs record;
  RecordReader reader(record);
  std::string why;
  switch (engine::json::ReadEvents(text, reader, &why)) {
    case engine::json::ReadResult::Ok:
      return record;
    case engine::json::ReadResult::NotJson:
      if (error) {
        *error = "parse error: syntax error - ";
        *error += why;
      }
      return std::nullopt;
    case engine::json::ReadResult::Stopped:
      break;
  }
  if (error) *error = reader.error;
  return std::nullopt;
}

OrderedStringMap SavedDataParserPairs::ToDictionary() const {
  OrderedStringMap map;
  for (const auto& p : pairs) map.Set(p.k, p.v);
  return map;
}

}  // namespace WimoWORKS
