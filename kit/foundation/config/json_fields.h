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
// `ReadJsonRecord` reads text with the engine's JSON reader and never throws;
// `from_json` reads a nlohmann tree and throws `JsonFieldError`.
//
// Writing (`to_json`): every field by name, nested records as objects.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/json_reader.h"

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
  Status (*string)(void*, std::string_view);
  // Build the frame of an object or array in `storage`; null: wrong type.
  Frame* (*start_object)(void* target, void* storage);
  Frame* (*start_array)(void* target, void* storage);
};

struct Target {
  void* ptr = nullptr;
  const Ops* ops = nullptr;  // null: skip the value
};

// An object or array being read.
class Frame {
 public:
  explicit Frame(bool array = false) : is_array(array) {}
  virtual ~Frame() = default;
  bool IsArray() const { return is_array; }
  // Object: the target of a member (skip when unknown).
  virtual Target Member(std::string_view) { return {}; }
  // Array: the target of the next element.
  virtual Target Element() { return {}; }
  // Where this value sits in its parent: a member key, or an index (>= 0).
  std::string_view key;
  long index = -1;
  size_t count = 0;  // array: elements seen so far
  bool is_array;
};

// Room for one frame; frames are built in place, one slot per depth.
struct alignas(std::max_align_t) FrameSlot {
  unsigned char bytes[96];
};

