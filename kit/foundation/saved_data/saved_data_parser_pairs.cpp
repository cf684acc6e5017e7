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
// The common case, a well-formed record, read straight from the parsed text:
// the same parse as the checked read below, without its events. Whenever the
// record is not a whole one (any fault) it gives up and that read decides,
// with its own result and messages.

namespace dom = simdjson::dom;

// Deeper texts are left to the checked read, which applies its own limit.
constexpr std::size_t kOnePassDepth = 64;

struct OnePass {
  dom::parser parser;
  std::vector<char> buffer;

  OnePass() {
    if (parser.allocate(4096, kOnePassDepth) != simdjson::SUCCESS) {
      // Out of memory: the first parse allocates again and reports it.
    }
  }
  // The start of `text` with the padding the parser reads past the end:
  // `readable` bytes from its start may be read as they are, else a copy.
  const char* Padded(std::string_view text, std::size_t readable) {
    if (readable >= text.size() + simdjson::SIMDJSON_PADDING) return text.data();
    std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (buffer.size() < need) buffer.resize(need);
    if (!text.empty()) std::memcpy(buffer.data(), text.data(), text.size());
    std::memset(buffer.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return buffer.data();
  }
  // A thread keeps the room of ordinary files, not of one huge one.
  void Trim() {
    constexpr std::size_t kKeep = std::size_t{4} << 20;
    if (buffer.size() > kKeep) std::vector<char>().swap(buffer);
    if (parser.capacity() > kKeep && parser.allocate(4096, kOnePassDepth) != simdjson::SUCCESS) {
      // Out of memory: the next parse allocates again and reports it.
    }
  }
};

// One element of "pairs", given to `sink` when it is a whole pair. The views
// stay valid until the parser reads another text.
template <typename Sink>
bool ReadPair(dom::element element, Sink& sink) {
  dom::object o;
  if (element.get_object().get(o)) return false;
  std::string_view k, v;
  bool has_k = false, has_v = false;
  for (dom::key_value_pair field : o) {
    // One-letter names, compared without a library call.
    if (field.key.size() != 1 || (field.key[0] != 'k' && field.key[0] != 'v')) continue;
    const bool is_k = field.key[0] == 'k';
    if (field.value.get_string().get(is_k ? k : v)) return false;
    (is_k ? has_k : has_v) = true;
  }
  if (!has_k || !has_v) return false;
  sink.Add(k, v);
  return true;
}

template <typename Sink>
bool ReadPairs(dom::element value, Sink& sink) {
  if (value.is_null()) return true;
  dom::array a;
  if (value.get_array().get(a)) return false;
  sink.Reserve(a.size());
  for (dom::element e : a)
    if (!ReadPair(e, sink)) return false;
  return true;
}

// Pairs into the record's list.
struct ListSink {
  std::vector<SavedDataParserPair>& pairs;
  void TextSize(std::size_t) {}
  void Reserve(std::size_t n) { pairs.reserve(pairs.size() + n); }
  void Add(std::string_view k, std::string_view v) {
    SavedDataParserPair& pair = pairs.emplace_back();
    pair.k.assign(k.data(), k.size());
    pair.v.assign(v.data(), v.size());
  }
};

// Pairs straight into a store, their text in its blocks.
struct StoreSink {
  OrderedStringMap& store;
  std::size_t text_size = 0;
  std::size_t count = 0;
  // The length of the text read, without its padding.
  void TextSize(std::size_t n) { text_size = n; }
  void Reserve(std::size_t n) {
    store.Reserve(store.size() + n);
    // Unescaped strings are never longer than the text that holds them.
    if (count == 0) store.ReserveText(text_size);
  }
  void Add(std::string_view k, std::string_view v) {
    store.Load(k, v);
    ++count;
  }
};

// `text` without the white space at its end (the padding of written files),
// which is neither copied nor indexed then.
std::string_view WithoutTrailingSpace(std::string_view text) {
  constexpr std::uint64_t kSpaces = 0x2020202020202020ull;
  const char* p = text.data();
  std::size_t n = text.size();
  // Whole runs of 32 spaces first, then words.
  for (std::uint64_t w[4]; n >= 32; n -= 32) {
    std::memcpy(w, p + n - 32, 32);
    if (((w[0] ^ kSpaces) | (w[1] ^ kSpaces) | (w[2] ^ kSpaces) | (w[3] ^ kSpaces)) != 0) break;
  }
  for (std::uint64_t word; n >= 8; n -= 8) {
    std::memcpy(&word, p + n - 8, 8);
    if (word != kSpaces) break;
  }
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\n' || p[n - 1] == '\t' || p[n - 1] == '\r')) --n;
  return text.substr(0, n);
}

// The pairs of a well-formed record given to `sink`, or false when the checked
// read must decide (the sink may then hold some of them). `padding` bytes past
// the end of `text` may be read.
template <typename Sink>
bool ReadOnePass(std::string_view text, std::size_t padding, Sink& sink) {
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
  if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
  const std::size_t readable = text.size() + padding;
  text = WithoutTrailingSpace(text);
  sink.TextSize(text.size());
  thread_local OnePass one_pass;
  struct TrimAtEnd {
    ~TrimAtEnd() { one_pass.Trim(); }
  } trim;
  dom::element root;
  if (one_pass.parser.parse(one_pass.Padded(text, readable), text.size(), false).get(root))
    return false;
  dom::object members;
  if (root.get_object().get(members)) return false;
  for (dom::key_value_pair member : members)
    if (member.key == "pairs" && !ReadPairs(member.value, sink)) return false;
  return true;
}

// The checked read: the record, or nothing with the reader's message.
std::optional<SavedDataParserPairs> ReadChecked(std::string_view text, std::string* error) {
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

}  // namespace

std::optional<SavedDataParserPairs> SavedDataParserPairs::Parse(std::string_view text,
                                                                std::string* error) {
  {
    SavedDataParserPairs record;
    ListSink sink{record.pairs};
    if (ReadOnePass(text, 0, sink)) return record;
  }
  return ReadChecked(text, error);
}

static_assert(SavedDataParserPairs::kReadPadding >= simdjson::SIMDJSON_PADDING);

std::optional<OrderedStringMap> SavedDataParserPairs::ParseStore(std::string_view text,
                                                                 std::string* error,
                                                                 std::size_t* pair_count,
                                                                 bool padded) {
  {
    OrderedStringMap store;
    StoreSink sink{store};
    if (ReadOnePass(text, padded ? kReadPadding : 0, sink)) {
      if (pair_count) *pair_count = sink.count;
      return store;
    }
  }
  std::optional<SavedDataParserPairs> record = ReadChecked(text, error);
  if (!record) return std::nullopt;
  if (pair_count) *pair_count = record->pairs.size();
  return record->ToDictionary();
}

OrderedStringMap SavedDataParserPairs::ToDictionary() const {
  OrderedStringMap map;
  for (const auto& p : pairs) map.Set(p.k, p.v);
  return map;
}

}  // namespace WimoWORKS
