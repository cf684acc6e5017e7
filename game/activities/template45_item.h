#pragma once
// The saved records of decorate and dress-up scenes and their text form.
//
// A record is written as a compact JSON object with its five fields in
// order: integers in decimal, doubles as the shortest text that reads back
// to the same value. Readers accept any JSON number for any field.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// One used item: what is worn (dress-up) or placed (decorate).
struct Template45Item {
  std::int32_t category = 0;
  double pos_x = 0;
  double pos_y = 0;
  std::int32_t item_index = 0;
  double depth_index = 0;

  std::string ToText() const;
  void AppendText(std::string& out) const;
  // False (record untouched) unless `text` is an object with five numbers.
  static bool FromText(std::string_view text, Template45Item& out);

  friend bool operator==(const Template45Item&, const Template45Item&) = default;
};

// One bought cell; the positions and depth are always 0.
struct Template45Purchase {
  std::int32_t category = 0;
  std::int32_t pos_x = 0;
  std::int32_t pos_y = 0;
  std::int32_t item_index = 0;
  std::int32_t depth_index = 0;

  std::string ToText() const;
  static bool FromText(std::string_view text, Template45Purchase& out);

  friend bool operator==(const Template45Purchase&, const Template45Purchase&) = default;
};

// Rounds to 3 decimal places, exact ties to the even digit.
double RoundToThousandths(double v);

}  // namespace game
