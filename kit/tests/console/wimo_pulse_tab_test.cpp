// The analytics client's console tab, from its packaged template, over the
// client's class-wide state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "engine/ui/clipboard.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_config.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/console/log_entry.h"
#include "kit/console/tabs/wimo_pulse_tab_controller.h"
#include "kit/foundation/culture_info.h"

namespace console_test {
namespace {

using WimoWORKS::WimoPulseTabController;
using WimoWORKS::WimoPulse::EventConfig;
using WimoWORKS::WimoPulse::WimoPulseConfig;
using WimoWORKS::WimoPulse::WimoPulseWrapper;

EventConfig Rule(const char* ev, bool en, int mts, int mp, double p,
                 std::vector<std::pair<const char*, const char*>> pr = {}) {
  EventConfig r;
  r.ev = ev;
  r.en = en;
  r.mts = mts;
  r.mp = mp;
  r.p = p;
  // Without pairs r.pr stays unset, and the row built from such a rule has no "Custom Parameters"
  // part.
  if (!pr.empty()) {
    r.pr.emplace();
    for (auto& [k, v] : pr) r.pr->push_back({std::string(k), std::string(v)});
  }
  return r;
}

class WimoPulseTabTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // The client's state is static and outlives a test, so it is cleared on both sides of each
    // one.
    WimoPulseWrapper::Reset();
  }
  void TearDown() override {
    ConsoleTest::TearDown();
    WimoPulseWrapper::Reset();
    // The culture is shared by the whole process; a leftover de-DE would change the decimal sign
    // in the rows of later tests.
    WimoWORKS::CultureInfo::Reset();
  }
  WimoPulseTabController* Tab() {
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/DebugConsole_ContentWimoPulse");
    EXPECT_TRUE(prefab);
    // The failed check above does not end this function, so callers get null and must assert on it
    // before they use the tab.
    if (!prefab) return nullptr;
    engine::SceneObject* tab = engine::Instantiate(*prefab);
    // Gives the new tab one frame before a test reads its texts.
    Step();
    return tab->GetComponent<WimoPulseTabController>();
  }
  // What the client does when its configuration has been accepted.
  static void Initialise(double percentage) {
    WimoPulseConfig config;
    config.defaultEvents.emplace();
    config.defaultEvents->push_back(Rule("first_open", true, 0, -1, 1));
    config.customEvents.push_back(
        Rule("tap", false, -1, 3, 0.25, {{"level", "3"}, {"mode", "kids"}}));
    WimoPulseWrapper::config = config;
    WimoPulseWrapper::userEventsPercentage = percentage;
    // The configuration, the percentage and this flag must be in place before the event fires,
    // because a visible tab builds its rows and number from them inside the handler.
    WimoPulseWrapper::initialized = true;
    WimoPulseWrapper::OnInitialized.Invoke();
  }
  // Follows the order of the children and skips those without a LogEntry, so the result is the
  // rows as listed.
  static std::vector<std::string> RowTexts(WimoPulseTabController* tab) {
    std::vector<std::string> out;
    engine::Transform* t = tab->eventContentsParent->transform();
    for (int i = 0; i < t->childCount(); ++i)
      if (auto* e = t->GetChild(i)->gameObject()->GetComponent<WimoWORKS::LogEntry>())
        out.push_back(e->full_text);
    return out;
  }
  static std::string IdLine() {
    std::string line = "User ID: ";
    line += std::to_string(WimoPulseWrapper::UserID());
    return line;
  }
};

TEST_F(WimoPulseTabTest, OpenedBeforeTheClientInitialisesItShowsTheIdAndRowsFollowLater) {
  EXPECT_FALSE(WimoWORKS::SavedData::HasKey(WimoPulseWrapper::PSEUDO_ID_LONG_SAVE_KEY));
  WimoWORKS::CultureInfo::SetCurrentCulture("de-DE");
  WimoPulseTabController* tab = Tab();
  ASSERT_TRUE(tab);
  // Looked up before the test itself calls UserID(), so the stored id can be put down to opening
  // the tab.
  EXPECT_TRUE(WimoWORKS::SavedData::HasKey(WimoPulseWrapper::PSEUDO_ID_LONG_SAVE_KEY));
  EXPECT_NE(WimoPulseWrapper::UserID(), 0);
  EXPECT_EQ(tab->userIDText->text, IdLine());
  EXPECT_EQ(tab->percentageInputField->text(), "0");
  EXPECT_TRUE(RowTexts(tab).empty());

  Initialise(0.5);
  // The input field keeps the decimal point under the German culture, while the row below shows
  // 0,25 with a comma.
  EXPECT_EQ(tab->percentageInputField->text(), "0.5");
  // A -1 as third argument of Rule is shown as "infinite" and a 0 as it is; a -1 as fourth
  // argument stays -1.
  EXPECT_EQ(RowTexts(tab),
            (std::vector<std::string>{
                "first_open\nEnabled: True\nMaximum times event can be tracked: 0\n"
                "Maximum amount of additional parameters: -1\nPercentage of events tracked: 1\n",
                "tap\nEnabled: False\nMaximum times event can be tracked: infinite\n"
                "Maximum amount of additional parameters: 3\nPercentage of events tracked: 0,25\n"
                "Custom Parameters: \n  'level': '3'\n  'mode': 'kids'\n"}));
  // Built once per tab, also when the tab is shown again.
  tab->gameObject()->SetActive(false);
  tab->gameObject()->SetActive(true);
  // A second event on a filled tab would give four rows if they were built again.
  WimoPulseWrapper::OnInitialized.Invoke();
  EXPECT_EQ(RowTexts(tab).size(), 2u);
}

