/*
 * Reads the text of a saved-data record into a list of key and value texts in one pass, driven by
 * the JSON library's parse events. Parse hands the text to sax_parse, whose callbacks move a small
 * state machine from the outer object through the "pairs" list into each pair. A callback that
 * returns false ends the read, and the message it left in error goes to the caller. Values the
 * record does not need are passed over by counting nesting depth. ToDictionary turns the finished
 * list into an ordered map.
 */
#include "kit/foundation/saved_data_parser_pairs.h"

#include <nlohmann/json.hpp>

namespace WimoWORKS {

namespace {

// Streams the record straight into pairs without building a document.
class RecordReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit RecordReader(SavedDataParserPairs& out) : out_(out) {}

  std::string error;

  bool null() override { return Scalar(Kind::Null, nullptr); }
  bool boolean(bool) override { return Scalar(Kind::Other, nullptr); }
  bool number_integer(number_integer_t) override { return Scalar(Kind::Other, nullptr); }
  bool number_unsigned(number_unsigned_t) override { return Scalar(Kind::Other, nullptr); }
  bool number_float(number_float_t, const string_t&) override {
    return Scalar(Kind::Other, nullptr);
  }
  bool string(string_t& val) override { return Scalar(Kind::String, &val); }
  bool binary(binary_t&) override { return Scalar(Kind::Other, nullptr); }

  bool start_object(std::size_t) override {
    // Inside a skipped value only the depth matters, so a nested object raises it and leaves
    // state_ alone.
    if (skip_ > 0) return ++skip_, true;
    switch (state_) {
      case State::Start:
        state_ = State::Top;
        return true;
      case State::TopValue:
        if (in_pairs_key_) return Fail("\"pairs\" is not a list");
        return BeginSkip(State::Top);
      case State::PairsList:
        state_ = State::Pair;
        // Cleared for each pair, so a field of the previous pair cannot stand in for a missing
        // one.
        has_k_ = has_v_ = false;
        current_ = {};
        return true;
      case State::PairValue:
        if (field_ == Field::Other) return BeginSkip(State::Pair);
        return Fail(PairWhere() + " has a field that is not text");
      default:
        return Fail("unexpected object");
    }
  }
  bool end_object() override {
    if (skip_ > 0) return EndSkip();
    if (state_ == State::Top) {
      state_ = State::Done;
      return true;
    }
    if (state_ == State::Pair) {
      // The flags record presence, not content, so an empty text is accepted for either field.
      if (!has_k_) return Fail(PairWhere() + " has no key");
      if (!has_v_) return Fail(PairWhere() + " has no value");
      out_.pairs.push_back(std::move(current_));
      ++pair_index_;
      state_ = State::PairsList;
      return true;
    }
    return Fail("unexpected end of object");
  }
  bool start_array(std::size_t) override {
    if (skip_ > 0) return ++skip_, true;
    if (state_ == State::TopValue) {
      if (in_pairs_key_) {
        state_ = State::PairsList;
        return true;
      }
      return BeginSkip(State::Top);
    }
    if (state_ == State::PairValue) {
      if (field_ == Field::Other) return BeginSkip(State::Pair);
      return Fail(PairWhere() + " has a field that is not text");
    }
    if (state_ == State::Start) return Fail("the file is not an object");
    return Fail("unexpected list");
  }
  bool end_array() override {
    if (skip_ > 0) return EndSkip();
    if (state_ == State::PairsList) {
      // Back to Top and not Done, so a second "pairs" member is read too and its pairs are
      // appended.
      state_ = State::Top;
      return true;
    }
    return Fail("unexpected end of list");
  }
  bool key(string_t& val) override {
    if (skip_ > 0) return true;
    if (state_ == State::Top) {
      in_pairs_key_ = val == "pairs";
      state_ = State::TopValue;
      return true;
    }
    if (state_ == State::Pair) {
      field_ = val == "k" ? Field::K : val == "v" ? Field::V : Field::Other;
      state_ = State::PairValue;
      return true;
    }
    return Fail("unexpected key");
  }
  bool parse_error(std::size_t, const std::string& last_token,
                   const nlohmann::detail::exception& ex) override {
    // The message quotes the last token read; that may be a saved value.
    std::string msg = ex.what();
    std::string quoted = "; last read: '" + last_token + "'";
    auto at = msg.find(quoted);
    if (at != std::string::npos) msg.erase(at, quoted.size());
    error = msg;
    return false;
  }

