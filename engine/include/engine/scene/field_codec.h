#pragma once
// Conversions between member values and JSON, one `FieldCodec<M>` per member
// type. Each has
//   static bool Read(json::Value j, M& out, FieldReader& r);
//   static nlohmann::json Write(const M& v, FieldWriter& w);
//   static void Copy(const M& from, M& to, FieldCopier& c);
// Read reports problems through r.Error and returns false; it never throws.
//
// Supported member types and their JSON forms:
//   bool                 true / false
//   integers             whole numbers, range-checked
//   float, double        numbers
//   std::string          strings
//   enums                a number, or a name registered with RegisterEnum<E>
//   Vector2/3/4          [x, y(, z(, w))] or {"x":..,"y":..}; a missing z/w is 0
//   Vector2Int           [x, y]
//   Color                [r, g, b(, a)] in 0..1, "#RRGGBB(AA)", or {"r":..}
//   Color32              [r, g, b(, a)] in 0..255 or "#RRGGBB(AA)"
//   Rect                 [x, y, width, height]
//   std::vector<X>       arrays of X
//   Ref<SceneObject>     "Root/Child" or {"ref": "Root/Child"}; null for none
//   Ref<C> (C a Component, Transform included)
//                        "Root/Child" or {"ref": "Root/Child", "component": "TypeName"};
//                        the first component of the object that is a C (and,
//                        when named, registered under that name)
//   std::shared_ptr<A> (A an Asset: TextAsset, Prefab, sprites, clips, fonts, settings)
//                        "art/logo.png" or {"asset": "art/logo.png"}; prefabs also
//                        {"prefab": "Name"} (a prefab of the same scene file, else a file)
//   records              any other struct or class with a table registered by
//                        ComponentRegistry::RegisterRecord<R>: a JSON object of its fields
// Another member type gets its own conversion by specialising FieldCodec<M>
// in namespace engine, next to the type.

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/json_reader.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/asset.h"
#include "engine/scene/field_copier.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/field_writer.h"

namespace engine {

class FieldTableBase;

namespace detail {
// Short text of a JSON value for error messages.
std::string Describe(json::Value j);
// Names of an enum type registered in the registry; null when none.
const std::vector<std::pair<std::string, int64_t>>* FindEnumNames(const ComponentRegistry& r,
                                                                  std::type_index t);
// Field table of a record type registered in the registry; null when none.
const FieldTableBase* FindRecordTable(const ComponentRegistry& r, std::type_index t);
bool ReadFloats(json::Value j, float* out, int min_count, int max_count,
                const char* const* keys, FieldReader& r, const char* what);
std::string AssetPathOf(json::Value j, bool* is_prefab_ref);
}  // namespace detail

// Records: a struct or class with a table registered by RegisterRecord<R>.
template <typename M, typename Enable = void>
struct FieldCodec {
  static_assert(std::is_class_v<M>,
                "no FieldCodec for this member type; specialise engine::FieldCodec<M>");
  static bool Read(json::Value j, M& out, FieldReader& r);
  static nlohmann::json Write(const M& v, FieldWriter& w);
  static void Copy(const M& from, M& to, FieldCopier& c);
};

template <>
struct FieldCodec<bool> {
  static bool Read(json::Value j, bool& out, FieldReader& r) {
    if (!j.is_bool()) {
      r.Error("expected true or false, got " + detail::Describe(j));
      return false;
    }
    out = j.as_bool();
    return true;
  }
  static nlohmann::json Write(const bool& v, FieldWriter&) { return v; }
  static void Copy(const bool& from, bool& to, FieldCopier&) { to = from; }
};

template <typename M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
  static bool Read(json::Value j, M& out, FieldReader& r) {
    if (j.type() == json::Type::Uint) {
      auto v = j.as_uint64();
      if (v <= static_cast<uint64_t>(std::numeric_limits<M>::max())) {
        out = static_cast<M>(v);
        return true;
      }
    } else if (j.type() == json::Type::Int) {
      auto v = j.as_int64();
      if (std::is_signed_v<M>
              ? (v >= static_cast<int64_t>(std::numeric_limits<M>::min()) &&
                 v <= static_cast<int64_t>(std::numeric_limits<M>::max()))
              : (v >= 0 && static_cast<uint64_t>(v) <=
                               static_cast<uint64_t>(std::numeric_limits<M>::max()))) {
        out = static_cast<M>(v);
        return true;
      }
    } else {
      r.Error("expected a whole number, got " + detail::Describe(j));
      return false;
    }
    r.Error("number " + detail::Describe(j) + " is out of range");
    return false;
  }
  static nlohmann::json Write(const M& v, FieldWriter&) { return v; }
  static void Copy(const M& from, M& to, FieldCopier&) { to = from; }
};

