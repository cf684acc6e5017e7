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

}  // namespace engine::json
