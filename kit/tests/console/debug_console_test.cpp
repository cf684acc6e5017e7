/*
 * Takes the debug console from hidden to open and back: presses or a stored flag reveal it, a code
 * checked by its digest opens it, and commands run from its input field. Log lines captured while
 * it is closed wait in a static queue and move into the list when it opens. The instance, open
 * flag, queue, accepted digests and press count are static, so tests that build several consoles
 * in a loop destroy one and reset this state before the next. Work is done per frame, hence the
 * many steps.
 */
#include "kit/console/debug_console.h"

#include <gtest/gtest.h>

#include <thread>

#include "console_fixture.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "kit/console/confirmation_dialog_popup.h"
#include "kit/console/custom_tabs_and_commands.h"
#include "kit/console/event_trigger.h"

namespace console_test {
namespace {

using engine::Debug::Log;
using WimoWORKS::ActionButton;

// This is the middle of the area on a 1024 x 768 screen: 1024 - 60 = 964 and 768 - 60 = 708.
const engine::Vector2 kInside{964, 708};  // the action area: the top-right 120 x 120
const engine::Vector2 kOutside{100, 100};

class DebugConsoleTest : public ConsoleTest {
 protected:
  // Press and release get a frame each, so the console sees them as two separate events.
  void Press(engine::Vector2 at) {
    engine::Input::FeedMouseButton(0, true, at);
    Step();
    engine::Input::FeedMouseButton(0, false, at);
    Step();
  }
  // A shortcut past the presses: the count is set to the threshold and the next frame acts on it.
  void Reveal() {
    ActionButton::ActionCounted = DebugConsole::CLICK_THRESHOLD;
    Step();
  }
  static bool FieldShown() { return DebugConsole::instance->input->gameObject()->activeSelf(); }
  std::vector<std::string> LogRows() { return Rows(Logs()); }
};

TEST_F(DebugConsoleTest, SevenPressesInsideTheActionAreaRevealTheField) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> runs;  // presses, inside
    bool revealed;
  };
  // A press outside sets the count back to zero. Six, one outside and six make twelve presses
  // inside but no unbroken run of seven, so the field stays hidden.
  const Case cases[] = {
      {"seven inside", {{7, true}}, true},
      {"six inside", {{6, true}}, false},
      {"six, one outside, six", {{6, true}, {1, false}, {6, true}}, false},
      {"six, one outside, seven", {{6, true}, {1, false}, {7, true}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebugConsole* console = Spawn();
    ASSERT_NE(console, nullptr);
    for (auto [count, inside] : c.runs)
      for (int i = 0; i < count; ++i) Press(inside ? kInside : kOutside);
    // One more frame lets the console act on the final count.
    Step();
    EXPECT_EQ(console->input_active, c.revealed);
    EXPECT_EQ(FieldShown(), c.revealed);
    EXPECT_FALSE(DebugConsole::console_open);
    engine::DestroyImmediate(console->gameObject());
    // The next case needs a clean start, so the static state is cleared and the test code's digest
    // is added again for it.
    ResetConsoleStatics();
    DebugConsole::AddHashKey(DebugConsole::ComputeHash(kTestCode));
  }
}

TEST_F(DebugConsoleTest, PressesWhileRevealedDoNotRestartTheTimeOut) {
  DebugConsole* console = Spawn();
  for (int i = 0; i < 7; ++i) Press(kInside);
  Step();
  ASSERT_TRUE(console->input_active);
  // The time left is noted before another full run of seven presses; if those revealed the field
  // anew, the value would jump back up.
  const double left = console->input_timeout;
  for (int i = 0; i < 7; ++i) Press(kInside);
  Step();
  EXPECT_TRUE(console->input_active);
  EXPECT_LT(console->input_timeout, left);
}

TEST_F(DebugConsoleTest, TheRevealedFieldClosesAfterFifteenSecondsOfUnscaledTime) {
  DebugConsole* console = Spawn();
  // With the time scale at zero, scaled time stands still, so the field can close only if the
  // console counts unscaled time.
  engine::Time::SetTimeScale(0);
  Reveal();
  StepSeconds(14.8f);
  EXPECT_TRUE(console->input_active);
  EXPECT_TRUE(FieldShown());
  // 14.8 + 0.3 = 15.1 seconds, just past the limit of 15.
  StepSeconds(0.3f);
  EXPECT_FALSE(console->input_active);
  EXPECT_FALSE(FieldShown());
  engine::Time::SetTimeScale(1);

  // No time-out while open.
  Reveal();
  console->OnInputFieldChange(kTestCode);
  // Twenty seconds is longer than the limit, so a time-out that still ran would show here.
  StepSeconds(20);
  EXPECT_TRUE(DebugConsole::console_open);
}

TEST_F(DebugConsoleTest, EntriesOnTheClosedConsole) {
  struct Case {
    const char* entry;
    bool open;
    bool field_shown;
    int performance_runs;
  };
  // A correct code opens the console. A command added with true as its last argument runs while
  // the console stays closed, and is found by its first word, so "performance on" works too. Other
  // entries hide the field again.
  const Case cases[] = {
      {kTestCode, true, true, 0},
      {"wrong code", false, false, 0},
      {"", false, false, 0},
      {"performance", false, true, 1},
      {"performance on", false, true, 1},
      {"close", false, false, 0},  // an open-console command only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    auto prefab = Prefab("DebugConsole");
    engine::SceneObject* root = engine::Instantiate(*prefab);
    int runs = 0;
    // The command is added after the console object exists, since AddCommand does nothing without
    // one, and before its first frame.
    DebugConsole::AddCommand(
        "performance", "Enables performance graph", [&runs](const std::string&) { ++runs; }, true);
    Step();
    DebugConsole* console = root->GetComponent<DebugConsole>();
    Reveal();
    // The text is placed without raising the change event, so the handler runs once, through the
    // direct call below. It has to be there for the later check that the field was emptied.
    console->input_field->SetTextWithoutNotify(c.entry);
    console->OnInputFieldChange(c.entry);
    EXPECT_EQ(DebugConsole::console_open, c.open);
    EXPECT_EQ(FieldShown(), c.field_shown);
    EXPECT_EQ(runs, c.performance_runs);
    EXPECT_EQ(console->input_field->text(), "");
    EXPECT_EQ(WimoWORKS::SavedData::GetInt("debug_console_enabled"), c.open ? 1 : 0);
    EXPECT_FALSE(logs().Contains(kTestCode));
    engine::DestroyImmediate(root);
    // A stored open flag would reopen the console of the next case by itself.
    WimoWORKS::SavedData::DeleteKey("debug_console_enabled");
    ResetConsoleStatics();
    DebugConsole::AddHashKey(DebugConsole::ComputeHash(kTestCode));
  }
}

TEST_F(DebugConsoleTest, EntriesOnTheOpenConsoleAndTheHelpText) {
  auto prefab = Prefab("DebugConsole");
  engine::SceneObject* root = engine::Instantiate(*prefab);
  // Adding the command before the first frame puts it ahead of 'close' and 'help' in the help
  // text, which lists commands in the order they were added.
  DebugConsole::AddCommand(
      "performance", "Enables performance graph", [](const std::string&) {}, true);
  Step();
  DebugConsole* console = root->GetComponent<DebugConsole>();
  console->OnInputFieldChange(kTestCode);
  Step();
  ASSERT_TRUE(DebugConsole::console_open);
  const std::string help =
      "List of all available commands:\n"
      "'performance' - Enables performance graph\n"
      "'close' - Closes console\n"
      "'help' - List of all commands";
  struct Case {
    const char* entry;
    std::vector<std::string> added;
  };
  // The first word picks the command, and case counts. " help" starts with a space, so its first
  // word is empty and nothing happens, while "help x" ignores the extra word.
  const Case cases[] = {
      {" help", {}},
      {"", {}},
      {"help x", {help}},
      {"help", {help}},
      {"Help", {"Command 'Help' not found, use 'help' to get all commands"}},
      {kTestCode, {}},  // never echoed into the logs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const size_t before = LogRows().size();
    console->OnInputFieldChange(c.entry);
    std::vector<std::string> rows = LogRows();
    // Earlier rows are removed so that the comparison covers just what this entry added.
    rows.erase(rows.begin(), rows.begin() + long(before));
    EXPECT_EQ(rows, c.added);
  }
  EXPECT_EQ(LogRows().back(), "Command 'Help' not found, use 'help' to get all commands");
  auto* last = Row(Logs(), int(LogRows().size()) - 1);
  EXPECT_EQ(last->text->color, Logs()->log_colors[3]);

  console->OnInputFieldChange("close");
  EXPECT_FALSE(DebugConsole::console_open);
  EXPECT_FALSE(console->consoleContainer->activeSelf());
  // Closing also clears the stored flag, so the console stays closed at the next start.
  EXPECT_EQ(WimoWORKS::SavedData::GetInt("debug_console_enabled"), 0);
}

TEST_F(DebugConsoleTest, LinesFromStartUpOnAppearInOrderWhenTheConsoleOpens) {
  DebugConsole::RegisterLogs();
  // A second subscription would make each captured line appear twice in the comparison below.
  DebugConsole::RegisterLogs();  // once only
  Log("line 1: before the console");
  DebugConsole* console = Spawn();
  engine::Debug::LogWarning("line 2: while closed");
  std::thread worker([] { Log("line 3: from a worker"); });
  worker.join();
  Step();  // delivers the worker's line
  Log("line 4: later");
  console->OnInputFieldChange(kTestCode);
  std::vector<std::string> lines;
  // Lines that others logged during start-up are skipped, and the stack trace, scene and time
  // below the first line are cut off.
  for (const std::string& r : LogRows())
    if (r.rfind("line ", 0) == 0) lines.push_back(r.substr(0, r.find('\n')));
  EXPECT_EQ(lines, (std::vector<std::string>{"line 1: before the console", "line 2: while closed",
                                             "line 3: from a worker", "line 4: later"}));
  EXPECT_TRUE(DebugConsole::logsQueue.empty());
  // Captured while open: straight to the list, with the scene and time.
  Log("line 5: open");
  const std::string last = LogRows().back();
  // The text is kept up to and including its second newline: the message, then an empty line where
  // the scene's name is blank. The time that follows depends on the frames stepped, so it is
  // checked below by length only.
  EXPECT_EQ(last.substr(0, last.find('\n', last.find('\n') + 1) + 1), "line 5: open\n\n");
  EXPECT_EQ(last.size(), std::string("line 5: open\n\n2026-01-01 00:00:00.000\n").size());
}

TEST_F(DebugConsoleTest, QueuedLinesBeyondTheListsRowsOnlyMarkTheLogsButton) {
  DebugConsole::RegisterLogs();
  DebugConsole* console = Spawn();
  engine::Debug::LogError("the oldest line, an error");
  // With the error there are 61 lines for a list of 50 rows. The error and "queued 1" to "queued
  // 10" get no row, which makes "queued 11" the first.
  for (int i = 1; i <= 60; ++i) Log("queued " + std::to_string(i));
  console->OnInputFieldChange(kTestCode);
  const std::vector<std::string> rows = LogRows();
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows.front().substr(0, rows.front().find('\n')), "queued 11");
  EXPECT_EQ(rows.back().substr(0, rows.back().find('\n')), "queued 60");
  // The error has no row left, but it still has to mark the Logs button, or it would go unnoticed.
  EXPECT_TRUE(Frame()->has_errors);
  EXPECT_EQ(Frame()->GetButtonForTab("Logs")->WarningColor(), Console::kErrorColor);
}

TEST_F(DebugConsoleTest, TheClosedQueueKeepsTheNewestLines) {
  DebugConsole::RegisterLogs();
  // The loop includes the limit itself, so one line too many is logged. "queued 0" is dropped as
  // the oldest, and the newest is "queued 10000".
  for (int i = 0; i <= int(DebugConsole::LOGS_QUEUE_LIMIT); ++i) Log("queued " + std::to_string(i));
  ASSERT_EQ(DebugConsole::logsQueue.size(), DebugConsole::LOGS_QUEUE_LIMIT);
  EXPECT_EQ(DebugConsole::logsDropped, 1u);
  EXPECT_EQ(DebugConsole::logsQueue.front().logString, "queued 1");
  EXPECT_EQ(DebugConsole::logsQueue.back().logString, "queued 10000");
  DebugConsole::Reset();
  // Reset also ends the capture, so a line logged afterwards is not queued.
  Log("after reset");
  EXPECT_TRUE(DebugConsole::logsQueue.empty());
}

TEST_F(DebugConsoleTest, ASecondConsoleComponentRemovesItself) {
  DebugConsole* first = Spawn();
  auto* other = engine::SceneObject::Create("Other");
  other->AddComponent<DebugConsole>();
  Step();
  EXPECT_EQ(DebugConsole::instance.get(), first);
  // The second component removes itself but leaves its object alive, since that object may carry
  // other components.
  EXPECT_EQ(other->GetComponent<DebugConsole>(), nullptr);
  EXPECT_TRUE(other->IsAlive());
}

TEST_F(DebugConsoleTest, AStoredOpenFlagReopensTheConsoleAtStart) {
  // The flag has to be stored before the console is spawned, because it is read at start. No code
  // is entered in this test.
  WimoWORKS::SavedData::SetInt("debug_console_enabled", 1);
  DebugConsole* console = Spawn();
  EXPECT_TRUE(DebugConsole::console_open);
  EXPECT_TRUE(console->consoleContainer->activeSelf());
  EXPECT_TRUE(FieldShown());
}

TEST_F(DebugConsoleTest, AccessDigests) {
  // A fixed digest for a known input pins the hashing; a change to it would make the stored
  // digests stop matching their codes.
  EXPECT_EQ(DebugConsole::ComputeHash("abc"),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
  const std::string key = DebugConsole::KEY;
  // The built-in digest must have the same form as ComputeHash gives, 128 lowercase hex digits, or
  // no entry could equal it.
  EXPECT_EQ(key.size(), 128u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);

  DebugConsole::Reset();
  EXPECT_EQ(DebugConsole::hashKeys, std::vector<std::string>{key});
  // The built-in digest plus these four fill the list to its limit of five without a warning.
  for (int i = 1; i <= 4; ++i)
    DebugConsole::AddHashKey(DebugConsole::ComputeHash("code " + std::to_string(i)));
  EXPECT_EQ(DebugConsole::hashKeys.size(), 5u);
  EXPECT_FALSE(logs().Contains("Can`t add more than 5 hashKeys"));
  // The sixth digest is refused with a warning and the list stays as it was, so "code 5" fails
  // below while "code 4", the last one accepted, opens the console.
  DebugConsole::AddHashKey(DebugConsole::ComputeHash("code 5"));
  EXPECT_EQ(DebugConsole::hashKeys.size(), 5u);
  EXPECT_TRUE(logs().Contains("Can`t add more than 5 hashKeys"));
  EXPECT_EQ(logs().Count(engine::LogType::Warning), 1);

  DebugConsole* console = Spawn();
  console->OnInputFieldChange("code 5");
  EXPECT_FALSE(DebugConsole::console_open);
  console->OnInputFieldChange("code 4");
  EXPECT_TRUE(DebugConsole::console_open);
}

TEST_F(DebugConsoleTest, VersionRowsAndTheGameInfoLine) {
  DebugConsole* console = Open();
  ContentText* versions = Frame()->content_versions.get();
  ASSERT_NE(versions, nullptr);
  // Opening the console may already have filled this list, so just the rows added below are
  // compared.
  const size_t before = Rows(versions).size();
  DebugConsole::AddSDKVersion(nullptr);
  const std::vector<WimoWORKS::PackageVersion> none;
  DebugConsole::AddSDKVersion(&none);
  const std::vector<WimoWORKS::PackageVersion> two = {{"Kidoz SDK", "10.1.5"}, {"Other", "1"}};
  DebugConsole::AddSDKVersion(&two);
  std::vector<std::string> rows = Rows(versions);
  rows.erase(rows.begin(), rows.begin() + long(before));
  // Three calls give two rows: an empty one, and a single row for the whole list with one line per
  // package.
  EXPECT_EQ(rows, (std::vector<std::string>{"", "Kidoz SDK: 10.1.5 \nOther: 1 \n"}));

  // A frame of 0.125 seconds gives 1 / 0.125 = 8 frames per second.
  Step(1, 0.125f);
  EXPECT_EQ(console->txtGameInfo->text, console->gameInfoText());
  const std::string prefix =
      "Game ID: com.wimo.demo, v:1.0.0\nScene ID: \nCurrent time: 2026-01-01 ";
  EXPECT_EQ(console->txtGameInfo->text.substr(0, prefix.size()), prefix);
  // The 12 characters skipped are the time of day, as in 00:00:00.000, which changes with the
  // frames stepped.
  EXPECT_EQ(console->txtGameInfo->text.substr(prefix.size() + 12), "   FPS: 8");
  // With a frame time of zero the rate is shown as 0 instead of being divided out.
  Step(1, 0.0f);  // no frame time: no rate
  console->UpdateGameInfo();
  EXPECT_EQ(console->txtGameInfo->text.substr(prefix.size() + 12), "   FPS: 0");
}

TEST_F(DebugConsoleTest, TheSampleAddsATabAndACommand) {
  DebugConsole* console = Open();
  auto* sample =
      engine::SceneObject::Create("Sample")->AddComponent<WimoWORKS::CustomTabsAndCommands>();
  // The tab is assigned before the first frame, in which the sample registers it.
  sample->tab = Prefab("TabEmpty");
  Step();
  EXPECT_NE(Frame()->GetButtonForTab("TAB_NAME"), nullptr);
  console->OnInputFieldChange("cmd_name 5");
  EXPECT_FALSE(logs().Contains("This command uses 1 argument"));
  // Words are split at single spaces, so the two spaces in "cmd_name  1" produce an empty extra
  // argument and the entry is refused like one with two.
  for (const char* entry : {"cmd_name", "cmd_name 1 2", "cmd_name  1"}) {
    // The log is cleared so that the message found belongs to this entry and not to the one
    // before.
    logs().Clear();
    console->OnInputFieldChange(entry);
    EXPECT_TRUE(logs().Contains("This command uses 1 argument")) << entry;
  }
  std::string last_ad;
  // The writer is handed the finished text, so the test reads it without going through the screen.
  DebugConsole::lastAdInfoWriter = [&last_ad](const std::string& t) { last_ad = t; };
  DebugConsole::UpdateLastAdInfo("WimoAds", "interstitial", true);
  EXPECT_EQ(
      last_ad,
      "Last completed ad info:\nAd network: WimoAds\nAd type: interstitial\nReward given: True\n");
}

TEST_F(DebugConsoleTest, StaticOperationsWithoutAConsoleDoNothing) {
  // No console is spawned here: a request for a tab returns null, and the other calls return
  // without logging an error, so callers need not check for a console first.
  EXPECT_EQ(DebugConsole::AddTab("X", Prefab("TabEmpty")), nullptr);
  DebugConsole::RemoveTab("X");
  DebugConsole::AddCommand(
      "x", "y", [](const std::string&) {}, true);
  DebugConsole::UpdateLastAdInfo("a", "b", false);
  EXPECT_EQ(logs().ErrorCount(), 0);
}

TEST_F(DebugConsoleTest, DialogAndEventTrigger) {
  auto dialog_prefab = Prefab("ConfirmationDialog");
  auto* dialog =
      engine::Instantiate(*dialog_prefab)->GetComponent<WimoWORKS::ConfirmationDialogPopup>();
  int confirmed = 0;
  // The cancel callback is left null, which is allowed: Cancel below has to cope with it.
  dialog->Present("Delete?", "No", "Yes", nullptr, [&confirmed] { ++confirmed; });
  EXPECT_TRUE(dialog->gameObject()->activeSelf());
  EXPECT_EQ(dialog->label->text, "Delete?");
  EXPECT_EQ(dialog->confirm_label->text, "Yes");
  dialog->confirm_button->onClick.Invoke();
  // Confirm lets go of its callback after running it, so a second call does not confirm twice.
  dialog->Confirm();  // forgotten after the first call
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(dialog->gameObject()->activeSelf());
  dialog->Cancel();  // no callback given

  auto* trigger = engine::SceneObject::Create("T")->AddComponent<WimoWORKS::EventTrigger>();
  std::vector<std::string> seen;
  // The handlers are added after the component was created, so its first enabling is not recorded
  // and "disabled" comes first.
  trigger->EnabledEvent.Add([&seen] { seen.push_back("enabled"); });
  trigger->DisabledEvent.Add([&seen] { seen.push_back("disabled"); });
  trigger->gameObject()->SetActive(false);
  trigger->gameObject()->SetActive(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"disabled", "enabled"}));
  engine::DestroyImmediate(trigger->gameObject());  // before `seen` goes
  // Destroying an active object disables it first, which raises the event one last time.
  EXPECT_EQ(seen.back(), "disabled");
}

}  // namespace
}  // namespace console_test
