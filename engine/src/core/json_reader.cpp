/*
 * Reads JSON with simdjson and hands it on in one of three forms: events for a handler, C++
 * records filled through maps, or a Document of flat nodes. Each form starts with a ParserLease
 * and ParseRoot(), which check the whole text before anything is passed on. The simdjson tree
 * lives in the leased parser, so the lease must outlast the walk over it. A Document copies what
 * it needs and is then independent of the parser. Value reads those nodes back, converts numbers
 * and writes JSON text again.
 */
#include "engine/core/json_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace engine::json {

namespace {

const char* Reason(simdjson::error_code e) {
  switch (e) {
    case simdjson::EMPTY:
      return "the text holds no value";
    case simdjson::UTF8_ERROR:
      return "ill-formed UTF-8";
    case simdjson::UNCLOSED_STRING:
      return "a string is not closed";
    case simdjson::UNESCAPED_CHARS:
      return "a control character in a string is not escaped";
    case simdjson::STRING_ERROR:
      return "a string holds a bad escape or an unpaired surrogate";
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR:
      return "a word that is not true, false or null";
    case simdjson::NUMBER_ERROR:
    case simdjson::NUMBER_OUT_OF_RANGE:
      return "a number is malformed or out of range";
    case simdjson::DEPTH_ERROR:
      return "nesting too deep";
    case simdjson::CAPACITY:
      return "the text is too large";
    case simdjson::MEMALLOC:
      return "out of memory";
    case simdjson::TAPE_ERROR:
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
    case simdjson::TRAILING_CONTENT:
      return "a brace, bracket, comma, colon or value is missing or out of place";
    default:
      return simdjson::error_message(e);
  }
}

// simdjson picks its implementation on first use and keeps it in statics
// destroyed at exit in reverse order of that use. Picking it before main
// keeps it alive for reads that worker threads finish while the process ends.
const bool kImplementationChosen = [] {
  // Asking for the name is what makes simdjson choose; the resulting bool has no other use.
  return simdjson::get_active_implementation()->name().size() > 0;
}();

simdjson::dom::parser MakeParser() {
  simdjson::dom::parser p;
  // Sized on first use; the depth limit holds for every later size.
  if (p.allocate(4096, kMaxDepth) != simdjson::SUCCESS) {
    // Out of memory: the first parse allocates again and reports it.
  }
  return p;
}

// One parser per thread keeps its buffers between texts; a read started
// while the thread's parser is busy (from inside an event) gets its own.
class ParserLease {
 public:
  ParserLease() {
    thread_local simdjson::dom::parser shared = MakeParser();
    thread_local std::vector<char> shared_buffer;
    thread_local bool busy = false;
    if (!busy) {
      // Stays null for a lease with a parser of its own, which tells the destructor that there is
      // nothing to give back.
      busy_ = &busy;
      busy = true;
      parser_ = &shared;
      buffer_ = &shared_buffer;
    } else {
      // Parsing again with the shared parser would overwrite the tree that the outer read is still
      // walking. This lease also keeps buffer_ at its default, own_buffer_.
      own_ = std::make_unique<simdjson::dom::parser>(MakeParser());
      parser_ = own_.get();
    }
  }
  ~ParserLease() {
    if (!busy_) return;
    // A thread keeps the room of ordinary texts, not of one huge one.
    constexpr size_t kKeep = size_t{4} << 20;
    // Swapping with an empty vector frees the memory, whereas clear() would keep the capacity.
    if (buffer_->size() > kKeep) std::vector<char>().swap(*buffer_);
    if (parser_->capacity() > kKeep && parser_->allocate(4096, kMaxDepth) != simdjson::SUCCESS) {
      // Out of memory: the next parse allocates again and reports it.
    }
    *busy_ = false;
  }
  // A copy would clear the busy flag a second time, and its buffer_ could point into the other
  // object.
  ParserLease(const ParserLease&) = delete;
  ParserLease& operator=(const ParserLease&) = delete;
  simdjson::dom::parser& parser() { return *parser_; }