TEST_F(WimoPulseTabTest, AHiddenTabIsNotRefreshedUntilItIsShownAgain) {
  WimoPulseTabController* tab = Tab();
  ASSERT_TRUE(tab);
  tab->gameObject()->SetActive(false);
  Initialise(0.25);
  EXPECT_TRUE(RowTexts(tab).empty());
  EXPECT_EQ(tab->percentageInputField->text(), "0");
  // The event was missed while the tab was hidden, so showing it has to read the client's current
  // state.
  tab->gameObject()->SetActive(true);
  EXPECT_EQ(RowTexts(tab).size(), 2u);
  EXPECT_EQ(tab->percentageInputField->text(), "0.25");
}

TEST_F(WimoPulseTabTest, TheSamplingNumberIsShownCutAndAppliedClamped) {
  Initialise(0.1234567891);
  WimoPulseTabController* tab = Tab();
  ASSERT_TRUE(tab);
  // Digits are cut, not rounded: rounding 0.1234567891 to eight places would end in 79.
  EXPECT_EQ(tab->percentageInputField->text(), "0.12345678");
  tab->applyPercentageButton->onClick.Invoke();
  // The text goes through a float on its way back, so the stored number is the float's value
  // widened to double and no longer the original one.
  EXPECT_EQ(WimoPulseWrapper::UserPercentage(), double(0.12345678f));
  const struct {
    const char* typed;
    // Text that is no number counts as 0, and a comma is taken as a decimal sign. The fractions
    // used are exact in float, which is why an exact comparison works.
    double stored;
  } cases[] = {{"2", 1}, {"word", 0}, {"0,5", 0.5}, {"-1", 0}, {"0.75", 0.75}};
  for (const auto& c : cases) {
    tab->percentageInputField->SetText(c.typed);
    tab->SetCurrentValue();
    EXPECT_EQ(WimoPulseWrapper::UserPercentage(), c.stored) << c.typed;
  }
}

TEST_F(WimoPulseTabTest, ClickingTheIdCopiesItAndTheLastWaitWritesTheIdBack) {
  WimoPulseTabController* tab = Tab();
  ASSERT_TRUE(tab);
  const std::string id = std::to_string(WimoPulseWrapper::UserID());
  tab->userIDButton->onClick.Invoke();
  EXPECT_EQ(engine::Clipboard::text(), id);
  EXPECT_EQ(tab->userIDText->text, "User ID copied");
  StepSeconds(0.6f);
  EXPECT_EQ(tab->userIDText->text, "User ID copied");
  // Emptied so that the next check can pass just when the second click copies again.
  engine::Clipboard::SetText("");
  tab->OnClickUserId();
  EXPECT_EQ(engine::Clipboard::text(), id);
  // 1.2 seconds after the first click its wait writes the id back, though the second click is 0.6
  // seconds old. So a wait lasts longer than 0.6 seconds, and a new click does not cancel the
  // running one.
  StepSeconds(0.6f);  // the first wait has ended
  EXPECT_EQ(tab->userIDText->text, IdLine());
  // A text that neither click writes, so that the second wait's own write can be seen.
  tab->userIDText->text = "marked";
  StepSeconds(0.6f);  // the second one too
  EXPECT_EQ(tab->userIDText->text, IdLine());
}

TEST_F(WimoPulseTabTest, TheClientAddsItsTabToTheConsoleAtItsFirstFrame) {
  // The console has to be open first, since the tab is looked up in its frame after the client's
  // first step.
  ASSERT_TRUE(Open());
  engine::SceneObject::Create("WimoPulse")->AddComponent<WimoPulseWrapper>();
  Step();
  ASSERT_NE(Frame()->GetButtonForTab(WimoPulseWrapper::DEBUG_TAB_NAME), nullptr);
  engine::SceneObject* tab = Frame()->custom_tabs.back().get();
  EXPECT_EQ(tab->name(), std::string("Tab-") + WimoPulseWrapper::DEBUG_TAB_NAME);
  EXPECT_TRUE(tab->GetComponent<WimoPulseTabController>());
}

}  // namespace
}  // namespace console_test
