/*
 * Checks version codes, bundle ids, language codes, nullable conversions and culture-aware date
 * reading against expected values. The date tests build times with At and compare most of them
 * through Show, so a mismatch prints as a calendar date. They run in a fixture that pins the
 * clock, the culture and SystemUtils::current_culture. That pointer carries state from one parse
 * to the next, so it must be cleared wherever a case has to stand alone. The plain tests set
 * process-wide application and culture values themselves.
 */
#include "kit/foundation/system_utils.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/generator_constants.h"

namespace {

using namespace std::chrono;
using WimoWORKS::CultureInfo;
using WimoWORKS::DateTime;
using WimoWORKS::SystemUtils;

// Adds the time parts to midnight of the day, so an hour of 24 would roll into the next day rather
// than be refused.
DateTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return sys_days(year_month_day{year{y}, month{mo}, day{d}}) + hours(h) + minutes(mi) + seconds(s);
}

// Flooring to days splits date from time of day, and a second floor drops fractions. Two times
// within the same second therefore show as equal.
std::string Show(DateTime t) {
  auto dp = floor<days>(t);
  year_month_day ymd{dp};
  hh_mm_ss hms{floor<seconds>(t - dp)};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02ld:%02ld:%02ld", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()), long(hms.hours().count()),
                long(hms.minutes().count()), long(hms.seconds().count()));
  return buf;
}

TEST(SystemUtilsTest, VersionTextsBecomeCodes) {
  // The parts are joined as digits, the later ones padded to three places, not summed by weight:
  // 1.2.3456 becomes 1, 002, 3456 and so 10023456, where a sum would give 1005456. Two or four
  // parts give 0, as do letters. A first part that is already a full code wins over the rest.
  const std::pair<const char*, int> cases[] = {
      {"1.2.3", 1002003},  {"2.10.15", 2010015},     {"1002003", 1002003}, {"1.2", 0},
      {"1.2.3.4", 0},      {"1.2.3456", 10023456},   {"0.0.1", 1},         {"", 0},
      {"a.b.c", 0},        {"1002003.1.2", 1002003}, {"3.0.0", 3000000},   {"1.x.3", 0},
      {"9999.999.999", 0},  // does not fit an int
  };
  for (auto [text, code] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SystemUtils::ConvertVersionStringToCode(text), code);
  }
  // Going back drops the zero padding and joins with underscores: 2010015 splits into 2, 010, 015.
  EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(1002003), "1_2_3");
  EXPECT_EQ(SystemUtils::ConvertVersionCodeToString(2010015), "2_10_15");
}

TEST(SystemUtilsTest, BundleIdDropsTheOldPrefix) {
  engine::Application::SetIdentifier("air.com.example.game");
  EXPECT_EQ(SystemUtils::GetBundleID(), "com.example.game");
  // An explicit id takes the place of the application identifier, which is used when no argument
  // is given.
  EXPECT_EQ(SystemUtils::GetBundleID(std::string("com.other")), "com.other");
  EXPECT_EQ(SystemUtils::GetBundleID(std::string("air.")), "");
  EXPECT_FALSE(SystemUtils::IsBundleIdValid());
  // The prefix is added on purpose: the identifier can match BUNDLE_ID only once "air." has been
  // taken off.
  engine::Application::SetIdentifier(std::string("air.") +
                                     WimoWORKS::GeneratorConstants::BUNDLE_ID);
  EXPECT_TRUE(SystemUtils::IsBundleIdValid());
  // On this platform the result is a fixed id, even when the caller passes one.
  engine::Application::SetPlatform("WindowsPlayer");
  EXPECT_EQ(SystemUtils::GetBundleID(std::string("com.other")), "fake.windows.bundleid");
  // The platform is process-wide and this plain test has no fixture, so later tests would
  // otherwise still see WindowsPlayer.
  engine::Application::SetPlatform("Android");
}