template <typename F, typename... A>
Frame* BuildFrame(void* storage, A&&... args) {
  static_assert(sizeof(F) <= sizeof(FrameSlot) && alignof(F) <= alignof(FrameSlot));
  return new (storage) F(std::forward<A>(args)...);
}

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
inline Status NotThis(void*, std::string_view) {
  return Status::WrongType;
}
inline Frame* NoFrame(void*, void*) {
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
  static Status Set(void* p, std::string_view v) {
    static_cast<std::string*>(p)->assign(v.data(), v.size());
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

// Where each field of a record sits, in field-list order.
struct FieldSlot {
  std::string_view name;
  std::ptrdiff_t offset;
  const Ops* ops;
};

template <JsonRecord T>
const std::vector<FieldSlot>& FieldSlots() {
  static const auto* slots = [] {
    auto* v = new std::vector<FieldSlot>();
    T probe{};
    T::Fields(probe, [&](const char* name, auto& field) {
      using F = std::remove_reference_t<decltype(field)>;
      v->push_back({name, reinterpret_cast<char*>(&field) - reinterpret_cast<char*>(&probe),
                    &OpsFor<F>::kOps});
    });
    return v;
  }();
  return *slots;
}

// The field positions in the order of their names, and each field's place
// in that order.
struct NameOrder {
  std::vector<size_t> by_name;
  std::vector<size_t> rank;
};

template <JsonRecord T>
const NameOrder& FieldsByName() {
  static const auto* order = [] {
    const auto& slots = FieldSlots<T>();
    auto* o = new NameOrder();
    o->by_name.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) o->by_name[i] = i;
    std::sort(o->by_name.begin(), o->by_name.end(),
              [&](size_t a, size_t b) { return slots[a].name < slots[b].name; });
    o->rank.resize(slots.size());
    for (size_t k = 0; k < slots.size(); ++k) o->rank[o->by_name[k]] = k;
    return o;
  }();
  return *order;
}

// Equal names (short: compared in place rather than by a library call).
inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

template <JsonRecord T>
class RecordFrame : public Frame {
 public:
  explicit RecordFrame(T* record) : record_(record) {}
  Target Member(std::string_view name) override {
    const auto& slots = FieldSlots<T>();
    const NameOrder& order = FieldsByName<T>();
    // Documents usually list the fields in declared order or by name.
    size_t i;
    if (next_declared_ < slots.size() && SameName(slots[next_declared_].name, name)) {
      i = next_declared_;
    } else if (next_by_name_ < slots.size() &&
               SameName(slots[order.by_name[next_by_name_]].name, name)) {
      i = order.by_name[next_by_name_];
    } else {
      const auto& index = FieldIndex<T>();
      auto it = index.find(name);
      if (it == index.end()) return {};
      i = static_cast<size_t>(it->second);
    }
    next_declared_ = i + 1;
    next_by_name_ = order.rank[i] + 1;
    return Target{reinterpret_cast<char*>(record_) + slots[i].offset, slots[i].ops};
  }

 private:
  T* record_;
  size_t next_declared_ = 0;
  size_t next_by_name_ = 0;
};

template <JsonRecord T>
struct OpsFor<T> {
  static Frame* Start(void* p, void* storage) {
    return BuildFrame<RecordFrame<T>>(storage, static_cast<T*>(p));
  }
  static constexpr Ops kOps{"an object", NotThis, NotThis, NotThis,
                            NotThis,     NotThis, Start,   NoFrame};
};

template <typename E>
class VectorFrame : public Frame {
 public:
  explicit VectorFrame(std::vector<E>* items) : Frame(true), items_(items) {}
  // The previous element is complete before the next one is made.
  Target Element() override { return MakeTarget(items_->emplace_back()); }

 private:
  std::vector<E>* items_;
};

template <typename E>
struct OpsFor<std::vector<E>> {
  static Frame* Start(void* p, void* storage) {
    auto* items = static_cast<std::vector<E>*>(p);
    items->clear();
    return BuildFrame<VectorFrame<E>>(storage, items);
  }
  static constexpr Ops kOps{"an array", NotThis, NotThis, NotThis,
                            NotThis,    NotThis, NoFrame, Start};
};

// Reads one record from a stream of JSON events. Key and string views must
// stay valid until the read ends.
class Reader : public engine::json::EventHandler {
 public:
  explicit Reader(Target root) : pending_(root), has_pending_(true) {}
  ~Reader() override {
    while (!stack_.empty()) End();
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  const std::string& error() const { return error_; }
  bool failed() const { return !error_.empty(); }

  bool Null() override {
    Target t;
    Next(t);  // a null keeps the default
    return true;
  }
  bool Bool(bool v) override {
    return Scalar("boolean", [&](const Target& t) { return t.ops->boolean(t.ptr, v); });
  }
  bool Int(std::int64_t v) override {
    return Scalar("number", [&](const Target& t) { return t.ops->integer(t.ptr, v); });
  }
  bool Uint(std::uint64_t v) override {
    return Scalar("number", [&](const Target& t) { return t.ops->unsigned_integer(t.ptr, v); });
  }
  bool Double(double v) override {
    return Scalar("number", [&](const Target& t) { return t.ops->floating(t.ptr, v); });
  }
  bool String(std::string_view v) override {
    return Scalar("string", [&](const Target& t) { return t.ops->string(t.ptr, v); });
  }
  bool StartObject() override { return Start(false); }
  bool StartArray(std::size_t) override { return Start(true); }
  bool EndObject() override { return End(); }
  bool EndArray() override { return End(); }
  bool Key(std::string_view k) override {
    Frame& top = *stack_.back();
    key_ = k;
    in_array_ = false;
    pending_ = top.Member(k);
    has_pending_ = true;
    return true;
  }

  // Fails the read with `message` at the current value.
  bool Fail(const std::string& message) {
    std::string path;
    for (const auto& f : stack_) Append(path, f->key, f->index);
    if (in_array_)
      Append(path, "", static_cast<long>(stack_.back()->count) - 1);
    else
      Append(path, key_, -1);
    if (path.empty()) {
      error_ = message;
    } else {
      error_ = std::move(path);
      error_ += ": ";
      error_ += message;
    }
    return false;
  }

 private:
  static void Append(std::string& path, std::string_view key, long index) {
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
    std::string message = "expected ";
    message += t.ops->expected;
    message += ", got ";
    message += got;
    return Fail(message);
  }
  bool Start(bool array) {
    Target t;
    bool read = Next(t);
    if (slots_.size() <= stack_.size()) slots_.emplace_back();
    void* storage = &slots_[stack_.size()];
    Frame* frame;
    if (!read) {
      // An unknown member: everything inside is skipped.
      frame = BuildFrame<Frame>(storage, array);
    } else {
      frame = array ? t.ops->start_array(t.ptr, storage) : t.ops->start_object(t.ptr, storage);
      if (!frame) {
        std::string message = "expected ";
        message += t.ops->expected;
        message += array ? ", got array" : ", got object";
        return Fail(message);
      }
    }
    if (in_array_)
      frame->index = static_cast<long>(stack_.back()->count) - 1;
    else
      frame->key = key_;
    key_ = {};
    in_array_ = false;
    stack_.push_back(frame);
    return true;
  }
  bool End() {
    stack_.back()->~Frame();
    stack_.pop_back();
    key_ = {};
    in_array_ = false;
    return true;
  }
  std::vector<Frame*> stack_;
  std::deque<FrameSlot> slots_;  // stable addresses; reused by depth
  Target pending_;
  bool has_pending_ = false;
  std::string_view key_;   // the member now being read
  bool in_array_ = false;  // the value now being read is an element of the top array
  std::string error_;
};

// Feeds a nlohmann tree to a reader as events.
inline bool WalkTree(const nlohmann::json& j, Reader& r) {
  using V = nlohmann::json::value_t;
  switch (j.type()) {
    case V::null:
      return r.Null();
    case V::boolean:
      return r.Bool(j.get<bool>());
    case V::number_integer:
      return r.Int(j.get<std::int64_t>());
    case V::number_unsigned:
      return r.Uint(j.get<std::uint64_t>());
    case V::number_float:
      return r.Double(j.get<double>());
    case V::string:
      return r.String(j.get_ref<const std::string&>());
    case V::binary:
      return r.Fail("expected JSON text, got binary");
    case V::object: {
      if (!r.StartObject()) return false;
      for (auto it = j.begin(); it != j.end(); ++it)
        if (!r.Key(it.key()) || !WalkTree(it.value(), r)) return false;
      return r.EndObject();
    }
    case V::array: {
      if (!r.StartArray(j.size())) return false;
      for (const auto& e : j)
        if (!WalkTree(e, r)) return false;
      return r.EndArray();
    }
    case V::discarded:
      break;
  }
  return r.Fail("not a JSON value");
}

}  // namespace json_fields

// Reads `out` from JSON text. Never throws; on failure returns false with the
// reason in `error` (and `out` partly read).
template <JsonRecord T>
bool ReadJsonRecord(std::string_view text, T& out, std::string* error = nullptr) {
  json_fields::Reader reader(json_fields::MakeTarget(out));
  std::string why;
  engine::json::ReadResult result = engine::json::ReadEvents(text, reader, &why);
  if (result == engine::json::ReadResult::NotJson) {
    if (error) {
      *error = "the text is not JSON: ";
      *error += why;
    }
    return false;
  }
  bool ok = result == engine::json::ReadResult::Ok && !reader.failed();
  if (!ok && error) *error = reader.failed() ? reader.error() : "unreadable JSON value";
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