  // `text` copied into a buffer with the zeroed padding the parser reads past the end.
  const char* Padded(std::string_view text) {
    std::vector<char>& buffer = *buffer_;
    size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (buffer.size() < need) buffer.resize(need);
    if (!text.empty()) std::memcpy(buffer.data(), text.data(), text.size());
    // The buffer is reused and may still hold a longer earlier text, so the padding has to be
    // zeroed for each text and not only when the buffer grows.
    std::memset(buffer.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return buffer.data();
  }

 private:
  bool* busy_ = nullptr;
  simdjson::dom::parser* parser_ = nullptr;
  std::unique_ptr<simdjson::dom::parser> own_;
  std::vector<char> own_buffer_;
  std::vector<char>* buffer_ = &own_buffer_;
};

}  // namespace

// Copies a simdjson tree into nodes and one string block.
class Builder {
 public:
  Builder(Document& doc, char* strings) : nodes_(doc.nodes_), out_(strings) {}

  // Writes a value, then everything inside it, so children directly follow their parent. span
  // counts a node with all its descendants: [1,[2,3]] becomes five nodes with spans 5, 1, 3, 1, 1.
  // Adding a node's span to its position therefore leads to its next sibling.
  void Add(simdjson::dom::element e, std::string_view key) {
    // An index and not a reference, because the nested Add() calls may make the vector reallocate.
    size_t at = nodes_.size();
    nodes_.emplace_back();
    {
      detail::Node& n = nodes_[at];
      // An empty key is still a key: the member in {"":1} has a non-null data pointer, while array
      // elements pass a default view whose pointer is null.
      if (!key.empty() || key.data()) {
        n.key = Copy(key);
        n.key_len = static_cast<std::uint32_t>(key.size());
      }
    }
    using simdjson::dom::element_type;
    switch (e.type()) {
      case element_type::NULL_VALUE:
        break;
      case element_type::BOOL:
        nodes_[at].type = Type::Bool;
        nodes_[at].boolean = e.get_bool().value_unsafe();
        break;
      case element_type::INT64:
        nodes_[at].type = Type::Int;
        nodes_[at].i = e.get_int64().value_unsafe();
        break;
      case element_type::UINT64:
        nodes_[at].type = Type::Uint;
        nodes_[at].u = e.get_uint64().value_unsafe();
        break;
      case element_type::DOUBLE:
        nodes_[at].type = Type::Double;
        nodes_[at].d = e.get_double().value_unsafe();
        break;
      case element_type::STRING: {
        std::string_view s = e.get_string().value_unsafe();
        nodes_[at].type = Type::String;
        nodes_[at].s = Copy(s);
        // For strings count is the length in bytes; for arrays and objects it is the number of
        // direct children.
        nodes_[at].count = static_cast<std::uint32_t>(s.size());
        break;
      }
      case element_type::ARRAY: {
        nodes_[at].type = Type::Array;
        // Counted one by one because simdjson's own size() stops at 16777215 for larger arrays.
        std::uint32_t count = 0;
        simdjson::dom::array items;
        if (e.get_array().get(items) != simdjson::SUCCESS) break;  // the type was just checked
        for (simdjson::dom::element c : items) {
          Add(c, std::string_view());
          ++count;
        }
        nodes_[at].count = count;
        break;
      }
      case element_type::OBJECT: {
        nodes_[at].type = Type::Object;
        std::uint32_t count = 0;
        simdjson::dom::object members;
        if (e.get_object().get(members) != simdjson::SUCCESS) break;
        for (simdjson::dom::key_value_pair m : members) {
          Add(m.value, m.key);
          ++count;
        }
        nodes_[at].count = count;
        break;
      }
    }
    nodes_[at].span = static_cast<std::uint32_t>(nodes_.size() - at);
  }

