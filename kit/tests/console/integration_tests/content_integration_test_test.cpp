/*
 * Feeds reports and countdown values straight into the integration tests page and checks what a
 * reader would see: entry texts, the mark on the tab, the status line and the scroll position. The
 * first item of a report is its header, and the page uses it to find the entry to refresh, so a
 * repeated header updates an entry while a new one adds an entry. The tab mark, the pause state
 * and the entries persist between calls, so the order of the calls within a test matters. The last
 * part of the chain, cutting the header out of an entry's text and formatting the seconds, is also
 * checked on its own.
 */
#include "kit/console/tabs/integration_tests/content_integration_test.h"

#include <gtest/gtest.h>

#include "integration_tests_fixture.h"
#include "kit/foundation/culture_info.h"

namespace integration_tests_test {
namespace {

using WimoWORKS::IntegrationTestEntry;

using ContentIntegrationTestTest = IntegrationPageTest;

TEST_F(ContentIntegrationTestTest, TheEntryTextIsOneColouredLinePerResultLine) {
  EXPECT_EQ(page->GetFullText({{"Head", Result::Succeeded},
                               {"Careful", Result::Warning},
                               {"Broken\nInfo:\nx", Result::Failed}}),
            "<color=#00FF00FF>Head</color>\n<color=#FFEB04FF>Careful</color>\n"
            "<color=#FF0000FF>Broken\nInfo:\nx</color>\n");
  // The colour text is red, green, blue and alpha as two hex digits each, without the leading '#'
  // that the tag needs.
  EXPECT_EQ(ContentIntegrationTest::ColorText(ContentIntegrationTest::COLOR_WARNING), "FFEB04FF");
}

TEST_F(ContentIntegrationTestTest, TheTabMarkFollowsHeadersUntilAllTestsPass) {
  WimoWORKS::ConsoleButton* tab = TabButton();
  ASSERT_TRUE(tab);
  auto show = [&](const char* header, Result r) { page->UpdateTestResult({{header, r}}); };
  // The colour is compared only while the mark is on, so is(false, {}, false) accepts whatever
  // colour a hidden mark still holds.
  auto is = [&](bool on, engine::Color color, bool error) {
    return tab->WarningEnabled() == on && (!on || tab->WarningColor() == color) &&
           tab->HasError() == error;
  };
  // Success leaves the mark off, a warning turns it on and a failure recolours it. After that
  // neither D's warning nor E's success may lower it, because a later report must not hide an
  // earlier failure.
  show("A", Result::Succeeded);
  EXPECT_FALSE(tab->WarningEnabled());
  show("B", Result::Warning);
  EXPECT_TRUE(is(true, ContentIntegrationTest::COLOR_WARNING, false));
  show("C", Result::Failed);
  EXPECT_TRUE(is(true, ContentIntegrationTest::COLOR_FAILED, true));
  show("D", Result::Warning);
  EXPECT_TRUE(is(true, ContentIntegrationTest::COLOR_FAILED, true));
  show("E", Result::Succeeded);
  EXPECT_TRUE(is(true, ContentIntegrationTest::COLOR_FAILED, true));
  // The clear control hides the mark but the failure is remembered.
  page->clear_button->onClick.Invoke();
  EXPECT_FALSE(tab->WarningEnabled());
  EXPECT_TRUE(tab->HasError());
  // While the failure is remembered, a mere warning does not bring a cleared mark back.
  show("F", Result::Warning);
  EXPECT_FALSE(tab->WarningEnabled());
  // A timer of -1 means that all tests have passed. It also drops the remembered failure, which is
  // why the warning from G can light the mark again.
  page->UpdateTimer(-1);
  EXPECT_TRUE(is(false, {}, false));
  EXPECT_EQ(page->status->text, "All integration tests passed");
  show("G", Result::Warning);
  EXPECT_TRUE(is(true, ContentIntegrationTest::COLOR_WARNING, false));
}

TEST_F(ContentIntegrationTestTest, EntriesAreFoundByTheirHeaderUpTo83Characters) {
  // The second report has another header text and so gets its own entry. The third repeats that
  // header and grows the same entry from one line to two, leaving two entries in all.
  page->UpdateTestResult({{"Compliant test failed", Result::Failed}, {"x", Result::Failed}});
  page->UpdateTestResult({{"Compliant test passed", Result::Succeeded}});
  page->UpdateTestResult(
      {{"Compliant test passed", Result::Succeeded}, {"again", Result::Succeeded}});
  std::vector<std::string> entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], Line("Compliant test failed", Result::Failed) + Line("x", Result::Failed));
  EXPECT_EQ(entries[1],
            Line("Compliant test passed", Result::Succeeded) + Line("again", Result::Succeeded));

