/*
 * Covers the console's frame: its tabs with their buttons, the warning marks on the buttons and
 * the indicator that sums them up. Each test starts from an opened console. Log messages go into
 * the frame, which adds rows to the Logs tab and marks its button, and the indicator follows the
 * marks. Other tests add and remove tabs, switch between them, check sizes, and destroy the frame
 * while a button lives on. Several of them address tabs by position, so they rely on the default
 * order that the first test fixes.
 */
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "kit/console/console.h"

namespace console_test {
namespace {

using engine::LogType;
using WimoWORKS::ConsoleButton;
using WimoWORKS::DebugLog;

class ConsoleFrameTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // The console has to be open before Frame can be read, since that goes through the live
    // instance.
    Open();
    frame = Frame();
    logs_button = frame->GetButtonForTab("Logs");
    // A fatal failure in SetUp keeps the test body from running with a null button.
    ASSERT_NE(logs_button, nullptr);
  }
  int CountTabs(const std::string& name) const {
    int n = 0;
    // An entry may be null, hence the check before its name is read; each match adds 1 as a bool.
    for (auto& t : frame->custom_tabs) n += t && t->name() == "Tab-" + name;
    return n;
  }
  int CountButtons(const std::string& name) const {
    int n = 0;
    for (auto& b : frame->custom_tabs_buttons) n += b && b->buttonName == name;
    return n;
  }
  // Looks through the scene's objects instead of the frame's lists, so a tab that was dropped from
  // the list but never destroyed is still noticed.
  int LiveObjects(const std::string& name) const {
    int n = 0;
    for (auto* o : engine::SceneObject::All(true)) n += o->name() == name;
    return n;
  }
  Console* frame = nullptr;
  ConsoleButton* logs_button = nullptr;
};

TEST_F(ConsoleFrameTest, TheDefaultTabsInOrderWithTheirContent) {
  std::vector<std::string> names;
  for (auto& b : frame->custom_tabs_buttons) names.push_back(b->buttonName);
  // Tabs and buttons share their positions: 1 is Versions and 2 is Logs in both lists. With ten
  // defaults, the first tab added by a test lands at 10.
  EXPECT_EQ(names, (std::vector<std::string>{"Ads", "Versions", "Logs", "Stats", "SDK Debugging",
                                             "SDK Debugging Logs", "Integration tests",
                                             "Saved Data", "General", "A/B"}));
  EXPECT_EQ(frame->custom_tabs[2]->name(), "Tab-Logs");
  EXPECT_EQ(frame->custom_tabs_buttons[2]->gameObject()->name(), "Button-Logs");
  EXPECT_EQ(frame->content_logs->gameObject(), frame->custom_tabs[2].get());
  EXPECT_EQ(frame->content_versions->gameObject(), frame->custom_tabs[1].get());
  EXPECT_EQ(frame->content_sdk_debugging_logs->gameObject(), frame->custom_tabs[5].get());
  EXPECT_TRUE(frame->content_sdk_debugging_logs->isSDKLogs);
  EXPECT_EQ(frame->content_sdk_debugging->gameObject(), frame->custom_tabs[4].get());
  // Kinds whose content lives in the tab module above the console.
  ASSERT_TRUE(frame->content_general && frame->content_ads && frame->content_stats &&
              frame->content_ab);
  EXPECT_EQ(frame->content_general->gameObject(), frame->custom_tabs[8].get());
  EXPECT_EQ(frame->content_ads->gameObject(), frame->custom_tabs[0].get());
  EXPECT_EQ(frame->content_stats->gameObject(), frame->custom_tabs[3].get());
  EXPECT_EQ(frame->content_ab->gameObject(), frame->custom_tabs[9].get());
}