 private:
  enum class State { Start, Top, TopValue, PairsList, Pair, PairValue, Done };
  enum class Kind { Null, String, Other };
  enum class Field { K, V, Other };

  // Takes every value that is not an object or a list. Null for "pairs" is accepted and adds
  // nothing, while null for "k" or "v" fails as not text.
  bool Scalar(Kind kind, string_t* s) {
    if (skip_ > 0) return true;
    switch (state_) {
      case State::TopValue:
        if (in_pairs_key_ && kind != Kind::Null) return Fail("\"pairs\" is not a list");
        state_ = State::Top;
        return true;
      case State::PairValue:
        if (field_ == Field::Other) {
          state_ = State::Pair;
          return true;
        }
        if (kind != Kind::String) return Fail(PairWhere() + " has a field that is not text");
        if (field_ == Field::K) {
          // The parser lets a handler move from its string, which saves a copy. A field given
          // twice in one pair keeps the later text.
          current_.k = std::move(*s);
          has_k_ = true;
        } else {
          current_.v = std::move(*s);
          has_v_ = true;
        }
        state_ = State::Pair;
        return true;
      case State::Start:
        return Fail("the file is not an object");
      // A bare value in the list ends here: in [{"k":"a","v":"b"},5] the 5 is reported as pair 1,
      // because one pair is complete by then.
      default:
        return Fail(PairWhere() + " is not an object");
    }
  }
  // Called on the opening bracket of an unwanted value. For "x":[{"a":1}] skip_ runs 1, 2, 1, 0,
  // and only at 0 does EndSkip move state_ on to after_skip_.
  bool BeginSkip(State after) {
    skip_ = 1;
    after_skip_ = after;
    return true;
  }
  bool EndSkip() {
    if (--skip_ == 0) state_ = after_skip_;
    return true;
  }
  std::string PairWhere() const { return "pair " + std::to_string(pair_index_); }
  bool Fail(const std::string& what) {
    error = "invalid saved-data record: " + what;
    return false;
  }

  SavedDataParserPairs& out_;
  State state_ = State::Start;
  State after_skip_ = State::Top;
  int skip_ = 0;
  bool in_pairs_key_ = false;
  Field field_ = Field::Other;
  SavedDataParserPair current_;
  bool has_k_ = false;
  bool has_v_ = false;
  // Counts completed pairs, which makes it the zero-based number of the pair being read.
  size_t pair_index_ = 0;
};

}  // namespace

std::optional<SavedDataParserPairs> SavedDataParserPairs::Parse(const std::string& text,
                                                                std::string* error) {
  SavedDataParserPairs record;
  RecordReader reader(record);
  bool ok = false;
  try {
    // The final true asks for strict parsing, so anything but white space after the closing brace
    // is a failure.
    ok = nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true);
  } catch (const std::exception& e) {
    reader.error = e.what();
    ok = false;
  }
  // Pairs read before the fault are dropped with record, so the caller gets a whole list or
  // nothing. error may be null.
  if (!ok) {
    if (error) *error = reader.error.empty() ? "invalid saved-data record" : reader.error;
    return std::nullopt;
  }
  return record;
}

OrderedStringMap SavedDataParserPairs::ToDictionary() const {
  OrderedStringMap map;
  for (const auto& p : pairs) map.Set(p.k, p.v);
  return map;
}

}  // namespace WimoWORKS
