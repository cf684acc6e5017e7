#pragma once
// Field-by-name JSON mapping for plain records.
//
// A record opts in with `static constexpr bool kJsonRecord = true;` and lists
// its members once:
//
//   template <typename Self, typename V>
//   static void Fields(Self& self, V&& v) {
//     v("campaign_id", self.campaign_id);
//     ...
//   }
//
// Field types: bool, int, float, double, std::string, records, and
// std::vector of any of them.
//
// Reading: the value must be a JSON object; a member that is missing or null
// keeps the field's current value (the default set by the record's
// initialisers); a null list element is a default element; members no record
// declares are skipped. A member of the wrong type, or a number that does not
// fit its field, fails the read with a text that names the member's path
// ("settings.ab_tests.tests[2].percentage: expected a number, got string").
// `ReadJsonRecord` reads straight from text (no JSON tree is built) and never
// throws; `from_json` reads a tree and throws `JsonFieldError`.
//
// Writing (`to_json`): every field by name, nested records as objects.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace WimoWORKS {

template <typename T>
concept JsonRecord = requires {
  requires T::kJsonRecord;
};

class JsonFieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json_fields {

enum class Status { Ok, WrongType, OutOfRange };

class Frame;

// What one JSON value is read into.
struct Ops {
  const char* expected;  // "an integer", ...
  Status (*boolean)(void*, bool);
  Status (*integer)(void*, std::int64_t);
  Status (*unsigned_integer)(void*, std::uint64_t);
  Status (*floating)(void*, double);
  Status (*string)(void*, std::string&);
  std::unique_ptr<Frame> (*start_object)(void*);  // null: wrong type
  std::unique_ptr<Frame> (*start_array)(void*);
};

struct Target {
  void* ptr = nullptr;
  const Ops* ops = nullptr;  // null: skip the value
};

// An object or array being read.
class Frame {
 public:
  virtual ~Frame() = default;
  virtual bool IsArray() const { return false; }
  // Object: the target of a member (skip when unknown).
  virtual Target Member(const std::string&) { return {}; }
  // Array: the target of the next element.
  virtual Target Element() { return {}; }
  // Where this value sits in its parent: a member key, or an index (>= 0).
  std::string key;
  long index = -1;
  size_t count = 0;  // array: elements seen so far
};

inline Status NotThis(void*, bool) {
  return Status::WrongType;
}
inline Status NotThis(void*, std::int64_t) {
  return Status::WrongType;
}
inline Status NotThis(void*, std::uint64_t) {
  return Status::WrongType;
}
inline Status NotThis(void*, double) {
  return Status::WrongType;
}
inline Status NotThis(void*, std::string&) {
  return Status::WrongType;
}
inline std::unique_ptr<Frame> NoFrame(void*) {
  return nullptr;
}

template <typename X>
struct OpsFor;

template <typename X>
Target MakeTarget(X& x) {
  return Target{&x, &OpsFor<X>::kOps};
}

template <>
struct OpsFor<bool> {
  static Status Set(void* p, bool v) {
    *static_cast<bool*>(p) = v;
    return Status::Ok;
  }
  static constexpr Ops kOps{"a boolean", Set, NotThis, NotThis, NotThis, NotThis, NoFrame, NoFrame};
};

template <>
struct OpsFor<int> {
  static Status Signed(void* p, std::int64_t v) {
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return Status::OutOfRange;
    *static_cast<int*>(p) = static_cast<int>(v);
    return Status::Ok;
  }
  static Status Unsigned(void* p, std::uint64_t v) {
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return Status::OutOfRange;
    *static_cast<int*>(p) = static_cast<int>(v);
    return Status::Ok;
  }
  static Status Float(void* p, double v) {
    if (!std::isfinite(v) || v <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0 ||
        v >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0)
      return Status::OutOfRange;
    *static_cast<int*>(p) = static_cast<int>(v);  // toward zero
    return Status::Ok;
  }
  static constexpr Ops kOps{"an integer", NotThis, Signed,  Unsigned,
                            Float,        NotThis, NoFrame, NoFrame};
};

template <>
struct OpsFor<double> {
  static Status Signed(void* p, std::int64_t v) {
    *static_cast<double*>(p) = static_cast<double>(v);
    return Status::Ok;
  }
  static Status Unsigned(void* p, std::uint64_t v) {
    *static_cast<double*>(p) = static_cast<double>(v);
    return Status::Ok;
  }
  static Status Float(void* p, double v) {
    *static_cast<double*>(p) = v;
    return Status::Ok;
  }
  static constexpr Ops kOps{"a number", NotThis, Signed,  Unsigned,
                            Float,      NotThis, NoFrame, NoFrame};
};

template <>
struct OpsFor<float> {
  static Status Float(void* p, double v) {
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
      return Status::OutOfRange;
    *static_cast<float*>(p) = static_cast<float>(v);
    return Status::Ok;
  }
  static Status Signed(void* p, std::int64_t v) { return Float(p, static_cast<double>(v)); }
  static Status Unsigned(void* p, std::uint64_t v) { return Float(p, static_cast<double>(v)); }
  static constexpr Ops kOps{"a number", NotThis, Signed,  Unsigned,
                            Float,      NotThis, NoFrame, NoFrame};
};

template <>
struct OpsFor<std::string> {
  static Status Set(void* p, std::string& v) {
    *static_cast<std::string*>(p) = std::move(v);
    return Status::Ok;
  }
  static constexpr Ops kOps{"a string", NotThis, NotThis, NotThis, NotThis, Set, NoFrame, NoFrame};
};

// The position of each member name in a record's field list.
template <JsonRecord T>
const std::unordered_map<std::string_view, int>& FieldIndex() {
  static const auto* index = [] {
    auto* m = new std::unordered_map<std::string_view, int>();
    T probe{};
    int i = 0;
    T::Fields(probe, [&](const char* name, auto&) { m->emplace(name, i++); });
    return m;
  }();
  return *index;
}

template <JsonRecord T>
class RecordFrame : public Frame {
 public:
  explicit RecordFrame(T* record) : record_(record) {}
  Target Member(const std::string& name) override {
    const auto& index = FieldIndex<T>();
    auto it = index.find(name);
    if (it == index.end()) return {};
    Target target;
    int i = 0;
    T::Fields(*record_, [&](const char*, auto& field) {
      if (i++ == it->second) target = MakeTarget(field);
    });
    return target;
  }

