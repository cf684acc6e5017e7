/*
 * Exercises the console's text lists: how lines become rows, how repeats are merged, how old rows
 * are cut, and how a list is saved or copied. Adding a row takes effect at once, but trimming
 * waits for a frame in which the tab is shown, so the tests place ShowLogs and Step with care.
 * Saving reports its result through the log some frames later, which is why WaitForLog polls for
 * it.
 */
#include "kit/console/content_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "console_fixture.h"
#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/kit_services.h"

namespace console_test {
namespace {

using engine::LogType;
using WimoWORKS::DebugLog;
using WimoWORKS::LogEntry;

class ContentTextTest : public ConsoleTest {
 protected:
  // The base has to be set up before Open, and both pointers are read from the frame that Open
  // creates.
  void SetUp() override {
    ConsoleTest::SetUp();
    Open();
    logs = Logs();
    logs_tab = Frame()->custom_tabs[2].get();
  }
  // The settings and service hooks are static and would leak into the next test, so they are
  // cleared before the base is torn down.
  void TearDown() override {
    WimoWORKS::AppConfig::settings.reset();
    WimoWORKS::KitServices::Clear();
    ConsoleTest::TearDown();
  }
  void ShowLogs() {
    Frame()->ShowCustomTab(logs_tab);
    Step();
  }
  // Steps until a line holding `fragment` is logged (at most 200 frames).
  bool WaitForLog(const std::string& fragment) {
    for (int i = 0; i < 200 && !ConsoleTest::logs().Contains(fragment); ++i) Step();
    // The text is looked up once more after the loop, so a line logged during the last permitted
    // frame still counts.
    return ConsoleTest::logs().Contains(fragment);
  }
  static std::string Read(const std::string& path) {
    // Binary mode keeps newlines as they are on disk, so the comparison is exact. A file that
    // can't be opened reads as an empty string.
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // This member hides the fixture's logs() function, so the captured log has to be reached as
  // ConsoleTest::logs() in this class.
  ContentText* logs = nullptr;
  engine::SceneObject* logs_tab = nullptr;
};

TEST_F(ContentTextTest, TheListKeepsFiftyRowsWhileShown) {
  ShowLogs();
  for (int i = 1; i <= 51; ++i) logs->AddLog("row " + std::to_string(i), 3, -1);
  // AddLog does not trim: the 51st row stays until the next frame.
  EXPECT_EQ(logs->rowCount(), 51);
  Step();
  ASSERT_EQ(logs->rowCount(), 50);
  EXPECT_EQ(Rows(logs).front(), "row 2");

  // Rows that arrive while the tab is hidden are cut back once it is shown.
  Frame()->HideAllTabs();
  for (int i = 52; i <= 130; ++i) logs->AddLog("row " + std::to_string(i), 3, -1);
  Step(3);
  // The 50 kept rows plus rows 52 to 130, which are 79, make 129. Showing the tab then removes the
  // 79 oldest, rows 2 to 80, which leaves row 81 in front.
  EXPECT_EQ(logs->rowCount(), 129);
  ShowLogs();
  ASSERT_EQ(logs->rowCount(), 50);
  EXPECT_EQ(Rows(logs).front(), "row 81");
  EXPECT_EQ(Rows(logs).back(), "row 130");
  // Removed rows must leave the static list too, or it would hold rows that no longer exist.
  EXPECT_EQ(LogEntry::instances.size(), 50u);
}

TEST_F(ContentTextTest, RepeatsAreCountedOnThePreviousRow) {
  ShowLogs();
  const size_t before = Rows(logs).size();
  logs->AddLog(DebugLog("same", "at Foo()\n", LogType::Warning));
  LogEntry* row = Row(logs, int(before));
  // The clock moves on so that the repeat carries a different time from the first line.
  tw().clock().Advance(2.5);
  Step();
  logs->AddLog(DebugLog("same", "at Foo()\n", LogType::Warning));
  EXPECT_EQ(Rows(logs).size(), before + 1);
  EXPECT_EQ(row->counter, 2);
  EXPECT_EQ(row->counter_text->text, "2");
  EXPECT_TRUE(row->counter_text->gameObject()->activeInHierarchy());
  // The merged row takes the time of the latest repeat, while its text and stack trace stay the
  // same.
  EXPECT_EQ(row->full_text,
            "same\nat Foo()\n\n" + DebugLog::TimeText(engine::Time::LocalNow()) + "\n");
  EXPECT_EQ(row->text->color, logs->log_colors[2]);

  // A different stack trace makes a new row even though the message is equal.
  logs->AddLog(DebugLog("same", "at Bar()\n", LogType::Warning));
  EXPECT_EQ(Rows(logs).size(), before + 2);
  logs->AddLog(DebugLog("same", "at Foo()\n", LogType::Warning));  // no longer the previous
  EXPECT_EQ(Rows(logs).size(), before + 3);
}

TEST_F(ContentTextTest, RowsShowTheirFirstLineCutAtOneHundredCharacters) {
  const std::string a100(100, 'a'), b99(99, 'b');
  struct Case {
    std::string text;
    std::string shown;
  };
  // The cut looks for a newline within the first 100 characters. After 99 letters it sits at index
  // 99, so the line ends there without dots; after 100 letters it is out of reach and the text is
  // cut with dots. Exactly 100 characters get dots as well. A newline at index 0 does not end the
  // line: the text counts as 101 characters and its first 100 are shown.
  const Case cases[] = {
      {"short", "short"},
      {"first\nsecond", "first"},
      {a100, a100 + "..."},
      {a100 + "\nmore", a100 + "..."},
      {b99 + "\nmore", b99},
      {"\n" + a100, ("\n" + a100).substr(0, 100) + "..."},
      {"", ""},
  };
  for (const Case& c : cases) {
    LogEntry* row = logs->AddLog(c.text, 3, -1);
    EXPECT_EQ(row->short_text, c.shown) << c.text;
    EXPECT_EQ(row->text->text, c.shown) << c.text;
    EXPECT_EQ(row->full_text, c.text);
  }
  ShowLogs();
  LogEntry* row = logs->AddLog("first\nsecond", 0, -1);
  // A frame has to pass before the short row's height can be read as a baseline for the comparison
  // below.
  Step();
  const float short_height = row->rt->rect().height;
  row->button->onClick.Invoke();
  EXPECT_TRUE(row->show_full);
  EXPECT_EQ(row->text->text, "first\nsecond");
  EXPECT_GT(row->rt->rect().height, short_height);
  // The full row is as tall as its text needs plus 10 units of margin.
  EXPECT_FLOAT_EQ(row->rt->rect().height, row->text->preferredHeight() + 10);
  // An update keeps the row's current mode: it shows the whole new text while expanded, and its
  // first line after the next click.
  row->UpdateText("first\nthird");
  EXPECT_EQ(row->text->text, "first\nthird");
  row->button->onClick.Invoke();
  EXPECT_EQ(row->text->text, "first");
}

TEST_F(ContentTextTest, PortraitRowsUseASmallerFontAndSeventyPercentOfTheWidth) {
  LogEntry* landscape = logs->AddLog("wide", 3, -1);
  engine::Screen::SetResolution(600, 1000);
  LogEntry* portrait = logs->AddLog("narrow", 3, -1);
  // Font and width are chosen when the row is created, so the row added before the turn to
  // portrait keeps 14.
  EXPECT_EQ(landscape->text->fontSize, 14);
  EXPECT_EQ(portrait->text->fontSize, 12);
  EXPECT_FLOAT_EQ(portrait->rt->sizeDelta().x, landscape->rt->sizeDelta().x * 0.7f);
}

TEST_F(ContentTextTest, SavedLogsCarryTheConfigurationAndTheAdServicesState) {
  ShowLogs();
  Step();
  // The loop runs over a copy, because destroying a row removes it from the static list being
  // walked.
  for (LogEntry* e : std::vector<LogEntry*>(LogEntry::instances))
    engine::DestroyImmediate(e->gameObject());
  logs->AddLog("hello", 3, -1);
  WimoWORKS::AppConfig::settings.emplace();
  WimoWORKS::AppConfig::settings->ads_enabled = true;
  WimoWORKS::AppConfig::settings->interstitial_ads_enabled = true;
  // The ad services' state is reached through a replaceable function, so a fixed number can stand
  // in for it here.
  WimoWORKS::KitServices::ad_services_state = [] { return 3; };
  logs->save_button->onClick.Invoke();
  ASSERT_TRUE(WaitForLog("Logs were saved in: "));
  const std::string name = "_com.wimo.demo_00:00_logs.txt";
  EXPECT_EQ(ContentText::LogFileName(false), name);
  EXPECT_EQ(ContentText::LogFileName(true), "_com.wimo.demo_00:00_sdk_logs.txt");
  const std::string path = engine::files::Join(engine::Application::persistentDataPath(), name);
  EXPECT_TRUE(ConsoleTest::logs().Contains("Logs were saved in: " + path));
  std::string expected = "hello\n";
  std::vector<std::string> rows = Rows(logs);
  // The row "hello" plus the four state lines that saving prints make five.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1].substr(0, rows[1].find('\n')), "AppConfig.settings.ads_enabled: True");
  EXPECT_EQ(rows[2].substr(0, rows[2].find('\n')),
            "AppConfig.settings.rewarded_ads_enabled: False");
  EXPECT_EQ(rows[3].substr(0, rows[3].find('\n')),
            "AppConfig.settings.interstitial_ads_enabled: True");
  EXPECT_EQ(rows[4].substr(0, rows[4].find('\n')), "AdServices.state: 3");
  // The file holds the full text of the rows, each followed by a newline. The state lines are part
  // of it, so they must be on the list before the text is gathered.
  for (size_t i = 1; i < rows.size(); ++i) expected += rows[i] + "\n";
  EXPECT_EQ(Read(path), expected);

  // While paused the printed lines are dropped.
  logs->pause_button->onClick.Invoke();
  EXPECT_FALSE(Frame()->logsActive);
  EXPECT_EQ(logs->stop_button_text->text, "Continue Logs");
  // Gathering the text would print the state lines again; equality with the earlier text shows
  // that the paused list took none of them.
  EXPECT_EQ(logs->GetLogsText(), expected);
  logs->ChangePauseState();
  EXPECT_EQ(logs->stop_button_text->text, "Pause Logs");
}

TEST_F(ContentTextTest, AFailedSaveIsLoggedAsAnErrorWithItsCode) {
  // A plain file standing where a folder is needed makes the write fail whatever rights the user
  // running the test has.
  const std::string blocker = tw().root() + "/not_a_folder";
  std::ofstream(blocker) << "x";
  engine::Application::SetPersistentDataPath(blocker + "/data");
  logs->SaveLogs(false);
  const std::string path = blocker + "/data/" + ContentText::LogFileName(false);
  ASSERT_TRUE(WaitForLog("Logs could not be saved in: "));
  EXPECT_TRUE(ConsoleTest::logs().Contains(
      ContentText::SaveFailedText(path, WimoWORKS::FileTaskCode::Error)));
  EXPECT_EQ(ContentText::SaveFailedText(path, WimoWORKS::FileTaskCode::Error),
            "Logs could not be saved in: " + path + " (FileTaskCode Error)");
  EXPECT_FALSE(ConsoleTest::logs().Contains("Logs were saved in: "));
  EXPECT_EQ(ConsoleTest::logs().Count(LogType::Error), 1);
}

TEST_F(ContentTextTest, CopyingToTheClipboard) {
  ShowLogs();
  LogEntry* row = logs->AddLog("copy me\nall of me", 3, -1);
  Step();
  row->copy_button->onClick.Invoke();
  // The copy button takes the full text, not the shortened first line that the row displays.
  EXPECT_EQ(engine::Clipboard::text(), "copy me\nall of me");
  EXPECT_EQ(row->copy_button_text->text, "Coppied!");
  // The label goes back after 3 seconds: it is unchanged at 2.9 and restored at 3.1.
  StepSeconds(2.9f);
  EXPECT_EQ(row->copy_button_text->text, "Coppied!");
  StepSeconds(0.2f);
  EXPECT_EQ(row->copy_button_text->text, "Copy");

  ContentText* service = Frame()->content_sdk_debugging_logs.get();
  Frame()->ShowCustomTab(Frame()->custom_tabs[5].get());  // its controls work once shown
  service->AddLog("service line", 0, int(WimoWORKS::SDKDebug::ServiceName::Kidoz));  // hidden
  service->copy_button->onClick.Invoke();
  // Copying a list takes in hidden rows too, with a newline after the row.
  EXPECT_EQ(engine::Clipboard::text(), "service line\n");
  EXPECT_TRUE(ConsoleTest::logs().Contains("Logs were coppied"));
  logs->CopyLogs(false);
  // rfind with position 0 tests for a prefix, so further rows after the copied one do not matter.
  EXPECT_EQ(engine::Clipboard::text().rfind("copy me\nall of me\n", 0), 0u);
}

}  // namespace
}  // namespace console_test