 private:
  // Strings lie end to end without a terminator, so they can be read only together with the length
  // kept in the node. The block is never grown here; Document::Parse() must make it large enough
  // beforehand.
  const char* Copy(std::string_view s) {
    char* at = out_;
    if (!s.empty()) std::memcpy(out_, s.data(), s.size());
    out_ += s.size();
    return at;
  }

  std::vector<detail::Node>& nodes_;
  char* out_;
};

namespace {

// Checks and indexes the whole text with the thread's parser.
bool ParseRoot(ParserLease& lease, std::string_view& text, simdjson::dom::element* root,
               std::string* error) {
  // Nodes keep counts, spans and lengths in 32 bits. None of these can exceed the text's size in
  // bytes, since each value takes at least one byte, so this limit keeps the narrowing casts in
  // Builder exact.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) {
    if (error) *error = "the text is too large";
    return false;
  }
  // A byte-order mark is not part of the text (as editors on some systems write it).
  if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
  const char* padded = lease.Padded(text);
  // The false tells simdjson not to make its own padded copy, as Padded() has already supplied the
  // room it reads past the end.
  simdjson::error_code e = lease.parser().parse(padded, text.size(), false).get(*root);
  if (e) {
    if (error) *error = Reason(e);
    return false;
  }
  return true;
}

// Walks the tree depth first. The first false from the handler ends the whole walk, so arrays and
// objects open at that point get no end event.
bool Send(simdjson::dom::element e, EventHandler& h) {
  using simdjson::dom::element_type;
  switch (e.type()) {
    case element_type::NULL_VALUE:
      return h.Null();
    case element_type::BOOL:
      return h.Bool(e.get_bool().value_unsafe());
    case element_type::INT64:
      return h.Int(e.get_int64().value_unsafe());
    case element_type::UINT64:
      return h.Uint(e.get_uint64().value_unsafe());
    case element_type::DOUBLE:
      return h.Double(e.get_double().value_unsafe());
    case element_type::STRING:
      return h.String(e.get_string().value_unsafe());
    case element_type::ARRAY: {
      simdjson::dom::array items;
      // The size sent ahead is exact only below 16777215, where simdjson's count saturates; a
      // handler can reserve room by it but should count the elements itself if they may be that
      // many.
      if (e.get_array().get(items) != simdjson::SUCCESS || !h.StartArray(items.size()))
        return false;
      for (simdjson::dom::element c : items)
        if (!Send(c, h)) return false;
      return h.EndArray();
    }
    case element_type::OBJECT: {
      simdjson::dom::object members;
      if (e.get_object().get(members) != simdjson::SUCCESS || !h.StartObject()) return false;
      for (simdjson::dom::key_value_pair m : members)
        if (!h.Key(m.key) || !Send(m.value, h)) return false;
      return h.EndObject();
    }
  }
  return false;
}

}  // namespace

// Strings and keys are handed over as views into the leased parser, which the thread's next read
// overwrites, so a handler must copy what it wants to keep. Stopped means that the text was valid
// JSON but the handler refused part of it.
ReadResult ReadEvents(std::string_view text, EventHandler& handler, std::string* error) {
  ParserLease lease;
  simdjson::dom::element root;
  if (!ParseRoot(lease, text, &root, error)) return ReadResult::NotJson;
  return Send(root, handler) ? ReadResult::Ok : ReadResult::Stopped;
}

// Builds two index tables over the fields, which stay in their declared order. by_name_ lists
// field indices sorted by name and rank_ is its inverse. For fields c, a, b, by_name_ is 1, 2, 0
// and rank_ is 2, 0, 1.
RecordMap::RecordMap(std::vector<FieldMap> fields) : fields_(std::move(fields)) {
  by_name_.resize(fields_.size());
  for (std::uint32_t i = 0; i < by_name_.size(); ++i) by_name_[i] = i;
  std::stable_sort(by_name_.begin(), by_name_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return fields_[a].name < fields_[b].name;
  });
  rank_.resize(fields_.size());
  for (std::uint32_t k = 0; k < by_name_.size(); ++k) rank_[by_name_[k]] = k;
}

