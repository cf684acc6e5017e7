#include "kit/foundation/saved_data/saved_data_parser_pairs.h"

#include <cstdint>
#include <string_view>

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

}  // namespace

std::optional<SavedDataParserPairs> SavedDataParserPairs::Parse(const std::string& text,
                                                                std::string* error) {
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
