#pragma once
// The authoring fields of one type: name -> member, with the conversions of
// field_codec.h. A scene file sets fields by these names; fields it leaves
// out keep the value the C++ constructor gave them; a name the table does not
// know is an error.
//
//   struct Spinner : engine::Component {
//     float speed = 90;
//     engine::Ref<engine::Transform> target;
//     std::vector<engine::Color> tints;
//     static engine::FieldTable<Spinner> Fields() {
//       return engine::FieldTable<Spinner>()
//           .Field("speed", &Spinner::speed)
//           .Field("target", &Spinner::target)
//           .Field("tints", &Spinner::tints);
//     }
//   };
//   // Through a setter:  .Property<float>("alpha", [](const T& t) { return t.alpha(); },
//   //                                      [](T& t, float v) { t.SetAlpha(v); })
//   // Fields of a base:  .Include(Base::Fields())
//
// Tables are values: copy them into the registry (component_registry.h).

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/field_codec.h"

namespace engine {

// Type-erased view of a FieldTable<T>; `target` always points to a T.
class FieldTableBase {
 public:
  virtual ~FieldTableBase() = default;
  virtual std::unique_ptr<FieldTableBase> Clone() const = 0;
  // Index of the field called `name`, or -1.
  virtual int FindField(std::string_view name) const = 0;
  virtual const std::string& FieldName(int index) const = 0;
  virtual int FieldCount() const = 0;
  // Reads one field; errors go to r with the field's name in the path.
  virtual bool ReadField(int index, void* target, json::Value j,
                         FieldReader& r) const = 0;
  virtual nlohmann::json WriteField(int index, const void* target, FieldWriter& w) const = 0;
  virtual void CopyField(int index, const void* from, void* to, FieldCopier& c) const = 0;

  // Reads every member of a JSON object; unknown names are errors, the
  // known ones are still read. False when anything failed.
  bool ReadFields(void* target, json::Value fields, FieldReader& r) const;
  // Every field, in table order.
  nlohmann::json WriteFields(const void* target, FieldWriter& w) const;
  void CopyFields(const void* from, void* to, FieldCopier& c) const;
};

template <typename T>
class FieldTable : public FieldTableBase {
 public:
  FieldTable() = default;
  FieldTable(const FieldTable&) = default;
  FieldTable& operator=(const FieldTable&) = default;

  // A member of T (or of a base of T).
  template <typename M, typename B>
  FieldTable& Field(std::string name, M B::*member) {
    static_assert(std::is_base_of_v<B, T>, "member of another type");
    Entry e;
    e.name = std::move(name);
    e.read = [member](void* t, json::Value j, FieldReader& r) {
      return FieldCodec<M>::Read(j, static_cast<T*>(t)->*member, r);
    };
    e.write = [member](const void* t, FieldWriter& w) {
      return FieldCodec<M>::Write(static_cast<const T*>(t)->*member, w);
    };
    e.copy = [member](const void* from, void* to, FieldCopier& c) {
      FieldCodec<M>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, c);
    };
    return Add(std::move(e));
  }

  // A value reached through a getter and a setter: get(const T&) -> M, set(T&, M).
  template <typename M, typename G, typename S>
  FieldTable& Property(std::string name, G get, S set) {
    Entry e;
    e.name = std::move(name);
    e.read = [set](void* t, json::Value j, FieldReader& r) {
      M v{};
      if (!FieldCodec<M>::Read(j, v, r)) return false;
      if (!r.checking()) set(*static_cast<T*>(t), std::move(v));
      return true;
    };
    e.write = [get](const void* t, FieldWriter& w) {
      return FieldCodec<M>::Write(static_cast<M>(get(*static_cast<const T*>(t))), w);
    };
    e.copy = [get, set](const void* from, void* to, FieldCopier& c) {
      M v = get(*static_cast<const T*>(from));
      M out = v;
      FieldCodec<M>::Copy(v, out, c);
      set(*static_cast<T*>(to), std::move(out));
    };
    return Add(std::move(e));
  }