const FieldMap* RecordMap::Search(std::string_view name, std::size_t cursor[2]) const {
  auto it = std::lower_bound(by_name_.begin(), by_name_.end(), name,
                             [&](std::uint32_t f, std::string_view k) { return fields_[f].name < k; });
  // lower_bound gives the first name not less than the key, which may be a different one, so it is
  // compared again. If two fields share a name, the stable sort makes this the one declared first.
  if (it == by_name_.end() || fields_[*it].name != name) return nullptr;
  return Found(*it, cursor);
}

namespace {

// Where a value sits: a member of its parent (`index` < 0) or an element.
struct Place {
  // Points into the stack frame of the enclosing call, so going down a level allocates nothing,
  // but a Place must not outlive the call that made it.
  const Place* parent;
  std::string_view key;
  long index;
};

const char* Expected(Into into) {
  switch (into) {
    case Into::Bool:
      return "a boolean";
    case Into::Int:
      return "an integer";
    case Into::Float:
    case Into::Double:
      return "a number";
    case Into::String:
      return "a string";
    case Into::Record:
      return "an object";
    case Into::List:
      return "an array";
  }
  return "a value";
}

enum class Fit { Ok, WrongType, OutOfRange };

// The target must really be an int, as the cast from void* checks nothing. It is written only when
// the value fits, so a refused number leaves the field as it was.
Fit SetInt(void* p, std::int64_t v) {
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return Fit::OutOfRange;
  *static_cast<int*>(p) = static_cast<int>(v);
  return Fit::Ok;
}

Fit SetFloat(void* p, double v) {
  // Tested before narrowing, because converting a double beyond float's range is undefined; 1e39
  // is refused here.
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return Fit::OutOfRange;
  *static_cast<float*>(p) = static_cast<float>(v);
  return Fit::Ok;
}

Fit FromInt(const ValueMap& m, void* p, std::int64_t v) {
  switch (m.into) {
    case Into::Int:
      return SetInt(p, v);
    case Into::Float:
      return SetFloat(p, static_cast<double>(v));
    case Into::Double:
      *static_cast<double*>(p) = static_cast<double>(v);
      return Fit::Ok;
    default:
      return Fit::WrongType;
  }
}

// simdjson reports an integer as unsigned only when it is above 9223372036854775807, so for an int
// field such a number ends as out of range.
Fit FromUint(const ValueMap& m, void* p, std::uint64_t v) {
  switch (m.into) {
    case Into::Int:
      if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return Fit::OutOfRange;
      *static_cast<int*>(p) = static_cast<int>(v);
      return Fit::Ok;
    case Into::Float:
      return SetFloat(p, static_cast<double>(v));
    case Into::Double:
      *static_cast<double*>(p) = static_cast<double>(v);
      return Fit::Ok;
    default:
      return Fit::WrongType;
  }
}

Fit FromDouble(const ValueMap& m, void* p, double v) {
  switch (m.into) {
    case Into::Int:
      // The limits lie one beyond int's range because the fraction is dropped: 2147483647.9 is
      // accepted and gives 2147483647, while 2147483648.0 is refused. Both limits are exact as
      // doubles.
      if (!std::isfinite(v) || v <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0 ||
          v >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0)
        return Fit::OutOfRange;
      *static_cast<int*>(p) = static_cast<int>(v);  // toward zero
      return Fit::Ok;
    case Into::Float:
      return SetFloat(p, v);
    case Into::Double:
      *static_cast<double*>(p) = v;
      return Fit::Ok;
    default:
      return Fit::WrongType;
  }
}

// Fills records from a checked simdjson tree.
class RecordWalker {
 public:
  explicit RecordWalker(std::string* error) : error_(error) {}

