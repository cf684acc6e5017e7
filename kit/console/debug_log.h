#pragma once
// One captured log message with the active scene and the local time at
// which it was captured.

#include <string>

#include "engine/core/application.h"
#include "engine/core/time.h"

namespace WimoWORKS {

class DebugLog {
 public:
  DebugLog() = default;
  // Takes the active scene's name and the local time now.
  DebugLog(std::string _logString, std::string _stackTrace, engine::LogType _type);

  // Appends `time` as "yyyy-MM-dd HH:mm:ss.fff".
  static void AppendTime(std::string& out, engine::Time::WallTime time);
  static std::string TimeText(engine::Time::WallTime time);

  std::string sceneName;
  engine::Time::WallTime time{};
  std::string logString;
  std::string stackTrace;
  engine::LogType type = engine::LogType::Log;
};

}  // namespace WimoWORKS
