/*
 * Formats the stored time with calendar arithmetic alone, without a time zone conversion, because
 * `date` already holds local time.
 */
#include "kit/foundation/diagnostics/sdk_log.h"

#include <chrono>
#include <cstdio>

namespace WimoWORKS {

std::string SDKLog::DateText() const {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(date.time_since_epoch()).count();
  auto day_ms = ms % 86400000;
  // C++ remainders keep the sign: 1 ms before the epoch gives -1, which becomes 86399999, or
  // 23:59:59.999 of the day that floor picks.
  if (day_ms < 0) day_ms += 86400000;
  const year_month_day ymd{floor<days>(sys_time<milliseconds>(milliseconds(ms)))};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld.%03lld", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()),
                static_cast<long long>(day_ms / 3600000),
                static_cast<long long>(day_ms / 60000 % 60),
                static_cast<long long>(day_ms / 1000 % 60), static_cast<long long>(day_ms % 1000));
  return text;
}

}  // namespace WimoWORKS