  // Scalars are read in place; objects and arrays in calls of their own.
  [[gnu::always_inline]] bool Read(simdjson::dom::element e, const ValueMap& m, void* target,
                                   const Place& at) {
    using simdjson::dom::element_type;
    switch (e.type()) {
      case element_type::NULL_VALUE:
        return true;  // the default stays
      case element_type::BOOL:
        if (m.into != Into::Bool) return Misfit(at, m, Fit::WrongType, "boolean");
        *static_cast<bool*>(target) = e.get_bool().value_unsafe();
        return true;
      case element_type::INT64:
        return Check(FromInt(m, target, e.get_int64().value_unsafe()), m, at);
      case element_type::UINT64:
        return Check(FromUint(m, target, e.get_uint64().value_unsafe()), m, at);
      case element_type::DOUBLE:
        return Check(FromDouble(m, target, e.get_double().value_unsafe()), m, at);
      case element_type::STRING: {
        if (m.into != Into::String) return Misfit(at, m, Fit::WrongType, "string");
        std::string_view s = e.get_string().value_unsafe();
        static_cast<std::string*>(target)->assign(s.data(), s.size());
        return true;
      }
      case element_type::ARRAY:
        if (m.into != Into::List) return Misfit(at, m, Fit::WrongType, "array");
        return List(e.get_array().value_unsafe(), *m.list, target, at);
      case element_type::OBJECT:
        if (m.into != Into::Record) return Misfit(at, m, Fit::WrongType, "object");
        return Record(e.get_object().value_unsafe(), *m.record, target, at);
    }
    return Fail(at, "not a JSON value");
  }

 private:
  bool Check(Fit fit, const ValueMap& m, const Place& at) {
    return fit == Fit::Ok || Misfit(at, m, fit, "number");
  }

  // Kept out of line so that building messages does not weigh on Read(), which is inlined into its
  // callers. A string found where an int belongs gives "expected an integer, got string".
  [[gnu::cold, gnu::noinline]] bool Misfit(const Place& at, const ValueMap& m, Fit fit,
                                           const char* got) {
    if (fit == Fit::OutOfRange)
      return Fail(at, m.into == Into::Int ? "integer out of range" : "number out of range");
    std::string message = "expected ";
    message += Expected(m.into);
    message += ", got ";
    message += got;
    return Fail(at, message);
  }

  [[gnu::noinline]] bool Record(simdjson::dom::object members, const RecordMap& map, void* target,
              const Place& at) {
    std::size_t cursor[2] = {0, 0};
    for (simdjson::dom::key_value_pair m : members) {
      const FieldMap* f = map.Find(m.key, cursor);
      // Unknown keys are skipped with all they contain, so a text may hold more than the record
      // does.
      if (!f) continue;
      const Place here{&at, m.key, -1};
      // The offset is in bytes from the start of the record, hence the cast to char*. A failure
      // ends the whole read, and fields filled before it keep their new values.
      if (!Read(m.value, f->value, static_cast<char*>(target) + f->offset, here)) return false;
    }
    return true;
  }

  [[gnu::noinline]] bool List(simdjson::dom::array items, const ListMap& map, void* target, const Place& at) {
    map.reset(target, items.size());
    long index = 0;
    for (simdjson::dom::element e : items) {
      const Place here{&at, std::string_view(), index++};
      // The slot is appended before its value is read, so a null still takes its place in the
      // list: [1,null,3] calls append three times.
      if (!Read(e, map.element, map.append(target), here)) return false;
    }
    return true;
  }

  // Builds the path only once something has failed, by following the parents outward and then
  // printing them in reverse. For {"a":[{"b":"x"}]} with b an int, the message is "a[0].b:
  // expected an integer, got string". The root has neither key nor index, so an error there has no
  // path.
  [[gnu::cold, gnu::noinline]] bool Fail(const Place& at, const std::string& message) {
    if (!error_) return false;
    std::vector<const Place*> chain;
    for (const Place* p = &at; p; p = p->parent) chain.push_back(p);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const Place& p = **it;
      if (p.index >= 0) {
        path += '[';
        path += std::to_string(p.index);
        path += ']';
      } else if (!p.key.empty()) {
        if (!path.empty()) path += '.';
        path += p.key;
      }
    }
    if (path.empty()) {
      *error_ = message;
    } else {
      *error_ = std::move(path);
      *error_ += ": ";
      *error_ += message;
    }
    return false;
  }