 private:
  T* record_;
};

template <JsonRecord T>
struct OpsFor<T> {
  static std::unique_ptr<Frame> Start(void* p) {
    return std::make_unique<RecordFrame<T>>(static_cast<T*>(p));
  }
  static constexpr Ops kOps{"an object", NotThis, NotThis, NotThis,
                            NotThis,     NotThis, Start,   NoFrame};
};

template <typename E>
class VectorFrame : public Frame {
 public:
  explicit VectorFrame(std::vector<E>* items) : items_(items) {}
  bool IsArray() const override { return true; }
  // The previous element is complete before the next one is made.
  Target Element() override { return MakeTarget(items_->emplace_back()); }

 private:
  std::vector<E>* items_;
};

template <typename E>
struct OpsFor<std::vector<E>> {
  static std::unique_ptr<Frame> Start(void* p) {
    auto* items = static_cast<std::vector<E>*>(p);
    items->clear();
    return std::make_unique<VectorFrame<E>>(items);
  }
  static constexpr Ops kOps{"an array", NotThis, NotThis, NotThis,
                            NotThis,    NotThis, NoFrame, Start};
};

// SAX handler that reads one record from a stream of JSON events.
class Reader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit Reader(Target root) : pending_(root), has_pending_(true) {}

  const std::string& error() const { return error_; }
  bool failed() const { return !error_.empty(); }

  bool null() override {
    Target t;
    Next(t);  // a null keeps the default
    return true;
  }
  bool boolean(bool v) override {
    return Scalar("boolean", [&](const Target& t) { return t.ops->boolean(t.ptr, v); });
  }
  bool number_integer(number_integer_t v) override {
    return Scalar("number", [&](const Target& t) { return t.ops->integer(t.ptr, v); });
  }
  bool number_unsigned(number_unsigned_t v) override {
    return Scalar("number", [&](const Target& t) { return t.ops->unsigned_integer(t.ptr, v); });
  }
  bool number_float(number_float_t v, const string_t&) override {
    return Scalar("number", [&](const Target& t) { return t.ops->floating(t.ptr, v); });
  }
  bool string(string_t& v) override {
    return Scalar("string", [&](const Target& t) { return t.ops->string(t.ptr, v); });
  }
  bool binary(binary_t&) override {
    return Scalar("binary", [](const Target&) { return Status::WrongType; });
  }
  bool start_object(std::size_t) override { return Start(false); }
  bool start_array(std::size_t) override { return Start(true); }
  bool end_object() override { return End(); }
  bool end_array() override { return End(); }
  bool key(string_t& k) override {
    Frame& top = *stack_.back();
    key_ = k;
    in_array_ = false;
    pending_ = top.Member(k);
    has_pending_ = true;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    if (error_.empty()) error_ = std::string("the text is not JSON: ") + e.what();
    return false;
  }

  // Fails the read with `message` at the current value.
  bool Fail(const std::string& message) {
    std::string path;
    for (const auto& f : stack_) Append(path, f->key, f->index);
    if (in_array_)
      Append(path, "", static_cast<long>(stack_.back()->count) - 1);
    else
      Append(path, key_, -1);
    error_ = path.empty() ? message : path + ": " + message;
    return false;
  }