TEST(SystemUtilsTest, LanguageCodesFollowTheEngineLanguages) {
  // Values from 40 up to 44 have no code of their own here and come back as "en".
  const std::pair<int, const char*> cases[] = {
      {0, "af"},  {6, "zh"},  {10, "en"}, {14, "fr"}, {15, "de"}, {17, "he"},
      {26, "no"}, {31, "sr"}, {34, "es"}, {38, "uk"}, {39, "vi"}, {40, "en"},
      {41, "en"}, {42, "en"}, {43, "en"}, {44, "en"},
  };
  for (auto [value, code] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(SystemUtils::GetLanguageISOCode(value), code);
  }
  // Here the language comes by name from the application setting. Names without a code, such as
  // Klingon, end as "en" too.
  const std::pair<const char*, const char*> names[] = {
      {"German", "de"}, {"Japanese", "ja"}, {"SerboCroatian", "sr"},
      {"Hindi", "en"},  {"Klingon", "en"},  {"English", "en"},
  };
  for (auto [name, code] : names) {
    SCOPED_TRACE(name);
    engine::Application::SetSystemLanguage(name);
    EXPECT_EQ(SystemUtils::GetSystemLanguageISOCode(), code);
  }
}

TEST(SystemUtilsTest, NullableConversions) {
  // German writes a decimal comma, which proves that the double conversion follows the current
  // culture.
  CultureInfo::SetCurrentCulture("de-DE");
  EXPECT_EQ(SystemUtils::ConvertDoubleNullableToString(std::nullopt), "");
  EXPECT_EQ(SystemUtils::ConvertDoubleNullableToString(0.1), "0,1");
  // As a number a missing value turns into 0, so it can't be told from a real zero; the text form
  // keeps them apart with "".
  EXPECT_EQ(SystemUtils::ConvertDoubleNullableToDouble(std::nullopt), 0.0);
  EXPECT_EQ(SystemUtils::ConvertIntegerNullableToString(-12), "-12");
  EXPECT_EQ(SystemUtils::ConvertIntegerNullableToString(std::nullopt), "");
  EXPECT_EQ(SystemUtils::ConvertIntegerNullableToInteger(std::nullopt), 0);
}

// Now is 2026-06-15 12:00 local time throughout.
class DateParseTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The clock takes UTC. It is also local noon as long as the zone offset is 0.
    tw().clock().SetUtcMilliseconds(
        duration_cast<milliseconds>(At(2026, 6, 15, 12).time_since_epoch()).count());
    CultureInfo::SetCurrentCulture("en-US");
    // A culture remembered by an earlier test would change which attempts are made and how many
    // failures are logged.
    SystemUtils::current_culture = nullptr;
  }
  // Matches the start of each message, so a test can leave out the part that varies.
  int LogLines(const std::string& prefix) {
    int n = 0;
    for (const std::string& m : logs().Messages()) n += m.starts_with(prefix) ? 1 : 0;
    return n;
  }
  // No expected date in these tests equals this one, so a fallback can't be mistaken for a parsed
  // date.
  const DateTime def = At(2000, 1, 1);
};

struct DateCase {
  const char* culture;
  const char* text;
  DateTime expected;
};

TEST_F(DateParseTest, DatesAreReadAndValidated) {
  // A date a week or more ahead is taken as a possible day and month mix-up and tried swapped. If
  // the swapped form is also too far ahead or doesn't exist, the default is returned. Past dates
  // such as 2/25/21 are left alone.
  const DateCase cases[] = {
      // Three days ahead is kept.
      {"en-US", "6/18/2026 10:00:00 AM", At(2026, 6, 18, 10)},
      {"en-US", "6/18/2026 1:05:09 PM", At(2026, 6, 18, 13, 5, 9)},
      {"en-GB", "18/06/2026 22:15:00", At(2026, 6, 18, 22, 15)},
      {"de-DE", "18.06.2026 10:00:00", At(2026, 6, 18, 10)},
      {"fr-FR", "01/02/2021 00:00:00", At(2021, 2, 1)},
      {"en-US", "2026-06-16T10:00:00", At(2026, 6, 16, 10)},
      {"en-US", "2021-02-25", At(2021, 2, 25)},
      {"en-US", "2/25/21", At(2021, 2, 25)},
      // December 3 lies months ahead; swapped it is March 12, in the past.
      {"en-US", "12/3/2026 08:00:00", At(2026, 3, 12, 8)},
      // Both forms more than a week ahead.
      {"en-US", "10/11/2026", def},
      // Day 25 cannot be a month.
      {"en-US", "7/25/2026", def},
      {"en-US", "not a date", def},
      {"en-US", "2/30/2021", def},
      {"en-US", "25:00", def},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(std::string(c.culture) + " '" + c.text + "'");
    CultureInfo::SetCurrentCulture(c.culture);
    // Cleared per case, so that the culture which read one text has no say in the next.
    SystemUtils::current_culture = nullptr;
    EXPECT_EQ(Show(SystemUtils::DateTimeParse(c.text, def)), Show(c.expected));
  }
}

