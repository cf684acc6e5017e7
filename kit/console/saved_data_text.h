#pragma once
// Small text helpers of the Saved Data tab.

#include <string>
#include <string_view>

namespace WimoWORKS {

class SavedDataText {
 public:
  // Without white space at both ends.
  static std::string Trim(std::string_view text) {
    const char* ws = " \t\n\r\f\v";
    const size_t b = text.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const size_t e = text.find_last_not_of(ws);
    return std::string(text.substr(b, e - b + 1));
  }
  static bool IsBlank(std::string_view text) { return Trim(text).empty(); }
};

}  // namespace WimoWORKS
