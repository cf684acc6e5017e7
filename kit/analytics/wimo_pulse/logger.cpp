/*
 * Wraps a message in a colour tag and passes it to the service log with its arguments still
 * separate. The three public calls differ in colour, and LogInfo also stops early while the
 * console is closed. Write makes the colour argument 0, so it has to renumber the message's own
 * placeholders to match the longer argument list.
 */
#include "kit/analytics/wimo_pulse/logger.h"

#include <vector>

#include "kit/console/debug_console.h"
#include "kit/foundation/formatted_string.h"
#include "kit/foundation/diagnostics/sdk_debug.h"

namespace WimoWORKS::WimoPulse {

bool Logger::InfoEnabled() {
  return DebugConsole::console_open;
}

void Logger::Write(const char* color, std::string_view format,
                   std::initializer_list<std::string_view> args) {
  // "<color=#{0}>{1}</color>" with the message's own arguments after the colour.
  std::string wrapped = "<color=#{0}>";
  // The two tags take 20 characters; the other 4 leave room for indexes that gain a digit, as {9}
  // does on becoming {10}.
  wrapped.reserve(format.size() + 24);
  // Shift the message's placeholders by one: {0} becomes {1}, and so on.
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // A doubled brace is an escaped literal, so both characters are copied and skipped together;
    // otherwise "{{0}}" would be renumbered as a placeholder.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      wrapped.append(2, c);
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = format.find('}', i);
      size_t index = 0;
      // Only braces around plain digits count as a placeholder. "{}", "{name}" or an unclosed '{'
      // falls through and is copied character by character.
      bool digits = close != std::string_view::npos && close > i + 1;
      for (size_t k = i + 1; digits && k < close; ++k) {
        if (format[k] < '0' || format[k] > '9')
          digits = false;
        else
          index = index * 10 + static_cast<size_t>(format[k] - '0');
      }
      if (digits) {
        wrapped += "{" + std::to_string(index + 1) + "}";
        i = close;
        continue;
      }
    }
    wrapped.push_back(c);
  }
  wrapped += "</color>";
  std::vector<std::string> all;
  all.reserve(args.size() + 1);
  // The colour must come first: "{0} of {1}" has become "{1} of {2}", so the caller's arguments
  // start at index 1.
  all.emplace_back(color);
  for (std::string_view a : args) all.emplace_back(a);
  SDKDebug::LogFormattedString(SDKDebug::ServiceName::WimoPulse,
                               FormattedString(std::move(wrapped), std::move(all)));
}

void Logger::LogInfo(std::string_view format, std::initializer_list<std::string_view> args) {
  if (!InfoEnabled()) return;
  Write(COLOR_GRAY, format, args);
}

void Logger::LogRequest(std::string_view format, std::initializer_list<std::string_view> args) {
  Write(COLOR_GREEN, format, args);
}

void Logger::LogError(std::string_view format, std::initializer_list<std::string_view> args) {
  Write(COLOR_RED, format, args);
}

}  // namespace WimoWORKS::WimoPulse
