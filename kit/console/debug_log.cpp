/*
 * Captures a message together with its scene and time, and turns such times into fixed-width text.
 * AppendTime does the formatting into a caller's string, and TimeText wraps it for callers that
 * want a new one.
 */
#include "kit/console/debug_log.h"

#include <chrono>
#include <cstdio>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace WimoWORKS {

DebugLog::DebugLog(std::string _logString, std::string _stackTrace, engine::LogType _type)
    : sceneName(engine::SceneManager::GetActiveScene().name()),
      time(engine::Time::LocalNow()),
      logString(std::move(_logString)),
      stackTrace(std::move(_stackTrace)),
      type(_type) {}

void DebugLog::AppendTime(std::string& out, engine::Time::WallTime t) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  // Rounding down rather than toward zero keeps day_ms non-negative before 1970: -1 ms belongs to
  // the previous day and leaves 86399999, printed as 23:59:59.999.
  const sys_days day = floor<days>(sys_time<milliseconds>(milliseconds(ms)));
  long long day_ms = ms - duration_cast<milliseconds>(day.time_since_epoch()).count();
  const year_month_day ymd{day};
  char text[40];
  // A day_ms of 3723004 gives 01:02:03.004.
  const int n =
      std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld.%03lld",
                    int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()), day_ms / 3600000,
                    day_ms / 60000 % 60, day_ms / 1000 % 60, day_ms % 1000);
  // snprintf returns the full length even when it had to cut the text, so the count is limited to
  // the characters really in the buffer.
  if (n > 0) out.append(text, size_t(n) < sizeof text ? size_t(n) : sizeof text - 1);
}

std::string DebugLog::TimeText(engine::Time::WallTime t) {
  std::string out;
  AppendTime(out, t);
  return out;
}

}  // namespace WimoWORKS