template <typename M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
  static bool Read(json::Value j, M& out, FieldReader& r) {
    if (!j.is_number()) {
      r.Error("expected a number, got " + detail::Describe(j));
      return false;
    }
    out = static_cast<M>(j.as_double());
    return true;
  }
  static nlohmann::json Write(const M& v, FieldWriter&) { return v; }
  static void Copy(const M& from, M& to, FieldCopier&) { to = from; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(json::Value j, std::string& out, FieldReader& r) {
    if (!j.is_string()) {
      r.Error("expected a string, got " + detail::Describe(j));
      return false;
    }
    out = std::string(j.as_string());
    return true;
  }
  static nlohmann::json Write(const std::string& v, FieldWriter&) { return v; }
  static void Copy(const std::string& from, std::string& to, FieldCopier&) { to = from; }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  using U = std::underlying_type_t<E>;
  static bool Read(json::Value j, E& out, FieldReader& r) {
    if (j.is_integer()) {
      U v{};
      if (!FieldCodec<U>::Read(j, v, r)) return false;
      out = static_cast<E>(v);
      return true;
    }
    const auto* names = detail::FindEnumNames(r.registry(), typeid(E));
    if (j.is_string()) {
      std::string_view s = j.as_string();
      if (names)
        for (auto& [n, v] : *names)
          if (n == s) {
            out = static_cast<E>(v);
            return true;
          }
      std::string choices;
      if (names)
        for (auto& [n, v] : *names) choices += (choices.empty() ? "" : ", ") + n;
      r.Error("unknown value " + detail::Describe(j) +
              (choices.empty() ? std::string(" (use a number)") : " (one of: " + choices + ")"));
      return false;
    }
    r.Error("expected a name or a number, got " + detail::Describe(j));
    return false;
  }
  static nlohmann::json Write(const E& v, FieldWriter& w) {
    if (const auto* names = detail::FindEnumNames(w.registry(), typeid(E)))
      for (auto& [n, x] : *names)
        if (x == static_cast<int64_t>(v)) return n;
    return static_cast<int64_t>(v);
  }
  static void Copy(const E& from, E& to, FieldCopier&) { to = from; }
};

template <>
struct FieldCodec<Vector2> {
  static bool Read(json::Value j, Vector2& out, FieldReader& r) {
    static const char* const kKeys[] = {"x", "y"};
    float f[2] = {0, 0};
    if (!detail::ReadFloats(j, f, 2, 2, kKeys, r, "[x, y]")) return false;
    out = {f[0], f[1]};
    return true;
  }
  static nlohmann::json Write(const Vector2& v, FieldWriter&) { return {v.x, v.y}; }
  static void Copy(const Vector2& from, Vector2& to, FieldCopier&) { to = from; }
};