  // "<color=#RRGGBBAA>" takes 17 of the 100 characters of the short text.
  const std::string fits(83, 'a');
  // With 83 characters the opening tag and the header fill the short text exactly (17 + 83 = 100).
  // With 84 the last character is cut off, the header no longer matches, and every report adds an
  // entry.
  const std::string too_long(84, 'b');
  for (int i = 0; i < 2; ++i) {
    page->UpdateTestResult({{fits, Result::Succeeded}});
    page->UpdateTestResult({{too_long, Result::Succeeded}});
  }
  // Two from above, one for the header that fits and is found again, and two for the one that is
  // too long.
  EXPECT_EQ(Entries().size(), 2u + 1u + 2u);
}

TEST_F(ContentIntegrationTestTest, AnEntryShowsItsFirstLineAndTogglesToTheWholeText) {
  page->UpdateTestResult({{"Head", Result::Succeeded}, {"Detail", Result::Failed}});
  ASSERT_EQ(page->integration_test_entries.size(), 1u);
  // The page keeps owning the entry. The pointer is used across the refresh below, so a refresh
  // has to update this object and not replace it.
  IntegrationTestEntry* entry = page->integration_test_entries[0].get();
  Step();
  const float closed = entry->rt->rect().height;
  EXPECT_EQ(entry->text->text, "<color=#00FF00FF>Head</color>");
  // No step follows the click before the height is read, so the toggle itself must resize the
  // entry. Open, it is as high as its text plus 8 units.
  entry->button->onClick.Invoke();
  EXPECT_TRUE(entry->showFull);
  EXPECT_EQ(entry->text->text, entry->fullText);
  EXPECT_GT(entry->rt->rect().height, closed);
  EXPECT_FLOAT_EQ(entry->rt->rect().height, entry->text->preferredHeight() + 8);
  // A refresh keeps the entry open, with one click listener.
  page->UpdateTestResult({{"Head", Result::Succeeded}, {"Fixed", Result::Succeeded}});
  EXPECT_TRUE(entry->showFull);
  EXPECT_EQ(entry->text->text, Line("Head", Result::Succeeded) + Line("Fixed", Result::Succeeded));
  // A second listener added by the refresh would toggle twice on this one click and leave the
  // entry open.
  entry->button->onClick.Invoke();
  EXPECT_FALSE(entry->showFull);
  EXPECT_EQ(entry->TestName(), "<color=#00FF00FF>Head</color>");
}

// The name ends at the first line break or after 100 characters, whichever comes first. A break at
// the very start does not end it, or the name would be empty; it is kept and counted, so a break
// and 120 letters give the break and 99 letters. The full text is never cut.
TEST(IntegrationTestEntryName, IsTheFirstLineCutAt100Characters) {
  struct Case {
    std::string text, name;
  };
  // Built by appending (a literal plus a temporary string trips GCC 12's -Wrestrict).
  auto joined = [](std::string a, const std::string& b) { return a.append(b); };
  const std::vector<Case> cases = {
      {"one\ntwo", "one"},
      {"no break", "no break"},
      {"\nstarts with a break", "\nstarts with a break"},
      {joined(std::string(120, 'x'), "\ny"), std::string(100, 'x')},
      {joined("\n", std::string(120, 'z')), joined("\n", std::string(99, 'z'))},
  };
  for (const Case& c : cases) {
    IntegrationTestEntry entry;
    entry.Init(c.text);
    EXPECT_EQ(entry.TestName(), c.name) << c.text;
    EXPECT_EQ(entry.fullText, c.text);
  }
}

