#pragma once
// One service log line: a finished text or a deferred formatted one, with
// the local date and time it was written.

#include <string>

#include "engine/core/time.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/formatted_string.h"

namespace WimoWORKS {

class SDKLog {
 public:
  using Date = engine::Time::WallTime;

  SDKLog() = default;
  SDKLog(SDKDebug::ServiceName _service_name, std::string _message, Date _date)
      : service_name(_service_name), message(std::move(_message)), date(_date) {}
  SDKLog(SDKDebug::ServiceName _service_name, FormattedString _formattedMessage, Date _date)
      : service_name(_service_name),
        formattedMessage(std::move(_formattedMessage)),
        deferred(true),
        date(_date) {}

  // `message` when the line was given as text, else the formatted text of
  // `formattedMessage`.
  std::string Message() const { return deferred ? formattedMessage.ToString() : message; }
  // `date` as "yyyy-MM-dd HH:mm:ss.fff".
  std::string DateText() const;

  SDKDebug::ServiceName service_name = SDKDebug::ServiceName::WimoAds;
  std::string message;
  FormattedString formattedMessage;
  bool deferred = false;
  Date date{};
};

}  // namespace WimoWORKS