template <>
struct FieldCodec<Vector3> {
  static bool Read(json::Value j, Vector3& out, FieldReader& r) {
    static const char* const kKeys[] = {"x", "y", "z"};
    float f[3] = {0, 0, 0};
    if (!detail::ReadFloats(j, f, 2, 3, kKeys, r, "[x, y, z]")) return false;
    out = {f[0], f[1], f[2]};
    return true;
  }
  static nlohmann::json Write(const Vector3& v, FieldWriter&) { return {v.x, v.y, v.z}; }
  static void Copy(const Vector3& from, Vector3& to, FieldCopier&) { to = from; }
};

template <>
struct FieldCodec<Vector4> {
  static bool Read(json::Value j, Vector4& out, FieldReader& r) {
    static const char* const kKeys[] = {"x", "y", "z", "w"};
    float f[4] = {0, 0, 0, 0};
    if (!detail::ReadFloats(j, f, 2, 4, kKeys, r, "[x, y, z, w]")) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  static nlohmann::json Write(const Vector4& v, FieldWriter&) { return {v.x, v.y, v.z, v.w}; }
  static void Copy(const Vector4& from, Vector4& to, FieldCopier&) { to = from; }
};

template <>
struct FieldCodec<Vector2Int> {
  static bool Read(json::Value j, Vector2Int& out, FieldReader& r) {
    if (!j.is_array() || j.size() != 2) {
      r.Error("expected [x, y], got " + detail::Describe(j));
      return false;
    }
    Vector2Int v;
    r.PushIndex(0);
    bool ok = FieldCodec<int>::Read(j[0], v.x, r);
    r.PopField();
    r.PushIndex(1);
    ok = FieldCodec<int>::Read(j[1], v.y, r) && ok;
    r.PopField();
    if (ok) out = v;
    return ok;
  }
  static nlohmann::json Write(const Vector2Int& v, FieldWriter&) { return {v.x, v.y}; }
  static void Copy(const Vector2Int& from, Vector2Int& to, FieldCopier&) { to = from; }
};

template <>
struct FieldCodec<Color> {
  static bool Read(json::Value j, Color& out, FieldReader& r) {
    if (j.is_string()) {
      Color c;
      if (!Color::TryParseHtml(std::string(j.as_string()), &c)) {
        r.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + detail::Describe(j));
        return false;
      }
      out = c;
      return true;
    }
    static const char* const kKeys[] = {"r", "g", "b", "a"};
    float f[4] = {0, 0, 0, 1};
    if (!detail::ReadFloats(j, f, 3, 4, kKeys, r, "[r, g, b, a]")) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  static nlohmann::json Write(const Color& v, FieldWriter&) { return {v.r, v.g, v.b, v.a}; }
  static void Copy(const Color& from, Color& to, FieldCopier&) { to = from; }
};

template <>
struct FieldCodec<Color32> {
  static bool Read(json::Value j, Color32& out, FieldReader& r) {
    if (j.is_string()) {
      Color c;
      if (!Color::TryParseHtml(std::string(j.as_string()), &c)) {
        r.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + detail::Describe(j));
        return false;
      }
      out = Color32::From(c);
      return true;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) {
      r.Error("expected [r, g, b, a] in 0..255, got " + detail::Describe(j));
      return false;
    }
    uint8_t v[4] = {0, 0, 0, 255};
    bool ok = true;
    size_t i = 0;
    for (json::Value e : j.elements()) {
      r.PushIndex(i);
      ok = FieldCodec<uint8_t>::Read(e, v[i], r) && ok;
      r.PopField();
      ++i;
    }
    if (ok) out = {v[0], v[1], v[2], v[3]};
    return ok;
  }
  static nlohmann::json Write(const Color32& v, FieldWriter&) { return {v.r, v.g, v.b, v.a}; }
  static void Copy(const Color32& from, Color32& to, FieldCopier&) { to = from; }
};

