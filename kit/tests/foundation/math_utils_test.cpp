/*
 * Checks number parsing that accepts texts written in the style of any culture, whatever the
 * current one is. ParseDouble and ParseFloat try the current culture first and, for a text mixing
 * both separators, go on to others, remember the one that worked in culture_info and log a line
 * for each failed attempt. Many tests count those lines to prove the order of the attempts. The
 * remembered culture is shared state, so the case tables clear it before each entry.
 */
#include "kit/foundation/math_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/testing/test_world.h"

namespace {

using WimoWORKS::CultureInfo;
using WimoWORKS::MathUtils;

class MathUtilsTest : public engine::testing::EngineTest {
 protected:
  // Counts by prefix, so lines whose endings differ are counted together.
  int LogLines(const std::string& prefix) {
    int n = 0;
    for (const std::string& m : logs().Messages()) n += m.starts_with(prefix) ? 1 : 0;
    return n;
  }
};

struct DoubleCase {
  const char* culture;
  const char* text;
  double expected;
};

TEST_F(MathUtilsTest, ParseDoubleReadsTextsOfEveryCulture) {
  const double def = -99;
  // A lone comma is a decimal separator even in en-US, so "1,234" is 1.234. With both signs
  // present the last one is the decimal separator, so "1.234,5" is 1234.5 everywhere, while
  // "1.2,3.4" fits no culture and gives the default.
  const DoubleCase cases[] = {
      {"en-US", "1.5", 1.5},        {"de-DE", "1.5", 1.5},        {"en-US", "1,5", 1.5},
      {"fr-FR", "1,5", 1.5},        {"en-US", "1,234", 1.234},    {"de-DE", "1,234", 1.234},
      {"de-DE", "1.234,5", 1234.5}, {"en-US", "1.234,5", 1234.5}, {"en-GB", "1.234,5", 1234.5},
      {"en-US", "1,234.5", 1234.5}, {"de-DE", "1,234.5", 1234.5}, {"", "1,234.5", 1234.5},
      {"en-US", " -2.5e3 ", -2500}, {"de-DE", "(1,5)", -1.5},     {"en-US", "+7", 7},
      {"en-US", "3-", -3},          {"en-US", ".25", 0.25},       {"en-US", "abc", def},
      {"en-US", "", def},           {"en-US", "1.2.3", def},      {"de-DE", "1.2,3.4", def},
      {"en-US", "1e", def},         {"en-US", "--1", def},        {"en-US", "1 2", def},
      // plain decimals, read alike in every culture
      {"de-DE", "1767225600", 1767225600}, {"fr-FR", "-0.125", -0.125}, {"de-DE", "007", 7},
      {"en-US", "0.1", 0.1},        {"de-DE", "-", def},          {"en-US", "1.", 1},  
      {"en-US", "-.5", -0.5},       {"en-US", "12345678901234567890123", 1.2345678901234568e22},
  };
  for (const DoubleCase& c : cases) {
    SCOPED_TRACE(std::string(c.culture) + " '" + c.text + "'");
    ASSERT_TRUE(CultureInfo::SetCurrentCulture(c.culture));
    // Without this, a culture remembered from an earlier entry would be tried second here and the
    // entries would depend on their order.
    MathUtils::culture_info = nullptr;
    EXPECT_DOUBLE_EQ(MathUtils::ParseDouble(c.text, def), c.expected);
  }
}

// Plain decimal texts read as the invariant culture reads them, to the bit.
TEST_F(MathUtilsTest, PlainDecimalsReadAsTheInvariantCultureReadsThem) {
  // The fixed seed gives the same 2000 texts on each run, so a failure can be repeated.
  std::mt19937 rng(11);
  auto digits = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + rng() % 10);
    return d;
  };
  for (int i = 0; i < 2000; ++i) {
    std::string text = rng() % 2 ? "-" : "";
    // One to 20 digits, more than the 17 that identify a double, so rounding is put to the test as
    // well as reading.
    text += digits(1 + static_cast<int>(rng() % 20));
    if (rng() % 2) {
      text += '.';
      // At least one digit follows the point, so forms like "1." aren't drawn here.
      text += digits(1 + static_cast<int>(rng() % 20));
    }
    SCOPED_TRACE(text);
    double want = 0;
    ASSERT_TRUE(CultureInfo::InvariantCulture().TryParseDouble(text, WimoWORKS::NumberStyles::Any,
                                                               &want, nullptr));
    const double got = MathUtils::ParseDouble(text, -1);
    // Compares bytes because == treats -0 and 0 as equal, and a drawn text can be a negative zero.
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " " << want;
    float want_f = 0;
    ASSERT_TRUE(CultureInfo::InvariantCulture().TryParseFloat(text, WimoWORKS::NumberStyles::Any,
                                                              &want_f, nullptr));
    // Checked against a direct float parse, since rounding to double first and then to float can
    // give a different last bit.
    EXPECT_EQ(MathUtils::ParseFloat(text, -1), want_f);
  }
}

TEST_F(MathUtilsTest, UnreadableTextGivesTheDefaultAndLogsEachAttempt) {
  CultureInfo::SetCurrentCulture("en-US");
  // A text without separators is tried once and then given up, so a single line is logged.
  EXPECT_EQ(MathUtils::ParseDouble("abc", 4.0), 4.0);
  EXPECT_EQ(LogLines("ParseDouble parse failed with error: Input string was not in a correct "
                     "format."),
            1);
  logs().Clear();
  // A mixed text: the device culture, then every known culture.
  EXPECT_EQ(MathUtils::ParseDouble("1.2,3.4", 4.0), 4.0);
  EXPECT_EQ(LogLines("ParseDouble parse failed with error: "),
            1 + static_cast<int>(CultureInfo::GetCultures().size()));
  // No culture could read the text, so none is remembered.
  EXPECT_EQ(MathUtils::culture_info, nullptr);
}

