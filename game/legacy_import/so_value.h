#pragma once
// One value of a ".sol" file: its key, its AMF3 marker and the field of that
// type; the other fields keep their zero values.

#include <cstdint>
#include <string>

namespace game {

struct SOValue {
  // AMF3 markers the reader understands.
  static constexpr uint8_t kFalse = 2;
  static constexpr uint8_t kTrue = 3;
  static constexpr uint8_t kInteger = 4;
  static constexpr uint8_t kDouble = 5;
  static constexpr uint8_t kString = 6;

  std::string key;
  uint8_t type = 0;  // 0 for the empty value
  std::string string_val;
  bool bool_val = false;
  int32_t int_val = 0;
  double double_val = 0;

  bool operator==(const SOValue&) const = default;
};

}  // namespace game