  std::string* error_;
};

}  // namespace

// The caller must make sure that out points to an object of the type the map describes. NotJson
// leaves it untouched; Stopped may leave it partly filled.
ReadResult ReadRecord(std::string_view text, const ValueMap& map, void* out, std::string* error) {
  ParserLease lease;
  simdjson::dom::element root;
  if (!ParseRoot(lease, text, &root, error)) return ReadResult::NotJson;
  const Place top{nullptr, std::string_view(), -1};
  RecordWalker walker(error);
  return walker.Read(root, map, out, top) ? ReadResult::Ok : ReadResult::Stopped;
}

bool Document::Parse(std::string_view text, std::string* error) {
  // Values taken from an earlier parse point into these nodes and must not be used after this
  // call. A failed parse leaves the document empty, without the old content.
  nodes_.clear();
  strings_.reset();
  ParserLease lease;
  simdjson::dom::element root;
  if (!ParseRoot(lease, text, &root, error)) return false;
  // Unescaped strings and keys never take more room than the text.
  strings_ = std::make_unique<char[]>(text.size() + 1);
  // A guess of one node per eight bytes. Dense text needs more, as [1,2,3] has 7 bytes, reserves
  // one node and fills four, so the vector may still grow.
  nodes_.reserve(text.size() / 8 + 1);
  Builder(*this, strings_.get()).Add(root, std::string_view());
  // May move the nodes, which does no harm: they find each other by span and not by pointer, and
  // the string block stays where it is.
  nodes_.shrink_to_fit();
  return true;
}

std::shared_ptr<const Document> ParseShared(std::string_view text, std::string* error) {
  auto doc = std::make_shared<Document>();
  if (!doc->Parse(text, error)) return nullptr;
  return doc;
}

// Converts by clamping: a number too large or too small gives the nearest limit, a fraction is cut
// toward zero (-3.7 gives -3), and anything that is not a number gives 0.
std::int64_t Value::as_int64() const {
  switch (type()) {
    case Type::Int:
      return n_->i;
    case Type::Uint:
      return n_->u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                 ? std::numeric_limits<std::int64_t>::max()
                 : static_cast<std::int64_t>(n_->u);
    case Type::Double: {
      double d = n_->d;
      if (std::isnan(d)) return 0;
      // The constant is 2 to the power 63, one above the largest int64, which a double cannot hold
      // exactly. Casting a double of that size or more would be undefined, so the test includes
      // equality.
      if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
      if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
      return static_cast<std::int64_t>(d);
    }
    default:
      return 0;
  }
}

std::uint64_t Value::as_uint64() const {
  switch (type()) {
    case Type::Int:
      return n_->i < 0 ? 0 : static_cast<std::uint64_t>(n_->i);
    case Type::Uint:
      return n_->u;
    case Type::Double: {
      double d = n_->d;
      // Written as a negation so that NaN, which fails every comparison, also gives 0.
      if (!(d > 0)) return 0;
      if (d >= 1.8446744073709552e19) return std::numeric_limits<std::uint64_t>::max();
      return static_cast<std::uint64_t>(d);
    }
    default:
      return 0;
  }
}

double Value::as_double() const {
  switch (type()) {
    case Type::Int:
      // Integers beyond 2 to the power 53 may be rounded: 9007199254740993 comes back as
      // 9007199254740992.
      return static_cast<double>(n_->i);
    case Type::Uint:
      return static_cast<double>(n_->u);
    case Type::Double:
      return n_->d;
    default:
      return 0;
  }
}

// Steps over i siblings, so the cost grows with i and a loop over all indices is quadratic;
// elements() suits that better. In [[1,2],3], index 1 starts at the inner array, whose span is 3,
// and lands on the node of the 3.
Value Value::operator[](std::size_t i) const {
  if (i >= size()) return Value();
  const detail::Node* c = n_ + 1;
  while (i--) c += c->span;
  return Value(c);
}