template <>
struct FieldCodec<Rect> {
  static bool Read(json::Value j, Rect& out, FieldReader& r) {
    static const char* const kKeys[] = {"x", "y", "width", "height"};
    float f[4] = {0, 0, 0, 0};
    if (!detail::ReadFloats(j, f, 4, 4, kKeys, r, "[x, y, width, height]")) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  static nlohmann::json Write(const Rect& v, FieldWriter&) { return {v.x, v.y, v.width, v.height}; }
  static void Copy(const Rect& from, Rect& to, FieldCopier&) { to = from; }
};

template <typename X>
struct FieldCodec<std::vector<X>> {
  static bool Read(json::Value j, std::vector<X>& out, FieldReader& r) {
    if (!j.is_array()) {
      r.Error("expected a list, got " + detail::Describe(j));
      return false;
    }
    std::vector<X> v;
    v.reserve(j.size());
    bool ok = true;
    size_t i = 0;
    for (json::Value e : j.elements()) {
      X item{};
      r.PushIndex(i++);
      ok = FieldCodec<X>::Read(e, item, r) && ok;
      r.PopField();
      v.push_back(std::move(item));
    }
    if (ok) out = std::move(v);
    return ok;
  }
  static nlohmann::json Write(const std::vector<X>& v, FieldWriter& w) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& x : v) a.push_back(FieldCodec<X>::Write(x, w));
    return a;
  }
  static void Copy(const std::vector<X>& from, std::vector<X>& to, FieldCopier& c) {
    std::vector<X> v(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
      X item = from[i];
      FieldCodec<X>::Copy(from[i], item, c);
      v[i] = std::move(item);
    }
    to = std::move(v);
  }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
  static bool Read(json::Value j, Ref<SceneObject>& out, FieldReader& r);
  static nlohmann::json Write(const Ref<SceneObject>& v, FieldWriter& w);
  static void Copy(const Ref<SceneObject>& from, Ref<SceneObject>& to, FieldCopier& c) {
    to = Ref<SceneObject>(c.Remap(from.get()));
  }
};

namespace detail {
// Reads {"ref": path, "component": type} (or a bare path) into the list of
// candidate components; false with an error recorded when it cannot.
bool ReadComponentRef(json::Value j, FieldReader& r, std::vector<Component*>* out,
                      bool* is_null);
nlohmann::json WriteComponentRef(const Component* c, FieldWriter& w);
}  // namespace detail

template <typename C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool Read(json::Value j, Ref<C>& out, FieldReader& r) {
    std::vector<Component*> candidates;
    bool is_null = false;
    if (!detail::ReadComponentRef(j, r, &candidates, &is_null)) return false;
    if (is_null) {
      out.reset();
      return true;
    }
    for (Component* c : candidates)
      if (auto* t = dynamic_cast<C*>(c)) {
        out = Ref<C>(t);
        return true;
      }
    r.Error("object " + detail::Describe(j) + " has no component of the wanted type");
    return false;
  }
  static nlohmann::json Write(const Ref<C>& v, FieldWriter& w) {
    return detail::WriteComponentRef(v.get(), w);
  }
  static void Copy(const Ref<C>& from, Ref<C>& to, FieldCopier& c) {
    to = Ref<C>(dynamic_cast<C*>(c.Remap(from.get())));
  }
};

template <typename A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static bool Read(json::Value j, std::shared_ptr<A>& out, FieldReader& r) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    bool prefab_ref = false;
    std::string path = detail::AssetPathOf(j, &prefab_ref);
    if (path.empty()) {
      r.Error("expected an asset path or {\"asset\": path}, got " + detail::Describe(j));
      return false;
    }
    auto a = r.LoadAsset(path, AssetTypeQuery::Of<A>());
    if (!a) return false;
    out = std::dynamic_pointer_cast<A>(a);
    return true;
  }
  static nlohmann::json Write(const std::shared_ptr<A>& v, FieldWriter&) {
    if (!v) return nullptr;
    return {{"asset", v->path()}};
  }
  static void Copy(const std::shared_ptr<A>& from, std::shared_ptr<A>& to, FieldCopier&) {
    to = from;
  }
};

}  // namespace engine
