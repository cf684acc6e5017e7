#pragma once
// UTF-8 checks shared by the writers that must never emit broken text.

#include <cstddef>
#include <string>
#include <string_view>

namespace WimoWORKS::Utf8 {

// Length of the valid UTF-8 sequence that starts at s[i] (1 for ASCII), or 0
// when the byte there does not start one (overlong forms and surrogates
// included). i < s.size().
size_t SequenceLength(std::string_view s, size_t i);

// `s` with every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string Valid(const std::string& s);

}  // namespace WimoWORKS::Utf8