 private:
  static void Append(std::string& path, const std::string& key, long index) {
    if (index >= 0) {
      path += '[';
      path += std::to_string(index);
      path += ']';
    } else if (!key.empty()) {
      if (!path.empty()) path += '.';
      path += key;
    }
  }
  // The target of the value that starts now; false when it is skipped.
  bool Next(Target& t) {
    if (!stack_.empty() && stack_.back()->IsArray()) {
      Frame& top = *stack_.back();
      ++top.count;
      in_array_ = true;
      t = top.Element();
    } else if (has_pending_) {
      t = pending_;
      has_pending_ = false;
    } else {
      t = {};
    }
    return t.ops != nullptr;
  }
  template <typename F>
  bool Scalar(const char* got, F&& apply) {
    Target t;
    if (!Next(t)) return true;
    Status s = apply(t);
    if (s == Status::Ok) return true;
    if (s == Status::OutOfRange)
      return Fail(t.ops == &OpsFor<int>::kOps ? "integer out of range" : "number out of range");
    return Fail(std::string("expected ") + t.ops->expected + ", got " + got);
  }
  bool Start(bool array) {
    Target t;
    bool read = Next(t);
    std::unique_ptr<Frame> frame;
    if (!read) {
      // An unknown member: everything inside is skipped.
      frame =
          array ? std::unique_ptr<Frame>(std::make_unique<SkipArray>()) : std::make_unique<Frame>();
    } else {
      frame = array ? t.ops->start_array(t.ptr) : t.ops->start_object(t.ptr);
      if (!frame)
        return Fail(std::string("expected ") + t.ops->expected + ", got " +
                    (array ? "array" : "object"));
    }
    if (in_array_)
      frame->index = static_cast<long>(stack_.back()->count) - 1;
    else
      frame->key = std::move(key_);
    key_.clear();
    in_array_ = false;
    stack_.push_back(std::move(frame));
    return true;
  }
  bool End() {
    stack_.pop_back();
    key_.clear();
    in_array_ = false;
    return true;
  }
  class SkipArray : public Frame {
   public:
    bool IsArray() const override { return true; }
  };

  std::vector<std::unique_ptr<Frame>> stack_;
  Target pending_;
  bool has_pending_ = false;
  std::string key_;        // the member now being read
  bool in_array_ = false;  // the value now being read is an element of the top array
  std::string error_;
};

// Feeds a JSON tree to a reader as events.
inline bool WalkTree(const nlohmann::json& j, Reader& r) {
  using V = nlohmann::json::value_t;
  switch (j.type()) {
    case V::null:
      return r.null();
    case V::boolean:
      return r.boolean(j.get<bool>());
    case V::number_integer:
      return r.number_integer(j.get<std::int64_t>());
    case V::number_unsigned:
      return r.number_unsigned(j.get<std::uint64_t>());
    case V::number_float:
      return r.number_float(j.get<double>(), "");
    case V::string: {
      std::string s = j.get<std::string>();
      return r.string(s);
    }
    case V::binary:
      return r.Fail("expected JSON text, got binary");
    case V::object: {
      if (!r.start_object(j.size())) return false;
      for (auto it = j.begin(); it != j.end(); ++it) {
        std::string k = it.key();
        if (!r.key(k) || !WalkTree(it.value(), r)) return false;
      }
      return r.end_object();
    }
    case V::array: {
      if (!r.start_array(j.size())) return false;
      for (const auto& e : j)
        if (!WalkTree(e, r)) return false;
      return r.end_array();
    }
    case V::discarded:
      break;
  }
  return r.Fail("not a JSON value");
}

}  // namespace json_fields

// Reads `out` from JSON text without building a tree. Never throws; on failure
// returns false with the reason in `error` (and `out` partly read).
template <JsonRecord T>
bool ReadJsonRecord(std::string_view text, T& out, std::string* error = nullptr) {
  json_fields::Reader reader(json_fields::MakeTarget(out));
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &reader) && !reader.failed();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  if (!ok && error) *error = reader.failed() ? reader.error() : "the text is not JSON";
  return ok;
}

// nlohmann-json hooks, found by argument-dependent lookup for every record.
template <JsonRecord T>
void from_json(const nlohmann::json& j, T& out) {
  json_fields::Reader reader(json_fields::MakeTarget(out));
  if (!json_fields::WalkTree(j, reader) || reader.failed())
    throw JsonFieldError(reader.failed() ? reader.error() : "unreadable JSON value");
}

template <JsonRecord T>
void to_json(nlohmann::json& j, const T& in) {
  j = nlohmann::json::object();
  T::Fields(in, [&j](const char* key, const auto& field) { j[key] = field; });
}

}  // namespace WimoWORKS
