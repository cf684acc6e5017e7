#pragma once
// The stored text of a date: the signed decimal text of a 64-bit binary date.
// Ticks are 100 ns since 0001-01-01 00:00:00. A local time has the top bit
// set, bit 62 set when it lies in an hour the clocks repeat, and the UTC
// ticks in the low 62 bits; a value without the top bit is a plain tick
// count ("0" is 0001-01-01). Local times follow engine::Time's time zone.

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class BinaryDate {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10000;
  static constexpr int64_t kTicksPerMinute = 600000000;
  // Ticks of 1970-01-01 00:00:00.
  static constexpr int64_t kUnixEpochTicks = 621355968000000000;
  // Ticks of 9999-12-31 23:59:59.9999999, the last valid date.
  static constexpr int64_t kMaxTicks = 3155378975999999999;

  // The text for the local time at the UTC instant `utc_ms`.
  static std::string LocalTimeText(int64_t utc_ms);
  // The local wall time of a stored text, in ticks; none when the text is
  // not a valid binary date.
  static std::optional<int64_t> LocalTicksOf(const std::string& text);
  // The local wall time now, in ticks.
  static int64_t LocalTicksNow();
};

}  // namespace game
