#pragma once
// The one JSON reader of the engine and the kit: strict RFC 8259 text into a
// read-only tree.
//
//   engine::json::Document doc;
//   if (!doc.Parse(text, &error)) ...;
//   for (engine::json::Member m : doc.root().members()) ...
//
// Strict: the text is one value with nothing but white space around it;
// strings are well-formed UTF-8 with control characters escaped and
// surrogate escapes paired; numbers follow the JSON grammar; nesting stops at
// `kMaxDepth`; a leading byte-order mark is skipped. Integers are kept exactly
// (int64, or uint64 above int64's range) and one beyond uint64 is refused;
// a number with a fraction or an exponent is a double.
// A key given twice in one object: `find` gives the last, iteration gives both
// in document order.
//
// Values are small handles into their Document and live as long as it does.
// Parsing never throws; errors name the fault, never the content.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

enum class Type : std::uint8_t { Null, Bool, Int, Uint, Double, String, Array, Object };

inline constexpr int kMaxDepth = 512;

namespace detail {
struct Node {
  Type type = Type::Null;
  bool boolean = false;
  std::uint32_t span = 1;   // nodes in this subtree, itself included
  std::uint32_t count = 0;  // elements or members; string length
  std::uint32_t key_len = 0;
  const char* key = nullptr;  // the member name when in an object
  union {
    std::int64_t i;
    std::uint64_t u;
    double d;
    const char* s;
  };
  Node() : i(0) {}
};
}  // namespace detail

class Member;
class Elements;
class Members;

// A value of a parsed document (or an absent one: `!valid()`).
class Value {
 public:
  Value() = default;
  explicit Value(const detail::Node* n) : n_(n) {}

  bool valid() const { return n_ != nullptr; }
  explicit operator bool() const { return valid(); }
  Type type() const { return n_ ? n_->type : Type::Null; }

  bool is_null() const { return n_ && n_->type == Type::Null; }
  bool is_bool() const { return type() == Type::Bool && n_; }
  bool is_number() const {
    return n_ && (n_->type == Type::Int || n_->type == Type::Uint || n_->type == Type::Double);
  }
  bool is_integer() const { return n_ && (n_->type == Type::Int || n_->type == Type::Uint); }
  bool is_double() const { return n_ && n_->type == Type::Double; }
  bool is_string() const { return n_ && n_->type == Type::String; }
  bool is_array() const { return n_ && n_->type == Type::Array; }
  bool is_object() const { return n_ && n_->type == Type::Object; }

  // The payload; each is meant for its own type (a wrong type gives 0/false/"").
  bool as_bool() const { return is_bool() && n_->boolean; }
  std::int64_t as_int64() const;    // Int; Uint and Double converted (saturating)
  std::uint64_t as_uint64() const;  // Uint or non-negative Int
  double as_double() const;         // any number
  float as_float() const { return static_cast<float>(as_double()); }
  std::string_view as_string() const {
    return is_string() ? std::string_view(n_->s, n_->count) : std::string_view();
  }

  // Elements of an array or members of an object; 0 otherwise.
  std::size_t size() const {
    return n_ && (n_->type == Type::Array || n_->type == Type::Object) ? n_->count : 0;
  }
  bool empty() const { return size() == 0; }
  // The i-th element or member value (walks from the first: iterate for many).
  Value operator[](std::size_t i) const;
  // The member called `key` (the last one when given twice), or an absent value.
  Value find(std::string_view key) const;
  // This value's member name when it sits in an object.
  std::string_view key() const { return n_ ? std::string_view(n_->key, n_->key_len) : ""; }

  Elements elements() const;
  Members members() const;

  // Compact JSON text of this value (an absent value gives "null").
  std::string Dump() const;

  const detail::Node* node() const { return n_; }
  friend bool operator==(const Value& a, const Value& b) { return a.n_ == b.n_; }

 private:
  const detail::Node* n_ = nullptr;
};

// Forward iteration over the children of one node.
class ChildIterator {
 public:
  explicit ChildIterator(const detail::Node* n) : n_(n) {}
  Value operator*() const { return Value(n_); }
  ChildIterator& operator++() {
    n_ += n_->span;
    return *this;
  }
  bool operator!=(const ChildIterator& o) const { return n_ != o.n_; }
  bool operator==(const ChildIterator& o) const { return n_ == o.n_; }

 private:
  const detail::Node* n_;
};

class Elements {
 public:
  explicit Elements(const detail::Node* n) : n_(n) {}
  ChildIterator begin() const { return ChildIterator(n_ ? n_ + 1 : nullptr); }
  ChildIterator end() const { return ChildIterator(n_ ? n_ + n_->span : nullptr); }

 private:
  const detail::Node* n_;
};

class Member {
 public:
  explicit Member(Value v) : v_(v) {}
  std::string_view key() const { return v_.key(); }
  Value value() const { return v_; }

 private:
  Value v_;
};

class MemberIterator {
 public:
  explicit MemberIterator(const detail::Node* n) : it_(n) {}
  Member operator*() const { return Member(*it_); }
  MemberIterator& operator++() {
    ++it_;
    return *this;
  }
  bool operator!=(const MemberIterator& o) const { return it_ != o.it_; }

 private:
  ChildIterator it_;
};

class Members {
 public:
  explicit Members(const detail::Node* n) : n_(n) {}
  MemberIterator begin() const { return MemberIterator(n_ ? n_ + 1 : nullptr); }
  MemberIterator end() const { return MemberIterator(n_ ? n_ + n_->span : nullptr); }

 private:
  const detail::Node* n_;
};

inline Elements Value::elements() const {
  return Elements(is_array() ? n_ : nullptr);
}
inline Members Value::members() const {
  return Members(is_object() ? n_ : nullptr);
}

