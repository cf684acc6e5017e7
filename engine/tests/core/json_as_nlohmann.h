#pragma once
// A value of the engine's JSON reader as nlohmann's tree (a key given twice:
// the last one), for comparing the two readers in tests and fuzzing.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json_reader.h"

namespace engine::json::testing {

inline nlohmann::json ToNlohmann(Value v) {
  switch (v.type()) {
    case Type::Null:
      return nullptr;
    case Type::Bool:
      return v.as_bool();
    case Type::Int:
      return v.as_int64();
    case Type::Uint:
      return v.as_uint64();
    case Type::Double:
      return v.as_double();
    case Type::String:
      return std::string(v.as_string());
    case Type::Array: {
      nlohmann::json a = nlohmann::json::array();
      for (Value e : v.elements()) a.push_back(ToNlohmann(e));
      return a;
    }
    case Type::Object: {
      nlohmann::json o = nlohmann::json::object();
      for (auto m : v.members()) o[std::string(m.key())] = ToNlohmann(m.value());
      return o;
    }
  }
  return nullptr;
}

}  // namespace engine::json::testing
