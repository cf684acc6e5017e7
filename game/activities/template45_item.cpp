/*
 * Converts saved item and purchase records to JSON text and back. Both types write through the
 * same append helpers and read through ReadFields, which fills an array in field order that each
 * FromText then converts to its own number types. RoundToThousandths stands apart, and the
 * conversions do not call it.
 */
#include "game/activities/template45_item.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/json_reader.h"

namespace game {

namespace {

void AppendInt(std::string& out, std::int32_t v) {
  // Room for the longest value, "-2147483648" with 11 characters, so to_chars cannot fail. It
  // writes no terminator, hence the append up to `r.ptr`.
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Shortest text that reads back to `v`; JSON has no text for NaN or infinity.
void AppendDouble(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

std::int32_t ToInt32(const engine::json::Value& v) {
  const std::int64_t i = v.as_int64();
  // Clamps, because a plain narrowing cast would wrap: 3000000000 becomes 2147483647, not a
  // negative number.
  if (i > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (i < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(i);
}

// The five numbers of a record object, in field order; false when one is missing.
bool ReadFields(std::string_view text, engine::json::Value (&out)[5], engine::json::Document& doc) {
  static constexpr std::string_view kNames[5] = {"category", "pos_x", "pos_y", "item_index",
                                                 "depth_index"};
  if (!doc.Parse(text) || !doc.root().is_object()) return false;
  for (int i = 0; i < 5; ++i) {
    // Looked up by name, so the order in the text is free and extra members are ignored; a missing
    // one fails the number test below.
    out[i] = doc.root().find(kNames[i]);
    if (!out[i].is_number()) return false;
  }
  return true;
}

}  // namespace

void Template45Item::AppendText(std::string& out) const {
  out += "{\"category\":";
  AppendInt(out, category);
  out += ",\"pos_x\":";
  AppendDouble(out, pos_x);
  out += ",\"pos_y\":";
  AppendDouble(out, pos_y);
  out += ",\"item_index\":";
  AppendInt(out, item_index);
  out += ",\"depth_index\":";
  AppendDouble(out, depth_index);
  out += '}';
}

std::string Template45Item::ToText() const {
  std::string out;
  out.reserve(80);
  AppendText(out);
  return out;
}

bool Template45Item::FromText(std::string_view text, Template45Item& out) {
  engine::json::Document doc;
  engine::json::Value f[5];
  if (!ReadFields(text, f, doc)) return false;
  out.category = ToInt32(f[0]);
  out.pos_x = f[1].as_double();
  out.pos_y = f[2].as_double();
  out.item_index = ToInt32(f[3]);
  out.depth_index = f[4].as_double();
  return true;
}

// Uses the same member names as an item, so either reader accepts the other's text; this type
// narrows positions and depth to integers.
std::string Template45Purchase::ToText() const {
  std::string out;
  out.reserve(72);
  out += "{\"category\":";
  AppendInt(out, category);
  out += ",\"pos_x\":";
  AppendInt(out, pos_x);
  out += ",\"pos_y\":";
  AppendInt(out, pos_y);
  out += ",\"item_index\":";
  AppendInt(out, item_index);
  out += ",\"depth_index\":";
  AppendInt(out, depth_index);
  out += '}';
  return out;
}

bool Template45Purchase::FromText(std::string_view text, Template45Purchase& out) {
  engine::json::Document doc;
  engine::json::Value f[5];
  if (!ReadFields(text, f, doc)) return false;
  out.category = ToInt32(f[0]);
  out.pos_x = ToInt32(f[1]);
  out.pos_y = ToInt32(f[2]);
  out.item_index = ToInt32(f[3]);
  out.depth_index = ToInt32(f[4]);
  return true;
}

double RoundToThousandths(double v) {
  if (!std::isfinite(v)) return v;
  // Exact for values widened from float (24 + 10 bits fit the long double).
  const long double scaled = static_cast<long double>(v) * 1000.0L;
  // In the default rounding mode rint sends ties to the even number: 0.0625 scales to 62.5 and
  // gives 0.062, while 0.1875 scales to 187.5 and gives 0.188.
  return static_cast<double>(std::rint(scaled)) / 1000.0;
}

}  // namespace game