  // Every field of a base class's table.
  template <typename B>
  FieldTable& Include(const FieldTable<B>& base) {
    static_assert(std::is_base_of_v<B, T>, "Include takes the table of a base class");
    for (const auto& be : base.entries_) {
      Entry e;
      e.name = be.name;
      auto read = be.read;
      auto write = be.write;
      auto copy = be.copy;
      e.read = [read](void* t, json::Value j, FieldReader& r) {
        return read(static_cast<B*>(static_cast<T*>(t)), j, r);
      };
      e.write = [write](const void* t, FieldWriter& w) {
        return write(static_cast<const B*>(static_cast<const T*>(t)), w);
      };
      e.copy = [copy](const void* from, void* to, FieldCopier& c) {
        copy(static_cast<const B*>(static_cast<const T*>(from)),
             static_cast<B*>(static_cast<T*>(to)), c);
      };
      Add(std::move(e));
    }
    return *this;
  }

  // Typed helpers.
  bool Read(T& target, json::Value fields, FieldReader& r) const {
    return ReadFields(&target, fields, r);
  }
  nlohmann::json Write(const T& target, FieldWriter& w) const { return WriteFields(&target, w); }

  std::unique_ptr<FieldTableBase> Clone() const override {
    return std::make_unique<FieldTable<T>>(*this);
  }
  int FindField(std::string_view name) const override {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? -1 : it->second;
  }
  const std::string& FieldName(int i) const override { return entries_[i].name; }
  int FieldCount() const override { return static_cast<int>(entries_.size()); }
  bool ReadField(int i, void* target, json::Value j, FieldReader& r) const override {
    r.PushField(entries_[i].name);
    bool ok = entries_[i].read(target, j, r);
    r.PopField();
    return ok;
  }
  nlohmann::json WriteField(int i, const void* target, FieldWriter& w) const override {
    return entries_[i].write(target, w);
  }
  void CopyField(int i, const void* from, void* to, FieldCopier& c) const override {
    entries_[i].copy(from, to, c);
  }

 private:
  template <typename>
  friend class FieldTable;
  struct Entry {
    std::string name;
    std::function<bool(void*, json::Value, FieldReader&)> read;
    std::function<nlohmann::json(const void*, FieldWriter&)> write;
    std::function<void(const void*, void*, FieldCopier&)> copy;
  };
  FieldTable& Add(Entry e) {
    auto it = index_.find(e.name);
    if (it != index_.end()) {
      entries_[it->second] = std::move(e);  // a later definition wins (a subclass override)
    } else {
      index_[e.name] = static_cast<int>(entries_.size());
      entries_.push_back(std::move(e));
    }
    return *this;
  }
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> index_;
};

// Record codec (declared in field_codec.h): a JSON object of the record's fields.
template <typename M, typename Enable>
bool FieldCodec<M, Enable>::Read(json::Value j, M& out, FieldReader& r) {
  const FieldTableBase* t = detail::FindRecordTable(r.registry(), typeid(M));
  if (!t) {
    r.Error("no field table is registered for this record type");
    return false;
  }
  if (!j.is_object()) {
    r.Error("expected an object of fields, got " + detail::Describe(j));
    return false;
  }
  return t->ReadFields(&out, j, r);
}

template <typename M, typename Enable>
nlohmann::json FieldCodec<M, Enable>::Write(const M& v, FieldWriter& w) {
  const FieldTableBase* t = detail::FindRecordTable(w.registry(), typeid(M));
  return t ? t->WriteFields(&v, w) : nlohmann::json::object();
}

template <typename M, typename Enable>
void FieldCodec<M, Enable>::Copy(const M& from, M& to, FieldCopier& c) {
  to = from;
  // Then field by field, so references inside are remapped into the copy.
  if (const FieldTableBase* t = detail::FindRecordTable(c.registry(), typeid(M)))
    t->CopyFields(&from, &to, c);
}

}  // namespace engine
