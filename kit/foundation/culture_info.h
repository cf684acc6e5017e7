#pragma once
// A small fixed table of cultures with the number and date rules the kit
// needs to read values written on devices with another culture. Parsing never
// throws: a failure returns false with the message a caller logs.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/static_reset.h"

namespace WimoWORKS {

// Local wall-clock date and time (the same clock as engine::Time::LocalNow).
using DateTime = std::chrono::system_clock::time_point;

// Which parts of a number text are accepted.
namespace NumberStyles {
constexpr unsigned AllowLeadingWhite = 1;
constexpr unsigned AllowTrailingWhite = 2;
constexpr unsigned AllowLeadingSign = 4;
constexpr unsigned AllowTrailingSign = 8;
constexpr unsigned AllowParentheses = 16;
constexpr unsigned AllowDecimalPoint = 32;
constexpr unsigned AllowThousands = 64;
constexpr unsigned AllowExponent = 128;
constexpr unsigned AllowCurrencySymbol = 256;
constexpr unsigned Float =
    AllowLeadingWhite | AllowTrailingWhite | AllowLeadingSign | AllowDecimalPoint | AllowExponent;
// What a plain parse with a culture accepts.
constexpr unsigned FloatWithThousands = Float | AllowThousands;
constexpr unsigned Any = 511;
}  // namespace NumberStyles

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

class CultureInfo {
 public:
  std::string name;  // empty for the invariant culture
  std::string decimal_separator;
  std::vector<std::string> group_separators;  // the first is the one written
  std::string currency_symbol;
  std::string nan_symbol;
  std::string positive_infinity_symbol;
  std::string negative_infinity_symbol;
  DateOrder date_order = DateOrder::MonthDayYear;
  std::string am_designator;  // empty when the culture writes a 24-hour clock
  std::string pm_designator;
  // Where the number ('n') stands beside the percent sign.
  std::string percent_pattern = "n%";

  static const CultureInfo& InvariantCulture();
  // Every culture the kit knows, in the order they are tried.
  static const std::vector<CultureInfo>& GetCultures();
  static const CultureInfo* Find(std::string_view name);
  // The device culture (en-US until set). Main thread.
  static const CultureInfo& CurrentCulture();
  // False (and no change) for a name the table does not hold.
  static bool SetCurrentCulture(std::string_view name);
  // The device culture back to en-US (registered for the test world).
  static void Reset() { SetCurrentCulture("en-US"); }
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);

  bool TryParseDouble(std::string_view text, unsigned styles, double* out,
                      std::string* error) const;
  bool TryParseFloat(std::string_view text, unsigned styles, float* out, std::string* error) const;
  // Dates "d/m/y" in the culture's order (a four-digit first part means
  // year-month-day), with an optional time "h:mm[:ss[.fff]]", the culture's
  // AM/PM designators, and "Z" or "+hh:mm" for a UTC offset (converted to
  // local time).
  bool TryParseDateTime(std::string_view text, DateTime* out, std::string* error) const;

  // Orders texts as the culture sorts words: letters without regard to case
  // first (a < B), then lower case before upper case (a < A), then the bytes.
  // Negative, zero or positive.
  int Compare(std::string_view a, std::string_view b) const;

  // The shortest text that reads back as the same double, with the
  // culture's decimal separator.
  std::string FormatRoundTrip(double value) const;
  // The default text of a double: the shortest round-trip digits, written
  // with an exponent ("1E-05", "1E+15") below 1e-4 or from 1e15 on.
  std::string FormatGeneral(double value) const;
  // The default text of a float: as FormatGeneral, with the shortest digits
  // that read back as the same 32-bit float ("0.2", not "0.200000003").
  std::string FormatFloat(float value) const;
  // The percent format ("P2" for two decimals): the value times 100, rounded
  // half away from zero, with group separators and the culture's pattern.
  std::string FormatPercent(double value, int decimals) const;
  // A custom number format of '0' (a digit always written) and '#' (a digit
  // written when significant) around an optional '.': "0.##", ".##",
  // "0.00". Other characters before or after the placeholders are copied.
  // Rounded half away from zero on 15 significant digits; a value that
  // rounds to zero has no sign.
  std::string FormatCustom(double value, std::string_view format) const;

  bool operator==(const CultureInfo& o) const { return name == o.name; }
};

}  // namespace WimoWORKS
