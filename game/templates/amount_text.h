#pragma once
// Coin amounts as the scenes show and author them.

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A whole decimal number with an optional sign, spaces around it allowed;
// nothing for anything else or a number beyond int.
inline std::optional<int> ParseWholeNumber(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The text form of an amount: whole numbers without decimals, others in
// the shortest form that reads back as the same float.
inline std::string FormatAmount(float value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f)
    return std::to_string(static_cast<long long>(value));
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace game