TEST_F(ConsoleFrameTest, TheLogsButtonMarkAndTheFrameIndicator) {
  // Inside this test the name means this struct and hides the fixture's Step function. The type
  // counts only for Log steps; Clear and HideMark ignore it.
  struct Step {
    enum What { Log, Clear, HideMark } what;
    LogType type;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool mark_shown;
    engine::Color mark_color;
    bool indicator_drawn;
    bool logs_paused;
  };
  const engine::Color red = Console::kErrorColor, yellow = Console::kWarningColor;
  // An error outranks a later warning, so red stays until ClearIndicator; after that a warning
  // turns the mark yellow. Clearing turns off the indicator but leaves the button's mark, whereas
  // hiding the mark turns off both. The colour is compared only where a mark or the indicator is
  // expected.
  const Case cases[] = {
      {"a warning", {{Step::Log, LogType::Warning}}, true, yellow, true, false},
      {"an error", {{Step::Log, LogType::Error}}, true, red, true, false},
      {"an exception", {{Step::Log, LogType::Exception}}, true, red, true, false},
      {"error then warning",
       {{Step::Log, LogType::Error}, {Step::Log, LogType::Warning}},
       true,
       red,
       true,
       false},
      {"error, clear, warning",
       {{Step::Log, LogType::Error}, {Step::Clear, LogType::Log}, {Step::Log, LogType::Warning}},
       true,
       yellow,
       true,
       false},
      {"error, clear",
       {{Step::Log, LogType::Error}, {Step::Clear, LogType::Log}},
       true,
       red,
       false,
       false},
      {"error, hide the mark",
       {{Step::Log, LogType::Error}, {Step::HideMark, LogType::Log}},
       false,
       red,
       false,
       false},
      {"assert and log",
       {{Step::Log, LogType::Assert}, {Step::Log, LogType::Log}},
       false,
       engine::Color::clear(),
       false,
       false},
      {"paused", {{Step::Log, LogType::Error}}, false, engine::Color::clear(), false, true},
  };
  // Runs on across the cases, so no two messages have the same text.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one frame, so the indicator, the mark and the pause have to be put back
    // before each of them.
    frame->ClearIndicator();
    logs_button->SetWarningEnabled(false);
    frame->logsActive = !c.logs_paused;
    // Rows pile up from case to case, so only the growth since this point is compared.
    const size_t rows = Rows(Logs()).size();
    for (const Step& s : c.steps) {
      if (s.what == Step::Log)
        frame->HandleLog(DebugLog("message " + std::to_string(++n), "", s.type));
      if (s.what == Step::Clear) frame->ClearIndicator();
      if (s.what == Step::HideMark) Logs()->ClearWarningIndicator();
    }
    EXPECT_EQ(logs_button->WarningEnabled(), c.mark_shown);
    if (c.mark_shown) {
      EXPECT_EQ(logs_button->WarningColor(), c.mark_color);
    }
    EXPECT_EQ(frame->warningImage->enabled(), c.indicator_drawn);
    if (c.indicator_drawn) {
      EXPECT_EQ(frame->warningImage->color, c.mark_color);
    }
    size_t messages = 0;
    // Every logged message gives a row, even an assert or a plain log that sets no mark; only the
    // pause keeps rows out.
    for (const Step& s : c.steps) messages += s.what == Step::Log;
    EXPECT_EQ(Rows(Logs()).size() - rows, c.logs_paused ? 0u : messages);
  }
  frame->logsActive = true;
}

TEST_F(ConsoleFrameTest, TheIndicatorTakesTheFirstErroneousMarkOrElseTheLast) {
  ConsoleButton* ads = frame->GetButtonForTab("Ads");
  ConsoleButton* stats = frame->GetButtonForTab("Stats");
  ads->SetWarningColor({0, 0, 1, 1});
  ads->SetWarningEnabled(true);
  stats->SetWarningColor({0, 1, 1, 1});
  stats->SetWarningEnabled(true);
  // Neither mark is an error, so the last marked button in the list wins: Stats at position 3 over
  // Ads at position 0.
  EXPECT_EQ(frame->warningImage->color, engine::Color(0, 1, 1, 1));
  // Stats is flagged before Ads, yet blue from Ads is expected, which shows that the position in
  // the list decides and not the time of the error.
  stats->SetHasError(true);
  ads->SetHasError(true);
  frame->UpdateWarningImage();
  EXPECT_EQ(frame->warningImage->color, engine::Color(0, 0, 1, 1));
  ads->SetWarningEnabled(false);
  stats->SetWarningEnabled(false);
  EXPECT_FALSE(frame->warningImage->enabled());
}

TEST_F(ConsoleFrameTest, AddRemoveAndReAddTabs) {
  auto tab = Prefab("TabEmpty");
  engine::SceneObject* first = frame->AddTab("Extra", tab);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Tab-Extra");
  // A new tab starts inactive, so adding one does not cover the tab being looked at.
  EXPECT_FALSE(first->activeSelf());
  engine::SceneObject* second = frame->AddTab("Extra", tab);
  EXPECT_EQ(CountTabs("Extra"), 2);
  EXPECT_EQ(CountButtons("Extra"), 2);
  // With two buttons of the same name the lookup gives the earlier one, just as removal takes the
  // first.
  EXPECT_EQ(frame->GetButtonForTab("Extra"), frame->custom_tabs_buttons[10].get());

  frame->RemoveTab("Extra");  // the first of each
  // The objects are counted after a frame, when the removal has been carried out.
  Step();
  EXPECT_EQ(CountTabs("Extra"), 1);
  EXPECT_EQ(frame->custom_tabs.back().get(), second);
  frame->RemoveTab("Extra");
  frame->RemoveTab("Extra");  // matches nothing any more
  frame->RemoveTab("Never added");
  Step();
  EXPECT_EQ(CountTabs("Extra"), 0);
  EXPECT_EQ(LiveObjects("Tab-Extra"), 0);
  EXPECT_EQ(frame->custom_tabs.size(), 10u);

  // Adding, removing and adding again all happen within one frame. The pending removal of the old
  // tab must not take the new one of the same name with it, nor leave the old objects in the
  // scene.
  frame->AddTab("Extra", tab);
  frame->RemoveTab("Extra");
  frame->AddTab("Extra", tab);
  Step();
  EXPECT_EQ(CountTabs("Extra"), 1);
  EXPECT_EQ(CountButtons("Extra"), 1);
  EXPECT_EQ(LiveObjects("Tab-Extra"), 1);
  EXPECT_EQ(LiveObjects("Button-Extra"), 1);
  EXPECT_EQ(DebugConsole::AddTab("Static", tab)->name(), "Tab-Static");
  // Without a template no tab is made and the caller gets null.
  EXPECT_EQ(frame->AddTab("No template", nullptr), nullptr);
}

