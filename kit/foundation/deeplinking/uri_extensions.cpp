#include "kit/foundation/deeplinking/uri_extensions.h"

#include <cctype>

namespace WimoWORKS {

namespace {
bool IsWord(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
}  // namespace

// Matches [?&](\w[\w.]*)=([^?&]+) by hand, left to right as a regex search
// would: links are outside input, and a backtracking regex engine can run out
// of stack on a long one.
std::optional<std::map<std::string, std::string>> UriExtensions::ParseQueryString(const Uri& uri) {
  const std::string text = uri.PathAndQuery();
  std::map<std::string, std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '?' && text[i] != '&') {
      ++i;
      continue;
    }
    size_t name_begin = i + 1, j = name_begin;
    if (j < text.size() && IsWord(text[j])) {
      ++j;
      while (j < text.size() && (IsWord(text[j]) || text[j] == '.')) ++j;
      if (j < text.size() && text[j] == '=') {
        size_t value_begin = j + 1, k = value_begin;
        while (k < text.size() && text[k] != '?' && text[k] != '&') ++k;
        if (k > value_begin) {
          std::string name = text.substr(name_begin, j - name_begin);
          if (!out.emplace(std::move(name), text.substr(value_begin, k - value_begin)).second)
            return std::nullopt;
          i = k;
          continue;
        }
      }
    }
    ++i;
  }
  return out;
}

}  // namespace WimoWORKS
