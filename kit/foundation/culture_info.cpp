/*
 * Parses and formats numbers, percentages and dates by the rules of a fixed table of cultures. The
 * table is built on first use and then stays unchanged, so pointers into it serve both as lookup
 * results and as the process-wide current culture. Number parsing rewrites the text into a
 * culture-neutral form that std::from_chars can read, while dates are read by a cursor that
 * follows the culture's field order. Percent and custom formats round a decimal digit string, and
 * the general and round-trip formats take std::to_chars output and swap in the culture's
 * separator. A failed parse returns false and leaves the output value untouched.
 */
#include "kit/foundation/culture_info.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/time.h"

namespace WimoWORKS {

namespace {

const char* const kNumberFormatError = "Input string was not in a correct format.";

// Fills the symbols that most rows share; BuildTable overwrites the exceptions, such as the
// invariant culture's infinity words and some percent patterns, after the call.
CultureInfo Make(std::string name, std::string dec, std::vector<std::string> groups,
                 std::string currency, DateOrder order, std::string am = "", std::string pm = "") {
  CultureInfo c;
  c.name = std::move(name);
  c.decimal_separator = std::move(dec);
  c.group_separators = std::move(groups);
  c.currency_symbol = std::move(currency);
  c.nan_symbol = "NaN";
  c.positive_infinity_symbol = "\u221E";
  c.negative_infinity_symbol = "-\u221E";
  c.date_order = order;
  c.am_designator = std::move(am);
  c.pm_designator = std::move(pm);
  return c;
}

// Row order matters in one place: InvariantCulture returns the front row, so the invariant culture
// must stay first.
std::vector<CultureInfo> BuildTable() {
  using D = DateOrder;
  // Parsing accepts every separator in the list, but formatting writes the first one, so the
  // narrow no-break space leads and the other two serve typed or pasted input.
  const std::vector<std::string> space = {"\u202F", "\u00A0", " "};
  std::vector<CultureInfo> t;
  CultureInfo inv = Make("", ".", {","}, "\u00A4", D::MonthDayYear, "AM", "PM");
  inv.positive_infinity_symbol = "Infinity";
  inv.negative_infinity_symbol = "-Infinity";
  // FormatPercent replaces each 'n' in the pattern with the number and copies the other
  // characters, so a pattern cannot hold a literal 'n'.
  inv.percent_pattern = "n %";
  t.push_back(inv);
  t.push_back(Make("de-DE", ",", {"."}, "\u20AC", D::DayMonthYear));
  t.back().percent_pattern = "n\u00A0%";
  t.push_back(Make("en-GB", ".", {","}, "\u00A3", D::DayMonthYear, "am", "pm"));
  t.push_back(Make("en-US", ".", {","}, "$", D::MonthDayYear, "AM", "PM"));
  t.push_back(Make("es-ES", ",", {"."}, "\u20AC", D::DayMonthYear));
  t.back().percent_pattern = "n\u00A0%";
  t.push_back(Make("fr-FR", ",", space, "\u20AC", D::DayMonthYear));
  t.back().percent_pattern = "n\u202F%";
  t.push_back(Make("it-IT", ",", {"."}, "\u20AC", D::DayMonthYear));
  t.push_back(Make("ja-JP", ".", {","}, "\uFFE5", D::YearMonthDay, "\u5348\u524D", "\u5348\u5F8C"));
  t.push_back(Make("nl-NL", ",", {"."}, "\u20AC", D::DayMonthYear));
  t.push_back(Make("pl-PL", ",", space, "z\u0142", D::DayMonthYear));
  t.push_back(Make("pt-BR", ",", {"."}, "R$", D::DayMonthYear));
  t.push_back(Make("ru-RU", ",", space, "\u20BD", D::DayMonthYear));
  t.back().percent_pattern = "n\u00A0%";
  t.push_back(Make("tr-TR", ",", {"."}, "\u20BA", D::DayMonthYear, "\u00D6\u00D6", "\u00D6S"));
  t.back().percent_pattern = "%n";
  return t;
}

// Built on the first call, which makes it usable from other static initialisers. Find and Current
// hand out pointers to its elements, so the vector must not change afterwards.
const std::vector<CultureInfo>& Table() {
  static const std::vector<CultureInfo> table = BuildTable();
  return table;
}

// Returns a reference to the pointer itself so that SetCurrentCulture can assign through it.
// CurrentCulture dereferences it unchecked, so the table must keep an en-US row.
const CultureInfo*& Current() {
  static const CultureInfo* current = CultureInfo::Find("en-US");
  return current;
}

bool IsWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Folds ASCII letters only and ignores the C locale; bytes of multi-byte UTF-8 characters pass
// through unchanged.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// `at` must not exceed s.size(), or the unsigned subtraction wraps. An empty prefix matches
// nothing; otherwise an empty designator would be found in every time.
bool StartsWithIgnoreCase(std::string_view s, size_t at, std::string_view prefix) {
  return !prefix.empty() && s.size() - at >= prefix.size() &&
         EqualsIgnoreCase(s.substr(at, prefix.size()), prefix);
}

// Compares whole byte sequences because separators and currency symbols can be several UTF-8 bytes
// long; callers then advance by the token's size. The empty-token guard stops a match that would
// advance by nothing and loop forever.
bool Matches(std::string_view s, size_t at, std::string_view token) {
  return !token.empty() && s.substr(at).starts_with(token);
}

// Reads the text into a plain "[-]digits.digits[e[-]digits]" form.
bool Normalize(const CultureInfo& c, std::string_view s, unsigned styles, std::string* plain,
               bool* negative) {
  using namespace NumberStyles;
  // Works in stages over one position: leading decoration, digits, exponent, trailing decoration.
  // Whatever is still unread at the end makes the text invalid.
  size_t p = 0, end = s.size();
  bool sign = false, paren = false, currency = false;
  *negative = false;
  // Signs, symbols and white space may come in any order here, and the flags limit sign,
  // parenthesis and currency symbol to one each. The flags carry over to the trailing loop, so a
  // currency symbol cannot appear on both sides.
  for (;;) {
    if (p >= end) break;
    if ((styles & AllowLeadingSign) && !sign && (s[p] == '+' || s[p] == '-')) {
      sign = true;
      *negative = s[p] == '-';
      ++p;
    } else if ((styles & AllowParentheses) && !paren && !sign && s[p] == '(') {
      paren = true;
      ++p;
    } else if ((styles & AllowCurrencySymbol) && !currency && Matches(s, p, c.currency_symbol)) {
      currency = true;
      p += c.currency_symbol.size();
    } else if ((styles & AllowLeadingWhite) && IsWhite(s[p])) {
      ++p;
    } else {
      break;
    }
  }
  std::string out;
  bool digit = false, point = false;
  while (p < end) {
    if (IsDigit(s[p])) {
      out += s[p++];
      digit = true;
      continue;
    }
    // The decimal separator is tested before the group separators, and `point` lets it through
    // once. With de-DE, "1.234,5" drops the '.' as a group and turns ',' into '.', giving
    // "1234.5".
    if ((styles & AllowDecimalPoint) && !point && Matches(s, p, c.decimal_separator)) {
      point = true;
      out += '.';
      p += c.decimal_separator.size();
      continue;
    }
    // Group separators count only after a digit and before the decimal point. Their spacing is not
    // checked, so "1,2,3" reads as 123 in en-US.
    if ((styles & AllowThousands) && !point && digit) {
      bool group = false;
      for (const std::string& g : c.group_separators) {
        if (Matches(s, p, g)) {
          p += g.size();
          group = true;
          break;
        }
      }
      if (group) continue;
    }
    break;
  }
  // Text without a digit, such as a lone sign or decimal separator, is not a number.
  if (!digit) return false;
  if ((styles & AllowExponent) && p < end && (s[p] == 'e' || s[p] == 'E')) {
    // The exponent is scanned with a separate position and taken only if a digit follows. In "5e+"
    // nothing is consumed, so the 'e' stays unread and the final check rejects the text.
    size_t q = p + 1;
    std::string exp = "e";
    if (q < end && (s[q] == '+' || s[q] == '-')) exp += s[q++];
    if (q < end && IsDigit(s[q])) {
      while (q < end && IsDigit(s[q])) exp += s[q++];
      out += exp;
      p = q;
    }
  }
  bool closed = false;
  for (;;) {
    if (p >= end) break;
    // A trailing sign is refused if a leading sign or an opening parenthesis was already seen, so
    // "-5-" and "(5)-" fail.
    if ((styles & AllowTrailingSign) && !sign && !paren && (s[p] == '+' || s[p] == '-')) {
      sign = true;
      *negative = s[p] == '-';
      ++p;
    } else if (paren && !closed && s[p] == ')') {
      closed = true;
      ++p;
    } else if ((styles & AllowCurrencySymbol) && !currency && Matches(s, p, c.currency_symbol)) {
      currency = true;
      p += c.currency_symbol.size();
    } else if ((styles & AllowTrailingWhite) && IsWhite(s[p])) {
      ++p;
    } else {
      break;
    }
  }
  // Parentheses must be balanced as well as the text used up: "(5" fails here, while "(5)" goes on
  // to become negative.
  if (p != end || paren != closed) return false;
  if (paren) *negative = true;
  // ".5" becomes "0.5", so the plain text starts with a digit.
  if (out[0] == '.') out.insert(out.begin(), '0');
  *plain = out;
  return true;
}

// Rough decimal magnitude of a plain number, to tell overflow from underflow.
long Magnitude(const std::string& plain) {
  // Called after from_chars reports a value out of range. Returns the power of ten of the leading
  // nonzero digit: "1e400" gives 400, "0.001e-400" gives -403.
  size_t e = plain.find('e');
  std::string mant = plain.substr(0, e);
  long exp = 0;
  if (e != std::string::npos) {
    // std::from_chars does not accept a leading '+', so it is stepped over; a '-' is read as part
    // of the number.
    auto r = std::from_chars(plain.data() + e + 1 + (plain[e + 1] == '+' ? 1 : 0),
                             plain.data() + plain.size(), exp);
    // An exponent too long even for a long is replaced by a huge one of the same sign, which still
    // decides between infinity and zero.
    if (r.ec != std::errc()) exp = plain[e + 1] == '-' ? -100000 : 100000;
  }
  size_t dot = mant.find('.');
  std::string ip = mant.substr(0, dot);
  size_t nz = ip.find_first_not_of('0');
  // Leading zeros do not count: "0012" has two significant integer digits, so its magnitude is 1
  // plus the exponent.
  if (nz != std::string::npos) return static_cast<long>(ip.size() - nz) - 1 + exp;
  std::string fp = dot == std::string::npos ? "" : mant.substr(dot + 1);
  size_t fz = fp.find_first_not_of('0');
  if (fz == std::string::npos) return -100000;  // zero
  return -static_cast<long>(fz) - 1 + exp;
}

// Shared by double and float. Converting straight into T rounds once, where going through double
// first could round a float twice.
template <typename T>
bool ParseNumber(const CultureInfo& c, std::string_view text, unsigned styles, T* out,
                 std::string* error) {
  // The trimmed copy is used just for the NaN and infinity names; Normalize gets the original text
  // and applies the white-space styles itself.
  std::string_view body = text;
  if (styles & NumberStyles::AllowLeadingWhite)
    while (!body.empty() && IsWhite(body.front())) body.remove_prefix(1);
  if (styles & NumberStyles::AllowTrailingWhite)
    while (!body.empty() && IsWhite(body.back())) body.remove_suffix(1);
  // These names are tried before the digits, since Normalize requires a digit and would reject
  // them. They are accepted whatever number styles are set, apart from the trimming above.
  if (EqualsIgnoreCase(body, c.nan_symbol)) {
    *out = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  if (EqualsIgnoreCase(body, c.positive_infinity_symbol) ||
      (body.size() > 1 && body[0] == '+' &&
       EqualsIgnoreCase(body.substr(1), c.positive_infinity_symbol))) {
    *out = std::numeric_limits<T>::infinity();
    return true;
  }
  if (EqualsIgnoreCase(body, c.negative_infinity_symbol)) {
    *out = -std::numeric_limits<T>::infinity();
    return true;
  }
  std::string plain;
  bool negative = false;
  if (!Normalize(c, text, styles, &plain, &negative)) {
    if (error) *error = kNumberFormatError;
    return false;
  }
  T value{};
  auto r = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // from_chars leaves `value` unchanged when out of range, so the result is chosen here: overflow
  // becomes infinity and underflow zero. The sign is applied below, so "-1e400" ends as negative
  // infinity.
  if (r.ec == std::errc::result_out_of_range) {
    // A magnitude of zero or more means the number was too large; tiny numbers have a negative
    // one.
    value = Magnitude(plain) >= 0 ? std::numeric_limits<T>::infinity() : T(0);
  } else if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) {
    if (error) *error = kNumberFormatError;
    return false;
  }
  *out = negative ? -value : value;
  return true;
}

// ---- dates ------------------------------------------------------------------

struct Cursor {
  std::string_view s;
  size_t p = 0;
  // Past the end, peek returns '\0', which matches no digit or separator, so callers can test the
  // next character without a bounds check.
  bool done() const { return p >= s.size(); }
  char peek() const { return done() ? '\0' : s[p]; }
  void SkipWhite() {
    while (!done() && IsWhite(s[p])) ++p;
  }
  // Reads up to `max` digits; returns the count read.
  int Number(int max, int* value, int* digits_out = nullptr) {
    // With no digit present it returns 0 and sets the value to 0. Callers pass at most 9 for
    // `max`, which keeps the sum within a 32-bit int.
    int n = 0, v = 0;
    while (!done() && IsDigit(s[p]) && n < max) {
      v = v * 10 + (s[p] - '0');
      ++p;
      ++n;
    }
    *value = v;
    if (digits_out) *digits_out = n;
    return n;
  }
};

bool IsDateSeparator(char c) {
  return c == '/' || c == '.' || c == '-';
}

// `m` must be 1 to 12, as it indexes the array. Century years are leap only when divisible by 400:
// February has 29 days in 2000 and 28 in 1900.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

// Reads three numbers, then decides which is which, then reads an optional time with an optional
// offset. The result is written at the very end, after the checks have passed.
bool ParseDate(const CultureInfo& c, std::string_view text, DateTime* out) {
  Cursor k{text};
  k.SkipWhite();
  int a = 0, b = 0, y = 0, da = 0, db = 0, dy = 0;
  // Up to nine digits are taken so that an overlong number is seen whole and rejected by its digit
  // count, not split after the fourth digit.
  if (!k.Number(9, &a, &da)) return false;
  if (!IsDateSeparator(k.peek())) return false;
  // The second separator must equal the first, so "1/2-2021" is rejected.
  char sep = k.peek();
  ++k.p;
  if (!k.Number(2, &b, &db)) return false;
  if (k.peek() != sep) return false;
  ++k.p;
  if (!k.Number(9, &y, &dy)) return false;
  int year, month, day;
  int year_digits;
  // A first number of three or more digits cannot be a day or month, so "2021-02-25" is read year
  // first in every culture. Otherwise the culture decides: "03/04/2021" is 3 April for en-GB and
  // March 4 for en-US.
  if (da >= 3 || c.date_order == DateOrder::YearMonthDay) {
    year = a, month = b, day = y, year_digits = da;
    if (dy > 2) return false;
  } else if (c.date_order == DateOrder::DayMonthYear) {
    day = a, month = b, year = y, year_digits = dy;
  } else {
    month = a, day = b, year = y, year_digits = dy;
  }
  // Two-digit years pivot at 49: "49" becomes 2049 and "50" becomes 1950. Other lengths except
  // four digits are rejected.
  if (year_digits == 2)
    year += year <= 49 ? 2000 : 1900;
  else if (year_digits != 4)
    return false;
  if (sep == '.' && k.peek() == '.') ++k.p;  // "25.02.2021."
  // The month range is tested first because DaysInMonth indexes its array with it.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;

  int hour = 0, minute = 0, second = 0;
  long frac_ns = 0;
  int offset_minutes = 0;
  bool utc = false;
  if (k.peek() == 'T') ++k.p;
  k.SkipWhite();
  // The time is optional; a date alone keeps midnight.
  if (!k.done() && IsDigit(k.peek())) {
    if (!k.Number(2, &hour)) return false;
    if (k.peek() != ':') return false;
    ++k.p;
    int dm = 0;
    k.Number(2, &minute, &dm);
    if (dm != 2) return false;
    if (k.peek() == ':') {
      ++k.p;
      int ds = 0;
      k.Number(2, &second, &ds);
      if (ds != 2) return false;
      if (k.peek() == '.' || k.peek() == ',') {
        ++k.p;
        int nd = 0;
        // The first fraction digit is worth 100,000,000 ns, the next a tenth of that. ".25" gives
        // 200,000,000 + 50,000,000 ns; digits after the ninth are consumed but add nothing.
        long scale = 100000000;
        while (!k.done() && IsDigit(k.peek())) {
          if (nd < 9) frac_ns += (k.peek() - '0') * scale;
          scale /= 10;
          ++nd;
          ++k.p;
        }
        if (nd == 0) return false;
      }
    }
    k.SkipWhite();
    // Matching uses `text` with the cursor's position, which works because the cursor views that
    // same text from its start.
    bool am = StartsWithIgnoreCase(text, k.p, c.am_designator);
    bool pm = !am && StartsWithIgnoreCase(text, k.p, c.pm_designator);
    if (am || pm) {
      k.p += (am ? c.am_designator : c.pm_designator).size();
      if (hour < 1 || hour > 12) return false;
      // On the 12-hour clock 12 counts as 0: 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes
      // 15. This comes after the 1 to 12 check, so "15:00 PM" fails.
      hour = hour % 12 + (pm ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    k.SkipWhite();
    if (k.peek() == 'Z') {
      utc = true;
      ++k.p;
    } else if (k.peek() == '+' || k.peek() == '-') {
      // The offset may be "+02:00", "+0200" or "+02"; one minute digit alone is rejected.
      int sign = k.peek() == '-' ? -1 : 1;
      ++k.p;
      int oh = 0, om = 0, dh = 0;
      k.Number(2, &oh, &dh);
      if (dh != 2) return false;
      if (k.peek() == ':') ++k.p;
      int dmm = 0;
      k.Number(2, &om, &dmm);
      if (dmm != 2 && dmm != 0) return false;
      utc = true;
      offset_minutes = sign * (oh * 60 + om);
    }
  }
  k.SkipWhite();
  // Leftover text after the date, time or offset makes the whole string invalid.
  if (!k.done()) return false;
  // The clock counts nanoseconds: an instant outside about 1678-2262 cannot be held.
  if (year < 1678 || year > 2261) return false;
  using namespace std::chrono;
  sys_days days = year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                                 std::chrono::day{unsigned(day)}};
  auto t = system_clock::time_point(days) + hours(hour) + minutes(minute) + seconds(second) +
           duration_cast<system_clock::duration>(nanoseconds(frac_ns));
  // Text with no 'Z' or offset keeps its clock reading unchanged. With an offset, "12:00+02:00"
  // becomes 10:00 UTC and then gets the local zone's offset added.
  if (utc) {
    // The instant in UTC, shown in the local zone's offset at that instant.
    t -= minutes(offset_minutes);
    // The offset is looked up for the parsed instant rather than for now, so daylight saving
    // follows the date in the text.
    const int64_t ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    t += minutes(engine::Time::timeZone()->OffsetMinutesAt(ms));
  }
  *out = t;
  return true;
}

}  // namespace

const CultureInfo& CultureInfo::InvariantCulture() {
  return Table().front();
}

const std::vector<CultureInfo>& CultureInfo::GetCultures() {
  return Table();
}

// Linear search that ignores ASCII case; returns null for an unknown name. The pointer stays valid
// because the table does not change.
const CultureInfo* CultureInfo::Find(std::string_view name) {
  for (const CultureInfo& c : Table())
    if (EqualsIgnoreCase(c.name, name)) return &c;
  return nullptr;
}

const CultureInfo& CultureInfo::CurrentCulture() {
  return *Current();
}

// An unknown name returns false and keeps the current culture.
bool CultureInfo::SetCurrentCulture(std::string_view name) {
  const CultureInfo* c = Find(name);
  if (!c) return false;
  Current() = c;
  return true;
}

bool CultureInfo::TryParseDouble(std::string_view text, unsigned styles, double* out,
                                 std::string* error) const {
  return ParseNumber(*this, text, styles, out, error);
}

bool CultureInfo::TryParseFloat(std::string_view text, unsigned styles, float* out,
                                std::string* error) const {
  return ParseNumber(*this, text, styles, out, error);
}

// `error` may be null; on failure the message quotes the input text.
bool CultureInfo::TryParseDateTime(std::string_view text, DateTime* out, std::string* error) const {
  if (ParseDate(*this, text, out)) return true;
  if (error) *error = "String '" + std::string(text) + "' was not recognized as a valid DateTime.";
  return false;
}

std::string CultureInfo::FormatRoundTrip(double value) const {
  if (std::isnan(value)) return nan_symbol;
  if (std::isinf(value)) return value > 0 ? positive_infinity_symbol : negative_infinity_symbol;
  char buf[64];
  // Without a format argument, to_chars writes the shortest text that reads back as the same
  // double, in fixed or scientific notation, whichever is shorter. So 1e20 gives "1e+20", shown as
  // "1E+20".
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  std::string out;
  for (char ch : s) {
    if (ch == '.')
      out += decimal_separator;
    else if (ch == 'e')
      out += 'E';
    else
      out += ch;
  }
  return out;
}

namespace {

// A finite value as decimal digits: value = 0.digits * 10^point, no leading
// or trailing zeros in `digits` (empty for zero).
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// Rounds to the given count of significant digits first, which hides binary noise: 1.005 at 15
// digits is exactly 1005 with point 1, so rounding to two decimals gives 1.01.
DecimalDigits ToDigits(double value, int significant) {
  DecimalDigits d;
  d.negative = std::signbit(value);
  const double a = std::fabs(value);
  if (a == 0) return d;
  char buf[64];
  // Scientific form puts one digit before the point, hence the +1 below: 1234.5 prints with
  // exponent 3, giving digits "12345" and point 4. Keeping just the digits also drops the decimal
  // point of whatever C locale is active.
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, a);
  const char* e = std::strchr(buf, 'e');
  for (const char* c = buf; c != e; ++c)
    if (IsDigit(*c)) d.digits += *c;
  d.point = std::atoi(e + 1) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Rounds half away from zero to `decimals` digits after the point.
void RoundTo(DecimalDigits& d, int decimals) {
  // `keep` is how many leading digits survive. At 0 the first digit can still round up: 0.05 to
  // one decimal gives 0.1. Below 0 the value is under a tenth of the last place and becomes zero.
  const int keep = d.point + decimals;
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    // Carries through nines from the right. For 9.96 to one decimal, "99" turns into "00", then a
    // leading '1' and a higher point give 10.
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (d.digits[static_cast<size_t>(i)] != '9') {
        ++d.digits[static_cast<size_t>(i)];
        break;
      }
      d.digits[static_cast<size_t>(i)] = '0';
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // Zero has one form, empty digits with point 0, which the formatters test to avoid writing a
  // minus sign on a value rounded to zero.
  if (d.digits.empty()) d.point = 0;
}

// Pads with zeros when the point lies beyond the digits ("12" with point 4 gives "1200"); empty
// for values below 1, leaving the caller to decide on a "0".
std::string IntegerPart(const DecimalDigits& d) {
  std::string s;
  for (int i = 0; i < d.point; ++i)
    s += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
  return s;
}

// A negative point stands for zeros right after the decimal point: digits "5" with point -1 give
// "05", as in 0.05.
std::string FractionPart(const DecimalDigits& d) {
  std::string s;
  for (int i = d.point; i < static_cast<int>(d.digits.size()); ++i)
    s += i < 0 ? '0' : d.digits[static_cast<size_t>(i)];
  return s;
}

// Expects bare digits without a sign. A separator goes in where the digits left are a multiple of
// three, so "1234567" becomes "1,234,567" with ','.
std::string Grouped(const std::string& integer, const std::string& separator) {
  std::string out;
  const size_t n = integer.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += integer[i];
  }
  return out;
}

}  // namespace

namespace {

// The default text of a double or float: the shortest digits that read back
// as the same value, with an exponent ("1E-05", "1E+15") below 1e-4 or from
// 1e15 on.
template <typename T>
std::string GeneralText(T value, const CultureInfo& c) {
  if (std::isnan(value)) return c.nan_symbol;
  if (std::isinf(value)) return value > 0 ? c.positive_infinity_symbol : c.negative_infinity_symbol;
  // Negative zero is also written as "0", without a sign.
  if (value == 0) return "0";
  char buf[64];
  // The scientific form is made first because its exponent, after rounding to the shortest digits,
  // selects the layout.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string s(buf, r.ptr);
  const size_t e = s.find('e');
  const int exponent = std::atoi(s.c_str() + e + 1);
  if (exponent > -5 && exponent < 15) {
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string out;
    for (const char* ch = buf; ch != r.ptr; ++ch) {
      if (*ch == '.')
        out += c.decimal_separator;
      else
        out += *ch;
    }
    return out;
  }
  std::string out;
  for (size_t i = 0; i < e; ++i) {
    if (s[i] == '.')
      out += c.decimal_separator;
    else
      out += s[i];
  }
  char exp[16];
  // At least two exponent digits and an explicit sign: 1e-5 gives "E-05", 1e100 gives "E+100".
  std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  out += exp;
  return out;
}

}  // namespace

std::string CultureInfo::FormatGeneral(double value) const { return GeneralText(value, *this); }

// Formats as float, not double, so the shortest digits are chosen for float precision: 0.1f gives
// "0.1".
std::string CultureInfo::FormatFloat(float value) const { return GeneralText(value, *this); }

std::string CultureInfo::FormatPercent(double value, int decimals) const {
  if (std::isnan(value)) return nan_symbol;
  if (std::isinf(value)) return value > 0 ? positive_infinity_symbol : negative_infinity_symbol;
  decimals = std::clamp(decimals, 0, 99);
  DecimalDigits d = ToDigits(value, 15);
  // Moving the point multiplies by 100 without binary error. 0.1234 with one decimal becomes
  // digits "1234", point 2, and rounds to 12.3. Zero is skipped so its point stays 0.
  if (!d.digits.empty()) d.point += 2;
  RoundTo(d, decimals);
  std::string integer = IntegerPart(d);
  if (integer.empty()) integer = "0";
  std::string number = Grouped(integer, group_separators.empty() ? "" : group_separators[0]);
  if (decimals > 0) {
    std::string fraction = FractionPart(d);
    // Trailing zeros were stripped from the digits, so they are put back up to the requested
    // count: 50 with two decimals needs "00".
    fraction.resize(static_cast<size_t>(decimals), '0');
    number += decimal_separator;
    number += fraction;
  }
  std::string out;
  // The sign is decided after rounding, so a tiny negative that rounds to zero prints without a
  // minus.
  if (d.negative && !d.digits.empty()) out += '-';
  for (char c : percent_pattern) {
    if (c == 'n')
      out += number;
    else
      out += c;
  }
  return out;
}

std::string CultureInfo::FormatCustom(double value, std::string_view format) const {
  if (std::isnan(value)) return nan_symbol;
  if (std::isinf(value)) return value > 0 ? positive_infinity_symbol : negative_infinity_symbol;
  const size_t first = format.find_first_of("0#.");
  // A format without placeholders is returned as it stands and the number is not shown.
  if (first == std::string_view::npos) return std::string(format);
  const size_t last = format.find_last_of("0#.");
  const std::string_view body = format.substr(first, last - first + 1);
  const size_t dot = body.find('.');
  const std::string_view whole = body.substr(0, dot);
  const std::string_view frac = dot == std::string_view::npos ? "" : body.substr(dot + 1);
  // Digits from the leftmost '0' on are always written.
  const size_t zero = whole.find('0');
  const int min_int = zero == std::string_view::npos ? 0 : static_cast<int>(whole.size() - zero);
  int min_frac = 0;
  int max_frac = 0;
  for (char c : frac) {
    // A '0' forces the '#' places before it as well, so "#0" requires two decimals, while "0#"
    // requires one and allows two.
    if (c == '0') min_frac = max_frac + 1;
    if (c == '0' || c == '#') ++max_frac;
  }
  DecimalDigits d = ToDigits(value, 15);
  RoundTo(d, max_frac);
  // Empty for values below 1, and zeros come just from the pattern: 0.5 gives ".5" with "#.##" but
  // "0.5" with "0.##".
  std::string integer = IntegerPart(d);
  if (static_cast<int>(integer.size()) < min_int)
    integer.insert(0, static_cast<size_t>(min_int) - integer.size(), '0');
  std::string fraction = FractionPart(d);
  if (static_cast<int>(fraction.size()) < min_frac)
    fraction.resize(static_cast<size_t>(min_frac), '0');
  std::string out(format.substr(0, first));
  if (d.negative && !d.digits.empty()) out += '-';
  out += integer;
  // The separator is written only when fraction digits remain, so 2 with "0.##" gives "2" and not
  // "2.".
  if (!fraction.empty()) {
    out += decimal_separator;
    out += fraction;
  }
  out += format.substr(last + 1);
  return out;
}

// Orders by bytes with ASCII case folded, so accented letters sort by their UTF-8 bytes, not by
// the culture's alphabet. A string that is a prefix of the other comes first.
int CultureInfo::Compare(std::string_view a, std::string_view b) const {
  auto fold = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  };
  // Case-blind pass.
  const size_t n = std::min(a.size(), b.size());
  // Bytes are compared as unsigned, which puts UTF-8 lead and continuation bytes after ASCII on
  // platforms where char is signed.
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = fold(static_cast<unsigned char>(a[i]));
    const unsigned char y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Same letters: the first difference in case decides, lower case first.
  for (size_t i = 0; i < n; ++i) {
    // Differing bytes here are the two cases of one ASCII letter, so checking one side is enough:
    // "apple" comes before "Apple", and both before "banana".
    if (a[i] == b[i]) continue;
    const bool a_lower = a[i] >= 'a' && a[i] <= 'z';
    return a_lower ? -1 : 1;
  }
  return 0;
}

}  // namespace WimoWORKS