TEST_F(ConsoleFrameTest, ButtonsShowTabsAndHidingThemHidesEveryTab) {
  ConsoleButton* logs = frame->GetButtonForTab("Logs");
  ConsoleButton* versions = frame->GetButtonForTab("Versions");
  EXPECT_FALSE(logs->gameObject()->activeSelf());
  frame->menu_button->onClick.Invoke();
  EXPECT_TRUE(frame->buttons_enabled);
  EXPECT_TRUE(logs->gameObject()->activeSelf());
  // This click goes through the UI button, while the next one calls the handler directly; both
  // have to switch tabs.
  logs->button->onClick.Invoke();
  EXPECT_TRUE(frame->custom_tabs[2]->activeSelf());
  versions->OnClickListener();
  // Showing one tab hides the one shown before.
  EXPECT_FALSE(frame->custom_tabs[2]->activeSelf());
  EXPECT_TRUE(frame->custom_tabs[1]->activeSelf());
  // The second toggle hides the buttons again and closes the open tab too, so no tab stays visible
  // without a button to leave it.
  frame->ShowHideButtons();
  EXPECT_FALSE(logs->gameObject()->activeSelf());
  for (auto& t : frame->custom_tabs) EXPECT_FALSE(t->activeSelf()) << t->name();
  // A button added while the buttons are hidden stays hidden.
  frame->AddTab("Late", Prefab("TabEmpty"));
  EXPECT_FALSE(frame->GetButtonForTab("Late")->gameObject()->activeSelf());
}

TEST_F(ConsoleFrameTest, TabPlacementAndPortraitButtons) {
  for (auto& t : frame->custom_tabs) {
    auto* rt = t->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->offsetMin(), engine::Vector2(0, 50)) << t->name();
    EXPECT_FLOAT_EQ(rt->offsetMax().y, -96) << t->name();
  }
  auto* rt = frame->custom_tabs[0]->GetComponent<engine::RectTransform>();
  // Both parts of the offset are changed, but UpdateSizes puts back only the top, from 0 to -96,
  // and keeps the -30 on the right.
  rt->SetOffsetMax({-30, 0});
  frame->UpdateSizes();
  EXPECT_EQ(rt->offsetMax(), engine::Vector2(-30, -96));  // the right edge is kept

  EXPECT_EQ(logs_button->rt->sizeDelta(), engine::Vector2(180, 30));
  // The screen is now taller than wide. The buttons take their portrait size when they are shown,
  // so 180 by 30 becomes 125 by 40 only after the next call.
  engine::Screen::SetResolution(600, 1000);
  frame->ShowHideButtons();
  for (auto& b : frame->custom_tabs_buttons)
    EXPECT_EQ(b->rt->sizeDelta(), engine::Vector2(125, 40)) << b->buttonName;
}

TEST_F(ConsoleFrameTest, ADestroyedFrameIsNoLongerCalledByItsButtons) {
  ConsoleButton* logs = frame->GetButtonForTab("Logs");
  // The reference tells whether the button still exists after the frame is gone, which a raw
  // pointer could not.
  engine::Ref<ConsoleButton> keep(logs);
  logs->gameObject()->transform()->SetParent(nullptr);  // outlives the frame
  engine::DestroyImmediate(frame);
  Step();
  ASSERT_TRUE(keep);
  // The frame has to take its handlers off the button when it is destroyed; one left behind would
  // call into a deleted object.
  EXPECT_EQ(keep->OnWarningImageUpdate.Count(), 0u);
  EXPECT_EQ(keep->OnClick.Count(), 0u);
  // With no handlers left, both calls must simply do nothing beyond the button itself.
  keep->SetWarningEnabled(true);
  keep->OnClickListener();
}

}  // namespace
}  // namespace console_test
