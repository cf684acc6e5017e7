// Number formats written with the separators and percent pattern of each
// culture of the table.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kit/foundation/culture_info.h"
#include "kit/foundation/math_utils.h"

namespace {

using WimoWORKS::CultureInfo;

// A name that is not in the table yields the invariant culture and not a null reference. A
// misspelt "de-DE" in a row would then show as a point where a comma was expected.
const CultureInfo& Culture(const char* name) {
  const CultureInfo* c = CultureInfo::Find(name);
  return c ? *c : CultureInfo::InvariantCulture();
}

TEST(CultureFormatTest, ValuesFormatPerCulture) {
  // Percent rows multiply by 100 and round to two places, so 0.12345 becomes 12.345 and then
  // 12.35. The culture decides the separators, the side of the sign and the kind of space before
  // it: German uses a no-break space, French a narrow one, Turkish puts the sign in front. Percent
  // values are grouped in thousands; the custom formats here are not.
  const struct {
    double value;
    // With ".##" a zero gives empty text, while "0.##" gives "0"; a value that rounds to zero,
    // such as -0.004, also loses its minus. "G" switches to an exponent below 0.0001 and from 1e15
    // upwards.
    const char* format;  // "P2", "G" or a custom format
    const char* culture;
    const char* text;
  } cases[] = {
      {0.125, "P2", "", "12.50 %"},
      {0.125, "P2", "de-DE", "12,50\u00A0%"},
      {0.125, "P2", "fr-FR", "12,50\u202F%"},
      {0.125, "P2", "en-US", "12.50%"},
      {0.125, "P2", "tr-TR", "%12,50"},
      {0.12345, "P2", "en-US", "12.35%"},
      {123.456, "P2", "en-US", "12,345.60%"},
      {123.456, "P2", "de-DE", "12.345,60\u00A0%"},
      {-0.5, "P2", "", "-50.00 %"},
      {0, "P2", "", "0.00 %"},
      {0.25, ".##", "", ".25"},
      {0.25, ".##", "de-DE", ",25"},
      {0.25, ".##", "fr-FR", ",25"},
      {5, ".##", "", "5"},
      {1.005, ".##", "", "1.01"},
      {12.999, ".##", "", "13"},
      {0, ".##", "", ""},
      {2.5, "0.##", "fr-FR", "2,5"},
      {2.5, "0.##", "de-DE", "2,5"},
      {0, "0.##", "", "0"},
      {3, "0.##", "", "3"},
      {-0.004, "0.##", "", "0"},
      {-1.256, "0.##", "", "-1.26"},
      {1234.5, "0.##", "de-DE", "1234,5"},
      {1.5, "0.00", "de-DE", "1,50"},
      {0, "0.00", "", "0.00"},
      {0.5, "G", "de-DE", "0,5"},
      {0.1, "G", "fr-FR", "0,1"},
      {1, "G", "", "1"},
      {-2.25, "G", "", "-2.25"},
      {0.0001, "G", "", "0.0001"},
      {0.00001, "G", "", "1E-05"},
      {1.5e-7, "G", "de-DE", "1,5E-07"},
      {123456789012345, "G", "", "123456789012345"},
      {1e15, "G", "", "1E+15"},
  };
  for (const auto& c : cases) {
    const CultureInfo& culture = Culture(c.culture);
    const std::string format = c.format;
    std::string text;
    if (format == "P2")
      text = culture.FormatPercent(c.value, 2);
    else if (format == "G")
      text = culture.FormatGeneral(c.value);
    else
      text = culture.FormatCustom(c.value, format);
    EXPECT_EQ(text, c.text) << c.value << " " << c.format << " '" << c.culture << "'";
  }
}

// Characters other than placeholders are copied as they stand, and only the decimal point between
// placeholders follows the culture.
TEST(CultureFormatTest, CustomFormatsKeepLiteralTextAroundThePlaceholders) {
  EXPECT_EQ(CultureInfo::InvariantCulture().FormatCustom(2.345, "0.##s"), "2.35s");
  EXPECT_EQ(Culture("de-DE").FormatCustom(0.5, "t=0.00 s"), "t=0,50 s");
}

// These values bypass the pattern: infinity as a percentage has no percent sign, and NaN ignores
// the placeholders.
TEST(CultureFormatTest, NotANumberAndInfinityUseTheCultureSymbols) {
  const CultureInfo& inv = CultureInfo::InvariantCulture();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(inv.FormatCustom(std::nan(""), ".##"), "NaN");
  EXPECT_EQ(inv.FormatPercent(inf, 2), "Infinity");
  EXPECT_EQ(Culture("de-DE").FormatGeneral(-inf), "-\u221E");
}

}  // namespace

namespace {

// Widening 0.2f to double would print about 0.200000003, so the digits must be chosen for float
// precision. The exponent limits are the same as for doubles.
TEST(CultureFormatTest, FloatsWriteTheShortestTextThatReadsBackAsTheSameFloat) {
  const struct {
    float value;
    const char* culture;
    const char* text;
  } cases[] = {
      {0.2f, "", "0.2"},          {0.2f, "de-DE", "0,2"},     {-1.25f, "fr-FR", "-1,25"},
      {0.1f, "", "0.1"},          {3, "", "3"},               {0, "", "0"},
      {1e-5f, "", "1E-05"},       {1e15f, "", "1E+15"},       {16777216, "", "16777216"},
      {0.3333333f, "", "0.3333333"}, {1.5e-7f, "de-DE", "1,5E-07"},
  };
  for (const auto& c : cases) {
    const CultureInfo& culture = Culture(c.culture);
    const std::string text = culture.FormatFloat(c.value);
    EXPECT_EQ(text, c.text) << c.value << " '" << c.culture << "'";
    // The text has to read back in either notation, "0,2" as well as "0.2". No row holds -99, so
    // that value cannot pass for a successful parse.
    EXPECT_EQ(WimoWORKS::MathUtils::ParseFloat(text, -99), c.value) << text;
  }
  EXPECT_EQ(CultureInfo::InvariantCulture().FormatFloat(std::nanf("")), "NaN");
}

}  // namespace