// Scans all members without stopping at a match, so the last of several equal keys wins:
// {"a":1,"a":2} gives 2 for "a".
Value Value::find(std::string_view key) const {
  if (!is_object()) return Value();
  Value found;
  const detail::Node* c = n_ + 1;
  const detail::Node* end = n_ + n_->span;
  for (; c != end; c += c->span)
    if (c->key_len == key.size() && std::memcmp(c->key, key.data(), key.size()) == 0)
      found = Value(c);
  return found;
}

void AppendEscapedByte(std::string& out, unsigned char c) {
  static const char kHex[] = "0123456789abcdef";
  switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
  }
}

namespace {

void DumpString(std::string_view s, std::string& out) {
  out += '"';
  for (char ch : s) {
    // Where char is signed, bytes of UTF-8 sequences are negative and would pass for control
    // characters in the test below.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == '"' || c == '\\')
      AppendEscapedByte(out, c);
    else
      out += ch;
  }
  out += '"';
}

void DumpDouble(double d, std::string& out) {
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  // The fewest digits that read back as the same double ...
  char buf[40];
  // Tries 1 to 16 significant digits and falls through to 17, which always identify a double. 0.1
  // is done after one digit. The format counts digits after the point, hence the precision - 1.
  int precision = 1;
  for (; precision < 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, d);
  std::string_view e(buf);
  bool negative = e[0] == '-';
  if (negative) e.remove_prefix(1);
  size_t epos = e.find('e');
  std::string digits;
  for (char c : e.substr(0, epos))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // 125.0 prints as 1.25e+02, which gives the digits 125 and n = 3, so the value is 0.125 times 10
  // to the power n.
  int n = std::atoi(std::string(e.substr(epos + 1)).c_str()) + 1;  // digits before the point
  int k = static_cast<int>(digits.size());
  // ... laid out plainly for moderate exponents, else as d.ddde+XX.
  if (negative) out += '-';
  // All digits lie before the point: 1500 has the digits 15 and n = 4, so two zeros are added to
  // give 1500.0. The ".0" makes it read back as a double and not as an integer.
  if (k <= n && n <= 15) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= 15) {
    // The point falls among the digits: 125 with n = 2 gives 12.5.
    out.append(digits, 0, static_cast<size_t>(n));
    out += '.';
    out.append(digits, static_cast<size_t>(n), std::string::npos);
  } else if (-4 < n && n <= 0) {
    // Here -n zeros follow the point: 0.00125 has n = -2 and the digits 125. From 0.0000125, where
    // n is -4, the exponent form is used.
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    // Takes back the one added to n, as this form has one digit before the point.
    int x = n - 1;
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
    out += exp;
  }
}

void Dump(Value v, std::string& out) {
  switch (v.type()) {
    case Type::Null:
      out += "null";
      break;
    case Type::Bool:
      out += v.as_bool() ? "true" : "false";
      break;
    case Type::Int:
      // Integers are printed from their own 64-bit fields; going through a double would lose
      // digits of large ones.
      out += std::to_string(v.node()->i);
      break;
    case Type::Uint:
      out += std::to_string(v.node()->u);
      break;
    case Type::Double:
      DumpDouble(v.node()->d, out);
      break;
    case Type::String:
      DumpString(v.as_string(), out);
      break;
    case Type::Array: {
      out += '[';
      bool first = true;
      for (Value e : v.elements()) {
        if (!first) out += ',';
        first = false;
        Dump(e, out);
      }
      out += ']';
      break;
    }
    case Type::Object: {
      out += '{';
      bool first = true;
      for (Member m : v.members()) {
        if (!first) out += ',';
        first = false;
        DumpString(m.key(), out);
        out += ':';
        Dump(m.value(), out);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

std::string Value::Dump() const {
  std::string out;
  // Qualified because a plain Dump would name this member function here.
  json::Dump(*this, out);
  return out;
}

}  // namespace engine::json
