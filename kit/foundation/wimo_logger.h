#pragma once
// The kit's one door to the platform log. Messages are written exactly as
// given; each component writes its own prefix. A non-empty tag is written in
// front of the message as "tag: message", as the platform's tagged log does.
// The engine's log has no notion of a context object, so `context` is only
// accepted for the callers' sake.
//
// Thread-safety: the log operations may be called from any thread (the
// engine queues lines of other threads for the main thread). The LogConfig
// property is for the main thread.

#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/static_reset.h"
#include "kit/foundation/log_config.h"

namespace engine {
class Object;
}

namespace WimoWORKS::Logging {

class WimoLogger {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static void Log(const std::string& message, const std::string& tag = "",
                  const engine::Object* context = nullptr);
  static void LogWarning(const std::string& message, const std::string& tag = "",
                         const engine::Object* context = nullptr);
  static void LogError(const std::string& message, const std::string& tag = "",
                       const engine::Object* context = nullptr);
  static void LogException(const std::exception& exception,
                           const engine::Object* context = nullptr);

  // Writes `format` with "{0}", "{1}", ... replaced by the arguments.
  template <typename... A>
  static void LogFormat(engine::LogType logType, const std::string& format, const A&... args) {
    std::vector<std::string> texts;
    (texts.push_back(ToText(args)), ...);
    Write(logType, FormatText(format, texts), "");
  }

  // Replaces "{n}" by args[n]; "{{" and "}}" stand for braces. A placeholder
  // without an argument is kept as written.
  static std::string FormatText(const std::string& format, const std::vector<std::string>& args);

  // The mask asset: the packaged "LogConfig" settings asset when the build
  // ships one (the demo ships none), else a fresh mask with every flag (a
  // warning when the packaged one is broken); kept for later calls, until
  // `logConfig` is reset.
  static LogConfig* GetLogConfig();
  static inline std::shared_ptr<LogConfig> logConfig;

 private:
  static void Write(engine::LogType type, const std::string& message, const std::string& tag);
  template <typename T>
  static std::string ToText(const T& v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
};

}  // namespace WimoWORKS::Logging