TEST_F(MathUtilsTest, TheCultureThatHelpedIsTriedSecondNextTime) {
  CultureInfo::SetCurrentCulture("en-US");
  EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("1.234,5", 0), 1234.5);
  ASSERT_NE(MathUtils::culture_info, nullptr);
  EXPECT_EQ(MathUtils::culture_info->name, "de-DE");
  // en-US and the invariant culture failed before de-DE read it.
  EXPECT_EQ(LogLines("ParseDouble parse failed with error: "), 2);
  logs().Clear();
  EXPECT_DOUBLE_EQ(MathUtils::ParseDouble("2.000,25", 0), 2000.25);
  // Only en-US fails this time. The remembered de-DE comes next, ahead of the invariant culture,
  // and saves the second failure.
  EXPECT_EQ(LogLines("ParseDouble parse failed with error: "), 1);
}

TEST_F(MathUtilsTest, OverflowGivesInfinityAndUnderflowZero) {
  // A 1 with 400 zeros is far above the largest double, about 1.8e308. Too large a number gives
  // infinity with its sign, not the default.
  EXPECT_EQ(MathUtils::ParseDouble("1" + std::string(400, '0'), 0),
            std::numeric_limits<double>::infinity());
  EXPECT_EQ(MathUtils::ParseDouble("-1" + std::string(400, '0'), 0),
            -std::numeric_limits<double>::infinity());
  // The sign bit is tested because -0 compares equal to 0.
  EXPECT_TRUE(std::signbit(MathUtils::ParseDouble("-0", 1)));
  // 1e50 fits a double but not a float, whose limit is about 3.4e38.
  EXPECT_EQ(MathUtils::ParseFloat("1" + std::string(50, '0'), 0),
            std::numeric_limits<float>::infinity());
  EXPECT_EQ(MathUtils::ParseDouble("1e400", 0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(MathUtils::ParseDouble("-1e400", 0), -std::numeric_limits<double>::infinity());
  // Below the smallest double the result is 0, not the default 5: the text was readable.
  EXPECT_EQ(MathUtils::ParseDouble("1e-400", 5), 0.0);
  EXPECT_EQ(MathUtils::ParseFloat("1e39", 0), std::numeric_limits<float>::infinity());
}

struct FloatCase {
  const char* culture;
  const char* text;
  float expected;
};

TEST_F(MathUtilsTest, ParseFloatReadsTextsOfEveryCultureAndRefusesNaN) {
  const float def = 7.5f;
  // NaN in either spelling gives the default, while Infinity is let through as a value.
  const FloatCase cases[] = {
      {"en-US", "1.5", 1.5f},        {"de-DE", "1,5", 1.5f},
      {"fr-FR", "0,1", 0.1f},        {"en-US", "1.234,5", 1234.5f},
      {"de-DE", "1,234.5", 1234.5f}, {"en-US", "NaN", def},
      {"de-DE", "nan", def},         {"en-US", "Infinity", std::numeric_limits<float>::infinity()},
      {"en-US", "x1", def},          {"en-US", "0.1", 0.1f},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(std::string(c.culture) + " '" + c.text + "'");
    ASSERT_TRUE(CultureInfo::SetCurrentCulture(c.culture));
    MathUtils::culture_info = nullptr;
    // Exact comparison: the result must be the very float the compiler makes of the literal.
    EXPECT_EQ(MathUtils::ParseFloat(c.text, def), c.expected);
  }
  logs().Clear();
  MathUtils::ParseFloat("x1", def);
  EXPECT_EQ(LogLines("ParseFloat parse failed with error: "), 1);
}

TEST(CultureInfoTest, GroupSeparatorsOfEachCultureAreAccepted) {
  using WimoWORKS::NumberStyles::FloatWithThousands;
  double v = 0;
  // The escape takes exactly four hex digits, so the text is 1, a narrow no-break space, then
  // 234,5.
  EXPECT_TRUE(
      CultureInfo::Find("fr-FR")->TryParseDouble("1\u202F234,5", FloatWithThousands, &v, nullptr));
  EXPECT_DOUBLE_EQ(v, 1234.5);
  EXPECT_TRUE(
      CultureInfo::Find("de-DE")->TryParseDouble("1.234.567", FloatWithThousands, &v, nullptr));
  EXPECT_DOUBLE_EQ(v, 1234567);
  // No group separator after the decimal separator, nor before any digit.
  EXPECT_FALSE(
      CultureInfo::Find("en-US")->TryParseDouble("1.5,0", FloatWithThousands, &v, nullptr));
  // Stricter than ParseDouble: a single culture reads the comma only as its own group separator,
  // which needs a digit before it.
  EXPECT_FALSE(CultureInfo::Find("en-US")->TryParseDouble(",5", FloatWithThousands, &v, nullptr));
  // An unknown name gives null from Find and is refused as the current culture.
  EXPECT_EQ(CultureInfo::Find("xx-XX"), nullptr);
  EXPECT_FALSE(CultureInfo::SetCurrentCulture("xx-XX"));
}

}  // namespace
