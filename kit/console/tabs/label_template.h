#pragma once
// Placeholders in the authored texts of console rows.

#include <string>
#include <string_view>

namespace WimoWORKS {

inline void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
  if (placeholder.empty()) return;
  size_t at = 0;
  while ((at = text.find(placeholder, at)) != std::string::npos) {
    text.replace(at, placeholder.size(), value);
    at += value.size();
  }
}

}  // namespace WimoWORKS
