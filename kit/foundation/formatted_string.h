#pragma once
// A format text with its arguments, turned into text only when asked
// ("{0}", "{1}", ... as WimoLogger::FormatText reads them).

#include <string>
#include <utility>
#include <vector>

namespace WimoWORKS {

class FormattedString {
 public:
  FormattedString() = default;
  FormattedString(std::string _format, std::vector<std::string> _args)
      : format(std::move(_format)), args(std::move(_args)) {}

  std::string ToString() const;

  std::string format;
  std::vector<std::string> args;
};

}  // namespace WimoWORKS
