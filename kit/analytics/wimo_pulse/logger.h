#pragma once
// The analytics client's colour-tagged lines in its service log (WimoPulse).
// Errors and request bodies are always written; information lines only while
// the developer console is open. Arguments are kept apart from the format and
// joined only when the line is shown. Main thread.

#include <initializer_list>
#include <string>
#include <string_view>

namespace WimoWORKS::WimoPulse {

class Logger {
 public:
  static constexpr const char* COLOR_RED = "FF0000";
  static constexpr const char* COLOR_GRAY = "808080";
  static constexpr const char* COLOR_GREEN = "00FF00";

  static void LogInfo(std::string_view format, std::initializer_list<std::string_view> args);
  static void LogRequest(std::string_view format, std::initializer_list<std::string_view> args);
  static void LogError(std::string_view format, std::initializer_list<std::string_view> args);
  // Information lines are written (the console's open state).
  static bool InfoEnabled();

 private:
  static void Write(const char* color, std::string_view format,
                    std::initializer_list<std::string_view> args);
};

}  // namespace WimoWORKS::WimoPulse
