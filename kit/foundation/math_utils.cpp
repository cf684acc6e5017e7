/*
 * Reads numbers from text in up to three ways. Plain decimals take a quick route without any
 * culture; text with both '.' and ',' is tried against cultures until one accepts it; the rest is
 * read as invariant after commas become dots. The culture found by a search is remembered in
 * MathUtils::culture_info and shared by the float and double forms.
 */
#include "kit/foundation/math_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "kit/foundation/wimo_logger.h"

namespace WimoWORKS {

namespace {

// The type of `out` picks the culture call at compile time; a failure is logged here, so callers
// just move on to the next attempt.
template <typename T>
bool TryCulture(const CultureInfo& c, const std::string& text, unsigned styles, T* out,
                const char* log_prefix) {
  std::string error;
  bool ok;
  if constexpr (std::is_same_v<T, float>)
    ok = c.TryParseFloat(text, styles, out, &error);
  else
    ok = c.TryParseDouble(text, styles, out, &error);
  if (!ok) Logging::WimoLogger::Log(log_prefix + error);
  return ok;
}

// Plain decimal text ("-12", "3.25"): what every culture reads the same way
// and the invariant read below gives as from_chars does.
bool IsPlainDecimal(const std::string& text) {
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  const size_t int_start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // At least one digit is needed before the point and, below, one after it: "-", ".5" and "5." are
  // not plain and go the culture way.
  if (i == int_start) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  const size_t frac_start = ++i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i > frac_start && i == text.size();
}

template <typename T>
T Parse(const std::string& text, T default_val, const char* log_prefix) {
  T value{};
  if (IsPlainDecimal(text)) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Accepted only if the whole text was used and the value fits the type; otherwise the slower
    // reads decide.
    if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return value;
  }
  // With both marks present, which one is the decimal mark depends on the culture: "1.234,5" or
  // "1,234.5". The current culture goes first, then the remembered one, then the full list in
  // order.
  if (text.find('.') != std::string::npos && text.find(',') != std::string::npos) {
    const unsigned styles = NumberStyles::FloatWithThousands;
    if (TryCulture(CultureInfo::CurrentCulture(), text, styles, &value, log_prefix)) return value;
    if (MathUtils::culture_info &&
        TryCulture(*MathUtils::culture_info, text, styles, &value, log_prefix))
      return value;
    for (const CultureInfo& c : CultureInfo::GetCultures()) {
      if (TryCulture(c, text, styles, &value, log_prefix)) {
        // Keeps the address of the list's own element, so the list must stay alive and in place as
        // long as the pointer is used.
        MathUtils::culture_info = &c;
        return value;
      }
    }
    return default_val;
  }
  // A comma without a dot counts as the decimal mark: "1,5" is read as 1.5, and "1,234" as 1.234,
  // not as a thousand.
  std::string dotted = text;
  std::replace(dotted.begin(), dotted.end(), ',', '.');
  if (TryCulture(CultureInfo::InvariantCulture(), dotted, NumberStyles::Any, &value, log_prefix))
    return value;
  return default_val;
}

}  // namespace

double MathUtils::ParseDouble(const std::string& _double_string, double default_val) {
  return Parse(_double_string, default_val, "ParseDouble parse failed with error: ");
}

float MathUtils::ParseFloat(const std::string& _float_string, float default_val) {
  float v = Parse(_float_string, default_val, "ParseFloat parse failed with error: ");
  // NaN can come out of a successful parse, so it needs its own check.
  return std::isnan(v) ? default_val : v;
}

}  // namespace WimoWORKS
