#pragma once
// One service log line.

#include <string>

#include "engine/core/time.h"
#include "kit/console/sdk_debug.h"

namespace WimoWORKS {

class SDKLog {
 public:
  SDKLog(SDKDebug::ServiceName _service_name, std::string _message)
      : service_name(_service_name), message(std::move(_message)), date(engine::Time::LocalNow()) {}

  SDKDebug::ServiceName service_name;
  std::string message;
  engine::Time::WallTime date;  // local time the line was written
};

}  // namespace WimoWORKS
