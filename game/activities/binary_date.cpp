/*
 * Converts between UTC milliseconds, the stored text of a binary date and local wall time in
 * ticks. Writing keeps the UTC ticks and flags them as local; reading masks the flags off and adds
 * the zone's offset for that instant, so results can be compared with LocalTicksNow.
 */
#include "game/activities/binary_date.h"

#include <cerrno>
#include <cstdlib>

#include "engine/core/time.h"

namespace game {

namespace {

constexpr uint64_t kLocalBit = 1ull << 63;
constexpr uint64_t kAmbiguousBit = 1ull << 62;
constexpr uint64_t kTicksMask = kAmbiguousBit - 1;

// Rounds towards minus infinity where C++ division rounds towards zero: one tick before 1970 gives
// millisecond -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

std::string BinaryDate::LocalTimeText(int64_t utc_ms) {
  const int64_t ticks = utc_ms * kTicksPerMillisecond + kUnixEpochTicks;
  uint64_t bits = (uint64_t(ticks) & kTicksMask) | kLocalBit;
  if (engine::Time::timeZone()->IsAmbiguousAt(utc_ms)) bits |= kAmbiguousBit;
  return std::to_string(static_cast<int64_t>(bits));
}

std::optional<int64_t> BinaryDate::LocalTicksOf(const std::string& text) {
  if (text.empty() || text.size() > 24) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // strtoll skips a leading space and accepts a plus sign, so both are refused here.
  if (errno != 0 || end != text.c_str() + text.size() || text[0] == ' ' || text[0] == '+')
    return std::nullopt;
  const uint64_t bits = static_cast<uint64_t>(v);
  const int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  // The 62-bit mask can leave more than the last valid date: "-1" ends here.
  if (ticks > kMaxTicks) return std::nullopt;
  if (!(bits & kLocalBit)) {
    // Plain ticks (or a UTC date): read as they are.
    return ticks;
  }
  const int64_t utc_ms = FloorDiv(ticks - kUnixEpochTicks, kTicksPerMillisecond);
  const int64_t local = ticks + engine::Time::timeZone()->OffsetMinutesAt(utc_ms) * kTicksPerMinute;
  if (local < 0 || local > kMaxTicks) return std::nullopt;
  return local;
}

int64_t BinaryDate::LocalTicksNow() {
  const int64_t utc_ms = engine::Time::UtcMilliseconds();
  return utc_ms * kTicksPerMillisecond + kUnixEpochTicks +
         engine::Time::timeZone()->OffsetMinutesAt(utc_ms) * kTicksPerMinute;
}

}  // namespace game