// A parsed text: the tree and the strings it points into.
class Document {
 public:
  Document() = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  Document(Document&&) noexcept = default;
  Document& operator=(Document&&) noexcept = default;

  // Replaces the content with `text`'s. False on any fault, with the reason
  // in `error` when given (and an empty document).
  bool Parse(std::string_view text, std::string* error = nullptr);

  // The root value; absent before a successful Parse.
  Value root() const { return nodes_.empty() ? Value() : Value(nodes_.data()); }

 private:
  friend class Builder;
  std::vector<detail::Node> nodes_;
  std::unique_ptr<char[]> strings_;
};

// Parses `text` into a shared document; null on a fault.
std::shared_ptr<const Document> ParseShared(std::string_view text, std::string* error = nullptr);

// The values of a text in document order, for readers that build their own
// records without a tree. Each call returns false to stop the read. The
// string views stay valid until ReadEvents returns.
class EventHandler {
 public:
  virtual ~EventHandler() = default;
  virtual bool Null() = 0;
  virtual bool Bool(bool v) = 0;
  virtual bool Int(std::int64_t v) = 0;
  virtual bool Uint(std::uint64_t v) = 0;
  virtual bool Double(double v) = 0;
  virtual bool String(std::string_view v) = 0;
  virtual bool StartObject() = 0;
  virtual bool Key(std::string_view key) = 0;  // then the member's value
  virtual bool EndObject() = 0;
  virtual bool StartArray(std::size_t size) = 0;  // size: its number of elements
  virtual bool EndArray() = 0;
};

enum class ReadResult { Ok, NotJson, Stopped };

// Checks the whole text first (no event is sent for text that is not JSON,
// with the reason in `error`), then sends its values to `handler`.
ReadResult ReadEvents(std::string_view text, EventHandler& handler, std::string* error = nullptr);

// Appends the escape of a byte that cannot stand as it is inside a JSON
// string: a quote, a backslash or a control character (below 0x20).
void AppendEscapedByte(std::string& out, unsigned char c);

// Reading text straight into plain structs, as tables describe them, with
// no tree and no event per value in between.
//
// A `RecordMap` lists a struct's fields: the member name (kept as a view:
// it outlives the map), the field's offset and what the value is read into. A member that is missing or null keeps
// the field's value; a null list element is a default element; members the
// map does not list are skipped, with everything inside them. A value of the
// wrong type, or a number that does not fit its field, stops the read
// (`Stopped`) with a reason that names where it is:
// "settings.ab_tests.tests[2].percentage: expected a number, got string".
// Integers come from integral numbers in range, or from any number whose
// value toward zero is in range; floats from numbers within float's range.

enum class Into : std::uint8_t { Bool, Int, Float, Double, String, Record, List };

class RecordMap;
struct ListMap;

// What one value is read into: a bool, int, float, double, std::string, a
// record or a list.
struct ValueMap {
  Into into = Into::Bool;
  const RecordMap* record = nullptr;  // Into::Record
  const ListMap* list = nullptr;      // Into::List
};

struct FieldMap {
  std::string_view name;
  std::size_t offset = 0;
  ValueMap value;
};

struct ListMap {
  ValueMap element;
  // Empties the list, with room for `size` elements.
  void (*reset)(void* list, std::size_t size) = nullptr;
  // Adds a default element at the end and returns it.
  void* (*append)(void* list) = nullptr;
};

class RecordMap {
 public:
  explicit RecordMap(std::vector<FieldMap> fields);

  // The field called `name`, or null. `cursor` (0 before the first member of
  // an object) makes the usual orders cheap: the document's members in the
  // order of the fields, or sorted by name.
  const FieldMap* Find(std::string_view name, std::size_t cursor[2]) const {
    const std::size_t n = fields_.size();
    if (cursor[0] < n && SameName(fields_[cursor[0]].name, name)) return Found(cursor[0], cursor);
    if (cursor[1] < n && SameName(fields_[by_name_[cursor[1]]].name, name))
      return Found(by_name_[cursor[1]], cursor);
    return Search(name, cursor);
  }
  const std::vector<FieldMap>& fields() const { return fields_; }

 private:
  // Short names, compared in place by words (the last one overlapping)
  // rather than by a library call.
  static bool SameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8) {
      for (std::size_t i = 0; i + 8 < n; i += 8)
        if (Word<std::uint64_t>(p + i) != Word<std::uint64_t>(q + i)) return false;
      return Word<std::uint64_t>(p + n - 8) == Word<std::uint64_t>(q + n - 8);
    }
    if (n >= 4)
      return ((Word<std::uint32_t>(p) ^ Word<std::uint32_t>(q)) |
              (Word<std::uint32_t>(p + n - 4) ^ Word<std::uint32_t>(q + n - 4))) == 0;
    for (std::size_t i = 0; i < n; ++i)
      if (p[i] != q[i]) return false;
    return true;
  }
  template <typename W>
  static W Word(const char* p) {
    W w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  const FieldMap* Found(std::size_t i, std::size_t cursor[2]) const {
    cursor[0] = i + 1;
    cursor[1] = rank_[i] + 1;
    return &fields_[i];
  }
  const FieldMap* Search(std::string_view name, std::size_t cursor[2]) const;

  std::vector<FieldMap> fields_;
  std::vector<std::uint32_t> by_name_;  // field positions sorted by name
  std::vector<std::uint32_t> rank_;     // each field's place in by_name_
};

// Checks the whole text first (`NotJson`, with the reason in `error`, and
// `out` untouched), then reads it into `out` as `map` describes.
ReadResult ReadRecord(std::string_view text, const ValueMap& map, void* out,
                      std::string* error = nullptr);

}  // namespace engine::json