TEST_F(ContentIntegrationTestTest, TheCountdownIsRoundedHalfToEvenInTheShortestForm) {
  page->UpdateTimer(5);
  EXPECT_EQ(page->status->text, "Time till next attempt: 5");
  page->UpdateTimer(4.25f);
  EXPECT_EQ(page->status->text, "Time till next attempt: 4.25");
  // 4.125 and 4.375 are exact in binary, so they are true ties at two decimals and go to the even
  // digit: 4.12 and 4.38. Trailing zeros are dropped, which turns 19.999 into 20, and a negative
  // value that rounds to zero loses its sign.
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c :
       {Case{4.125f, "4.12"}, Case{4.375f, "4.38"}, Case{1.5f, "1.5"}, Case{0.004f, "0"},
        Case{-0.004f, "0"}, Case{-0.5f, "-0.5"}, Case{19.999f, "20"}})
    EXPECT_EQ(ContentIntegrationTest::FormatSeconds(c.seconds), c.text) << c.seconds;
  // The decimal sign follows the current culture, which is shared state, so it is reset afterwards
  // to keep the comma out of other tests.
  ASSERT_TRUE(WimoWORKS::CultureInfo::SetCurrentCulture("de-DE"));
  EXPECT_EQ(ContentIntegrationTest::FormatSeconds(4.25f), "4,25");
  WimoWORKS::CultureInfo::Reset();
}

TEST_F(ContentIntegrationTestTest, APausedPageIgnoresReportsAndTheTimer) {
  page->UpdateTimer(3);
  page->pause_button->onClick.Invoke();
  EXPECT_FALSE(page->UpdateTestResult_State());
  page->UpdateTimer(2);
  page->UpdateTestResult({{"Ignored", Result::Failed}});
  // Even the value for "all passed" is dropped while paused, so the status stays at the 3 seconds
  // set before the pause.
  page->UpdateTimer(-1);
  EXPECT_EQ(page->status->text, "Time till next attempt: 3");
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(TabButton()->WarningEnabled());
  page->TogglePause();
  // The report sent during the pause was discarded, not queued, so this is the only entry.
  page->UpdateTestResult({{"Shown", Result::Failed}});
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(ContentIntegrationTestTest, OnlyAReaderNearTheBottomFollowsNewEntries) {
  // Forty entries are meant to overflow the view, so that there is something to scroll. Position 0
  // is the bottom and 1 is the top.
  for (int i = 0; i < 40; ++i)
    page->UpdateTestResult({{"Entry " + std::to_string(i), Result::Succeeded}});
  Step(2);
  ASSERT_TRUE(page->scrollRect);
  EXPECT_NEAR(page->scrollRect->verticalNormalizedPosition(), 0, 1e-3);
  // Scrolled to the top: a refresh leaves the position alone.
  page->scrollRect->SetVerticalNormalizedPosition(1);
  page->UpdateTestResult({{"Entry 3", Result::Failed}});
  page->UpdateTestResult({{"New at the end", Result::Succeeded}});
  EXPECT_NEAR(page->scrollRect->verticalNormalizedPosition(), 1, 1e-3);
  // Within 40 units of the bottom: back to the bottom with the new entry.
  const float height = page->rt->rect().height;
  page->scrollRect->SetVerticalNormalizedPosition(0);
  Step();
  // The scroll position is a fraction, so 30 units are divided by the height to land just inside
  // the 40 unit limit.
  page->scrollRect->SetVerticalNormalizedPosition(30 / height);
  page->UpdateTestResult({{"Another one", Result::Succeeded}});
  EXPECT_NEAR(page->scrollRect->verticalNormalizedPosition(), 0, 1e-3);
}

}  // namespace
}  // namespace integration_tests_test
