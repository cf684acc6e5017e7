/*
 * Drives the SDK debugging tab through its static entry points. A service registered with
 * InitDebugService gets a switch row, and that switch is stored in SavedData and decides whether
 * the service's lines are shown in the service log. Registrations and log lines may arrive before
 * the console exists; they are held and turned into rows later. Most checks read static lists and
 * the static tab pointer, so a restart inside a test has to clear them by hand.
 */
#include "kit/console/content_sdk_debugging.h"

#include <gtest/gtest.h>

#include "console_fixture.h"

namespace console_test {
namespace {

using WimoWORKS::ContentSDKDebugging;
using WimoWORKS::SDKDebug;
using WimoWORKS::SDKDebuggingEntry;
using WimoWORKS::SDKDebuggingLogEntry;
using Service = WimoWORKS::SDKDebug::ServiceName;

class ContentSDKDebuggingTest : public ConsoleTest {
 protected:
  // The order is that of the static instance list, which the tests rely on being the order of
  // registration.
  static std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (SDKDebuggingEntry* e : SDKDebuggingEntry::instances) out.push_back(e->textTitle->text);
    return out;
  }
  // Returns the first match, so of two rows for one service it gives the older. The result is null
  // when the service has no row.
  static SDKDebuggingEntry* Switch(Service s) {
    for (SDKDebuggingEntry* e : SDKDebuggingEntry::instances)
      if (e->filter == s) return e;
    return nullptr;
  }
  // The service rows of the service log, oldest first, with whether each is shown.
  static std::vector<std::pair<std::string, bool>> ServiceRows() {
    std::vector<std::pair<std::string, bool>> out;
    ContentText* list = Frame()->content_sdk_debugging_logs.get();
    engine::Transform* t = list->transform_content_list->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      auto* o = t->GetChild(i)->gameObject();
      auto* e = o->GetComponent<WimoWORKS::LogEntry>();
      // The text is cut at its first newline, which drops the time below the message. Without a
      // newline, find gives npos and the whole text is kept. activeSelf reads the row's own flag,
      // so a hidden tab does not make its rows look hidden.
      out.push_back({e->full_text.substr(0, e->full_text.find('\n')), o->activeSelf()});
    }
    return out;
  }
};

TEST_F(ContentSDKDebuggingTest, SwitchRowsForServicesRegisteredBeforeAndAfterTheConsole) {
  ContentSDKDebugging::InitDebugService(Service::StatsTracker);
  ContentSDKDebugging::InitDebugService(Service::WimoTools);
  Open();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"StatsTracker", "WimoTools"}));
  ContentSDKDebugging::InitDebugService(Service::WimoPulse);
  ContentSDKDebugging::InitDebugService(Service::WimoPulse);  // twice: two rows
  EXPECT_EQ(Titles(),
            (std::vector<std::string>{"StatsTracker", "WimoTools", "WimoPulse", "WimoPulse"}));
  auto* tab = Frame()->content_sdk_debugging.get();
  EXPECT_EQ(tab->tList->transform()->childCount(), 4);
  EXPECT_EQ(ContentSDKDebugging::instance.get(), tab);

  // Index 2 is the older of the two WimoPulse rows, and index 3, used further down, is its twin.
  SDKDebuggingEntry* first = SDKDebuggingEntry::instances[2];
  EXPECT_FALSE(first->isEnabled);
  EXPECT_EQ(first->textButton->text, "Disabled");
  EXPECT_EQ(first->img->color, engine::Color(1, 0, 0, 1));
  first->btn->onClick.Invoke();
  EXPECT_TRUE(first->isEnabled);
  EXPECT_EQ(first->textButton->text, "Enabled");
  EXPECT_EQ(first->img->color, engine::Color(0, 1, 0, 1));
  EXPECT_EQ(WimoWORKS::SavedData::GetInt("SDKDebugging_WimoPulse_enabled"), 1);
  EXPECT_TRUE(SDKDebug::IsServiceInTestMode(Service::WimoPulse));
  // The twin keeps its own isEnabled, which is still false after the first row was clicked. Its
  // first toggle therefore turns it on and writes 1 over 1, and only its second toggle writes 0.
  SDKDebuggingEntry::instances[3]->Toggle();  // the other row of the same service, same key
  EXPECT_EQ(WimoWORKS::SavedData::GetInt("SDKDebugging_WimoPulse_enabled"), 1);
  SDKDebuggingEntry::instances[3]->Toggle();
  EXPECT_EQ(WimoWORKS::SavedData::GetInt("SDKDebugging_WimoPulse_enabled"), 0);
}