TEST_F(DateParseTest, TheSevenDayLimitIsExclusive) {
  const DateTime now = At(2026, 6, 15, 12);
  // One second under the limit is 2026-06-22 11:59:59, which must come back unchanged.
  const DateTime just_inside = now + seconds(SystemUtils::MAX_DATE_DIFF_SECONDS - 1);
  EXPECT_EQ(SystemUtils::GetValidatedDate(just_inside, def), just_inside);
  // 2026-06-22 12:00 exactly: swapped day and month give 2026-22-06, which
  // cannot exist.
  EXPECT_EQ(SystemUtils::GetValidatedDate(now + seconds(SystemUtils::MAX_DATE_DIFF_SECONDS), def),
            def);
  // The count covers both calls above, so the date inside the limit must have logged no such
  // error.
  EXPECT_EQ(LogLines("GetValidatedDate failed to retrieve alternative date with error: "), 1);
}

TEST_F(DateParseTest, AForeignDateIsReadByTheFirstCultureThatKnowsItAndRemembered) {
  EXPECT_EQ(Show(SystemUtils::DateTimeParse("25/12/2020 10:00", def)), Show(At(2020, 12, 25, 10)));
  // The next line dereferences the pointer, so the test has to stop here if it is null.
  ASSERT_NE(SystemUtils::current_culture, nullptr);
  EXPECT_EQ(SystemUtils::current_culture->name, "de-DE");
  // en-US and the invariant culture failed first.
  EXPECT_EQ(LogLines("DateTime parse failed with error: String '25/12/2020 10:00' was not "
                     "recognized as a valid DateTime."),
            2);
  // Empties the log so that the count below belongs to the second parse alone.
  logs().Clear();
  EXPECT_EQ(Show(SystemUtils::DateTimeParse("26/12/2020", def)), Show(At(2020, 12, 26)));
  // With de-DE remembered, the second text costs one failed attempt instead of two.
  EXPECT_EQ(LogLines("DateTime parse failed with error: "), 1);
}

TEST_F(DateParseTest, UnreadableTextLogsEveryAttemptAndGivesTheDefault) {
  EXPECT_EQ(SystemUtils::DateTimeParse("soon", def), def);
  // One attempt comes before the walk through the culture list, then each listed culture fails
  // once.
  EXPECT_EQ(LogLines("DateTime parse failed with error: "),
            1 + static_cast<int>(CultureInfo::GetCultures().size()));
  // Without a default the current local time is returned.
  EXPECT_EQ(SystemUtils::DateTimeParse("soon"), engine::Time::LocalNow());
}

TEST_F(DateParseTest, UtcTextsAreTurnedIntoLocalTime) {
  // Local time is now two hours ahead of UTC: 10:00Z reads as 12:00, while 10:00+01:00 is 09:00
  // UTC and reads as 11:00.
  engine::Time::SetTimeZoneOffsetMinutes(120);
  EXPECT_EQ(Show(SystemUtils::DateTimeParse("2026-06-16T10:00:00Z", def)),
            Show(At(2026, 6, 16, 12)));
  EXPECT_EQ(Show(SystemUtils::DateTimeParse("2026-06-16T10:00:00+01:00", def)),
            Show(At(2026, 6, 16, 11)));
  // The offset outlives the test and the other date tests count on 0. EXPECT doesn't end a test,
  // so a mismatch above still gets here.
  engine::Time::SetTimeZoneOffsetMinutes(0);
}

}  // namespace
