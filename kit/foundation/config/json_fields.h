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
// Reading (`from_json`): the value must be a JSON object; a member that is
// missing or null keeps the field's current value (the default set by the
// record's initialisers); members no record declares are ignored. A member of
// the wrong type, or a number that does not fit its field, throws
// `JsonFieldError` whose text names the member's path
// ("settings.ab_tests.tests[2].percentage: ..."). Callers that parse outside
// input catch it at their boundary.
//
// Writing (`to_json`): every field by name, nested records as objects.

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace WimoWORKS {

template <typename T>
concept JsonRecord = requires {
  requires T::kJsonRecord;
};

class JsonFieldError : public std::runtime_error {
 public:
  JsonFieldError(std::string path, const std::string& message)
      : std::runtime_error(path.empty() ? message : path + ": " + message),
        path_(std::move(path)),
        message_(message) {}
  // The same error seen from the enclosing member or list element.
  JsonFieldError Under(const std::string& outer) const {
    std::string p = outer;
    if (!path_.empty()) p += (path_[0] == '[' ? "" : ".") + path_;
    return JsonFieldError(p, message_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string message_;
};

namespace json_fields {

inline std::string Describe(const nlohmann::json& j) {
  return j.type_name();
}

inline void ReadValue(const nlohmann::json& j, bool& out) {
  if (!j.is_boolean())
    throw JsonFieldError("", std::string("expected a boolean, got ") + Describe(j));
  out = j.get<bool>();
}

inline void ReadValue(const nlohmann::json& j, int& out) {
  if (j.is_number_integer()) {
    // Signed and unsigned integers alike; reject what does not fit an int.
    if (j.is_number_unsigned()) {
      auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        throw JsonFieldError("", "integer out of range");
      out = static_cast<int>(u);
      return;
    }
    auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
      throw JsonFieldError("", "integer out of range");
    out = static_cast<int>(i);
    return;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (!std::isfinite(d) || d <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0 ||
        d >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0)
      throw JsonFieldError("", "integer out of range");
    out = static_cast<int>(d);  // toward zero
    return;
  }
  throw JsonFieldError("", std::string("expected an integer, got ") + Describe(j));
}

inline void ReadValue(const nlohmann::json& j, double& out) {
  if (!j.is_number())
    throw JsonFieldError("", std::string("expected a number, got ") + Describe(j));
  out = j.get<double>();
}

inline void ReadValue(const nlohmann::json& j, float& out) {
  if (!j.is_number())
    throw JsonFieldError("", std::string("expected a number, got ") + Describe(j));
  double d = j.get<double>();
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    throw JsonFieldError("", "number out of range");
  out = static_cast<float>(d);
}

inline void ReadValue(const nlohmann::json& j, std::string& out) {
  if (!j.is_string())
    throw JsonFieldError("", std::string("expected a string, got ") + Describe(j));
  out = j.get_ref<const std::string&>();
}

template <JsonRecord T>
void ReadValue(const nlohmann::json& j, T& out);

template <typename E>
void ReadValue(const nlohmann::json& j, std::vector<E>& out) {
  if (!j.is_array()) throw JsonFieldError("", std::string("expected an array, got ") + Describe(j));
  std::vector<E> items;
  items.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    E item{};
    const nlohmann::json& element = j[i];
    if (!element.is_null()) {
      try {
        ReadValue(element, item);
      } catch (const JsonFieldError& e) {
        throw e.Under("[" + std::to_string(i) + "]");
      }
    }
    items.push_back(std::move(item));
  }
  out = std::move(items);
}

template <JsonRecord T>
void ReadValue(const nlohmann::json& j, T& out) {
  if (!j.is_object())
    throw JsonFieldError("", std::string("expected an object, got ") + Describe(j));
  T::Fields(out, [&j](const char* key, auto& field) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    try {
      ReadValue(*it, field);
    } catch (const JsonFieldError& e) {
      throw e.Under(key);
    } catch (const nlohmann::json::exception& e) {
      throw JsonFieldError(key, e.what());
    }
  });
}

}  // namespace json_fields

// nlohmann-json hooks, found by argument-dependent lookup for every record.
template <JsonRecord T>
void from_json(const nlohmann::json& j, T& out) {
  json_fields::ReadValue(j, out);
}

template <JsonRecord T>
void to_json(nlohmann::json& j, const T& in) {
  j = nlohmann::json::object();
  T::Fields(in, [&j](const char* key, const auto& field) { j[key] = field; });
}

}  // namespace WimoWORKS