TEST_F(ContentSDKDebuggingTest, ASecondTabLeavesTheRowsToTheFirst) {
  Open();
  ContentSDKDebugging* first = ContentSDKDebugging::instance.get();
  auto* other =
      engine::Instantiate(*Prefab("TabSDKDebugging"))->GetComponent<ContentSDKDebugging>();
  other->Init();
  Step();
  EXPECT_EQ(ContentSDKDebugging::instance.get(), first);
  ContentSDKDebugging::InitDebugService(Service::Kidoz);
  // One title proves that one tab handled the registration; had both listened, Kidoz would be
  // listed twice.
  EXPECT_EQ(Titles(), std::vector<std::string>{"Kidoz"});
}

TEST_F(ContentSDKDebuggingTest, ServiceLogRowsFollowTheirSwitch) {
  ContentSDKDebugging::InitDebugService(Service::Kidoz);
  SDKDebug::Log(Service::Kidoz, "kidoz before the console");
  Open();
  ContentSDKDebugging::InitDebugService(Service::WimoAds);
  SDKDebug::Log(Service::WimoAds, "ads 1");
  SDKDebug::Log(Service::Adverty, "never registered");
  SDKDebug::Log(Service::Kidoz, "kidoz 2");
  // One line from before the console and three after it are still waiting, because the service log
  // has not been shown yet.
  EXPECT_EQ(SDKDebug::logQueue.size(), 4u);
  // Showing the service log and stepping a frame drains the queue into rows; without this,
  // ServiceRows would find none of these lines.
  Frame()->ShowCustomTab(Frame()->custom_tabs[5].get());
  Step();
  EXPECT_TRUE(SDKDebug::logQueue.empty());
  using Rows = std::vector<std::pair<std::string, bool>>;
  // Lines get a row even when their switch is off or their service was never registered. They are
  // merely inactive, so a later toggle can bring them back.
  EXPECT_EQ(ServiceRows(), (Rows{{"kidoz before the console", false},
                                 {"ads 1", false},
                                 {"never registered", false},
                                 {"kidoz 2", false}}));
  // A toggle works backwards on rows already in the list, including the line logged before the
  // console existed.
  Switch(Service::Kidoz)->Toggle();
  EXPECT_EQ(ServiceRows(), (Rows{{"kidoz before the console", true},
                                 {"ads 1", false},
                                 {"never registered", false},
                                 {"kidoz 2", true}}));
  SDKDebug::Log(Service::Kidoz, "kidoz 3");
  Step();
  // A row created while its switch is on starts out visible.
  EXPECT_EQ(ServiceRows().back(), (std::pair<std::string, bool>{"kidoz 3", true}));
  EXPECT_EQ(SDKDebuggingLogEntry::instances.size(), 5u);
  // The row text carries the time the line was written.
  auto* list = Frame()->content_sdk_debugging_logs.get();
  EXPECT_EQ(Row(list, 0)->full_text, "kidoz before the console\n2026-01-01 00:00:00.000\n");
  EXPECT_TRUE(Row(list, 0)->is_debug_log);
}

TEST_F(ContentSDKDebuggingTest, ADestroyedConsoleLeavesNoHandlerBehind) {
  // The count is taken before Open so that the check holds whatever other handlers are registered.
  const size_t before = SDKDebug::serviceRegistered.Count();
  Open();
  EXPECT_EQ(SDKDebug::serviceRegistered.Count(), before + 1);
  engine::DestroyImmediate(DebugConsole::instance->gameObject());
  Step();
  EXPECT_EQ(SDKDebug::serviceRegistered.Count(), before);
  EXPECT_FALSE(ContentSDKDebugging::instance);
  EXPECT_FALSE(DebugConsole::console_open);
  ContentSDKDebugging::InitDebugService(Service::Kidoz);  // no row, no call into the old tab
  EXPECT_TRUE(SDKDebuggingEntry::instances.empty());
  engine::Debug::Log("after the console");  // queued again
}

TEST_F(ContentSDKDebuggingTest, AStoredSwitchIsReadAtTheNextStart) {
  ContentSDKDebugging::InitDebugService(Service::WimoAds);
  Open();
  EXPECT_FALSE(Switch(Service::WimoAds)->isEnabled);
  // The value is written straight to the store, past the row, so the enabled state seen after the
  // restart can only come from the stored key.
  WimoWORKS::SavedData::SetInt("SDKDebugging_WimoAds_enabled", 1);
  WimoWORKS::SavedData::Save();
  tw().Restart();
  // The old rows have to leave the static list, or Switch could return one from before the
  // restart.
  ResetConsoleStatics();
  WimoWORKS::SavedData::Init(true);
  engine::Screen::SetResolution(1024, 768);
  engine::SceneObject::Create("FileWrapper")->AddComponent<WimoWORKS::FileWrapper>();
  // The service is registered before the console is spawned, so its row is built from the held
  // registration and reads the stored switch then.
  ContentSDKDebugging::InitDebugService(Service::WimoAds);
  Spawn();
  SDKDebuggingEntry* row = Switch(Service::WimoAds);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->isEnabled);
  EXPECT_EQ(row->textButton->text, "Enabled");
  EXPECT_EQ(row->img->color, engine::Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace console_test
