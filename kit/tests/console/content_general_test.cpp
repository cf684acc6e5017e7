/*
 * Drives the console's General tab through its buttons and text fields and checks what they
 * change: the time scale, the performance pop-up and its saved switch, the markers on game
 * buttons, and the clipboard. Some tests open the console on the tab; others only spawn it,
 * because the pop-up must also work while the console is closed. Events are invoked directly, and
 * a frame is stepped where the effect is expected later. The time scale and several statics
 * outlive a test, so they are restored after each one.
 */
#include "kit/console/tabs/content_general.h"

#include <gtest/gtest.h>

#include <regex>

#include "console_fixture.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "kit/console/performance/performance_pop_up.h"
#include "kit/foundation/app_config/ab_testing.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/entry/wimo_works.h"
#include "kit/foundation/generator_constants.h"

namespace console_test {
namespace {

using engine::SceneObject;
using WimoWORKS::ContentGeneral;

class ContentGeneralTest : public ConsoleTest {
 protected:
  void TearDown() override {
    ConsoleTest::TearDown();
    // A scale left at 5 or 0.25 would make time run differently in the next test.
    engine::Time::SetTimeScale(1);
    // The entry object's static references are cleared too, since one test creates that object
    // itself.
    WimoWORKS::WimoWORKS::instance.reset();
    WimoWORKS::WimoWORKS::adOverlay.reset();
    WimoWORKS::AppConfig::Reset();
    WimoWORKS::ABTesting::Reset();
  }
  // Gives null if the frame's content is of another type; callers assert before use.
  static ContentGeneral* General() {
    return dynamic_cast<ContentGeneral*>(Frame()->content_general.get());
  }
  // The console, open on the General tab.
  ContentGeneral* OpenGeneral() {
    if (!Open()) return nullptr;
    ContentGeneral* g = General();
    if (g) Frame()->ShowCustomTab(g->gameObject());
    Step();
    return g;
  }
  // Null means either that no pop-up has been created yet or that the object lacks the component.
  static WimoWORKS::PerformanceMonitor::PerformancePopUp* PopUp(ContentGeneral* g) {
    return g->popUp ? g->popUp->GetComponent<WimoWORKS::PerformanceMonitor::PerformancePopUp>()
                    : nullptr;
  }
  static std::string SpeedText(ContentGeneral* g) { return g->gameSpeedInput->text(); }
};

TEST_F(ContentGeneralTest, TypedSpeedsAreClampedAndUnusableTextIsIgnored) {
  ContentGeneral* g = OpenGeneral();
  ASSERT_TRUE(g);
  EXPECT_EQ(SpeedText(g), "1");
  // The cases build on each other: the three unusable texts expect 2.5 because the case before
  // them set it. Numbers are clamped to 0.25 to 5 and the field is rewritten with the result, so
  // "10" becomes "5". "-3" is a number and ends at 0.25, whereas "NaN" is refused, and refused
  // text stays in the field.
  const struct {
    const char* typed;
    float scale;
    const char* shown;
  } cases[] = {{"10", 5, "5"}, {"0.1", 0.25f, "0.25"}, {"2.5", 2.5f, "2.5"}, {"fast", 2.5f, "fast"},
               {"", 2.5f, ""}, {"NaN", 2.5f, "NaN"},   {"-3", 0.25f, "0.25"}};
  for (auto c : cases) {
    // The text is put into the field separately because invoking the event only passes it to the
    // listeners; without this line the check of untouched text would have nothing to find.
    g->gameSpeedInput->SetTextWithoutNotify(c.typed);
    g->gameSpeedInput->onEndEdit.Invoke(c.typed);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scale) << c.typed;
    EXPECT_EQ(SpeedText(g), c.shown) << c.typed;
  }
}

TEST_F(ContentGeneralTest, SpeedButtonsStepWithinTheBoundsAndShowTwoDecimals) {
  ContentGeneral* g = OpenGeneral();
  ASSERT_TRUE(g);
  // A button moves the speed by 0.25, so 4.9 would reach 5.15 and is held at 5; likewise 0.3 would
  // fall to 0.05 and is held at 0.25. The buttons write two decimals, "5.00", where a typed value
  // is shown as "5".
  engine::Time::SetTimeScale(4.9f);
  g->increaseSpeedButton->onClick.Invoke();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 5);
  EXPECT_EQ(SpeedText(g), "5.00");
  engine::Time::SetTimeScale(0.3f);
  g->decreaseSpeedButton->onClick.Invoke();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
  EXPECT_EQ(SpeedText(g), "0.25");
  g->increaseSpeedButton->onClick.Invoke();
  EXPECT_EQ(SpeedText(g), "0.50");
}

TEST_F(ContentGeneralTest, SpeedFieldKeepsWorkingAfterTheTabIsHiddenAndShown) {
  ContentGeneral* g = OpenGeneral();
  ASSERT_TRUE(g);
  // Hiding the tab takes its listener off the field and showing it puts one back. Both halves
  // matter: the field must be silent now and must react again afterwards.
  g->gameObject()->SetActive(false);
  g->gameSpeedInput->onEndEdit.Invoke("3");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "not listening while hidden";
  g->gameObject()->SetActive(true);
  g->gameSpeedInput->onEndEdit.Invoke("3");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 3);
  g->gameSpeedInput->onEndEdit.Invoke("4");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 4) << "one listener, not a stale one";
}

TEST_F(ContentGeneralTest, SwitchIsRememberedAcrossARestartAndShowsThePopUpAtStart) {
  ContentGeneral* g = OpenGeneral();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->performanceMonitorEnableButtonText->text, "Enable Pop Up");
  // The pop-up is not created until it is first needed, so the reference is empty before the
  // click.
  EXPECT_FALSE(g->popUp);
  g->performanceMonitorEnableButton->onClick.Invoke();
  ASSERT_TRUE(g->popUp);
  EXPECT_TRUE(g->popUp->activeInHierarchy());
  // It sits under the same parent as the console's text field, not inside the console's frame,
  // which lets it stay visible after the console closes.
  EXPECT_EQ(g->popUp->transform()->parent(), DebugConsole::instance->input->transform()->parent())
      << "beside the console's text field";
  EXPECT_EQ(g->performanceMonitorEnableButtonText->text, "Disable Pop Up");
  EXPECT_EQ(WimoWORKS::SavedData::GetInt(ContentGeneral::SAVED_DATA_KEY, 0), 1);
  DebugConsole::instance->Close();
  Step();
  EXPECT_TRUE(g->popUp->activeInHierarchy()) << "stays when the console closes";

  // The choice has to be written out before the restart and read back by Init before the console
  // is spawned; otherwise the new console would find no stored switch.
  WimoWORKS::SavedData::Save();
  tw().Restart();
  ResetConsoleStatics();
  engine::Screen::SetResolution(1024, 768);
  WimoWORKS::SavedData::Init(true);
  SceneObject::Create("FileWrapper")->AddComponent<WimoWORKS::FileWrapper>();
  // The console is only spawned, not opened, so the pop-up must appear from the stored value
  // alone. The old tab pointer belongs to the world before the restart and is fetched anew below.
  ASSERT_TRUE(Spawn());
  EXPECT_FALSE(DebugConsole::console_open);
  g = General();
  ASSERT_TRUE(g && g->popUp);
  EXPECT_TRUE(g->popUp->activeInHierarchy());
  EXPECT_EQ(g->performanceMonitorEnableButtonText->text, "Disable Pop Up");

  // Switching off hides it and stores the choice.
  g->OnClick();
  EXPECT_FALSE(g->popUp->activeSelf());
  EXPECT_EQ(g->performanceMonitorEnableButtonText->text, "Enable Pop Up");
  EXPECT_EQ(WimoWORKS::SavedData::GetInt(ContentGeneral::SAVED_DATA_KEY, 0), 0);
}

TEST_F(ContentGeneralTest, PerformanceCommandOnTheClosedConsoleShowsThePopUpWithoutStoringIt) {
  DebugConsole* c = Spawn();
  ASSERT_TRUE(c);
  c->ShowUnlockField();
  // The command is entered in the unlock field, which works without opening the console.
  c->input_field->onEndEdit.Invoke("performance");
  Step();
  EXPECT_FALSE(DebugConsole::console_open);
  ContentGeneral* g = General();
  ASSERT_TRUE(g && g->popUp);
  EXPECT_TRUE(g->popUp->activeInHierarchy());
  // The pop-up is visible, yet the switch still reads as off: the command shows it for this
  // session only, and a restart would not bring it back.
  EXPECT_FALSE(ContentGeneral::PopUpEnabled());
  EXPECT_EQ(WimoWORKS::SavedData::GetInt(ContentGeneral::SAVED_DATA_KEY, 0), 0);
  // Again: the same pop-up, shown.
  SceneObject* first = g->popUp.get();
  // Disabling hides the object without destroying it, so the second command has to show the same
  // one again and not create another.
  g->DisablePopUp();
  c->input_field->onEndEdit.Invoke("performance");
  EXPECT_EQ(g->popUp.get(), first);
  EXPECT_TRUE(first->activeSelf());
}

TEST_F(ContentGeneralTest, ThePopUpTemplateExpandsToBothGraphsAndCollapsesBack) {
  DebugConsole* c = Spawn();
  ASSERT_TRUE(c);
  ContentGeneral* g = General();
  ASSERT_TRUE(g);
  g->EnablePopUp();
  // The pop-up gets a few frames to set up its indicators and graphs before they are read.
  Step(3);
  auto* p = PopUp(g);
  ASSERT_TRUE(p && p->frameIndicator && p->memoryIndicator);
  ASSERT_TRUE(p->frameIndicator->graph && p->memoryIndicator->graph);
  EXPECT_EQ(p->expandCollapseButtonText->text, "Expand");
  EXPECT_EQ(p->frameIndicator->valueText->text.substr(0, 5), "FPS: ");
  // The memory text must be exactly as long as its template. sizeof also counts the terminating
  // zero of the array, hence the minus one.
  EXPECT_EQ(p->memoryIndicator->valueText->text.size(),
            sizeof(WimoWORKS::PerformanceMonitor::PerformancePopUp::MEMORY_TEMPLATE) - 1);
  // The collapsed height is remembered, since collapsing again must restore exactly this value.
  const float first = p->rectTransform->rect().height;
  p->expandCollapseButton->onClick.Invoke();
  Step();
  EXPECT_TRUE(p->frameIndicator->graph->gameObject()->activeInHierarchy());
  EXPECT_TRUE(p->memoryIndicator->graph->gameObject()->activeInHierarchy());
  EXPECT_GT(p->rectTransform->rect().height, first);
  // The first label of the time axis is its oldest end, sixty seconds back.
  EXPECT_EQ(p->frameIndicator->graph->backgroundRenderer->horizontalSection[0]->text, "-60s");
  p->expandCollapseButton->onClick.Invoke();
  Step();
  EXPECT_FALSE(p->frameIndicator->graph->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(p->rectTransform->rect().height, first);
}

TEST_F(ContentGeneralTest, ClickAreasMarkEachGameButtonOnce) {
  SceneObject* ui = SceneObject::Create("GameUi");
  ui->AddComponent<engine::Canvas>();
  std::vector<engine::Button*> game;
  for (const char* name : {"Play", "Shop", "Hidden"}) {
    SceneObject* b = SceneObject::Create(name, ui->transform());
    b->AddComponent<engine::RectTransform>();
    game.push_back(b->AddComponent<engine::Button>());
  }
  // The third button is switched off, so it must not receive a marker.
  game[2]->gameObject()->SetActive(false);
  // A button of the kit's entry object.
  SceneObject* kit = SceneObject::Create("WimoWORKS");
  // A button below the kit's entry object is not part of the game and must be skipped, as must the
  // console's own buttons.
  kit->AddComponent<WimoWORKS::WimoWORKS>();
  SceneObject* kit_button = SceneObject::Create("Overlay", kit->transform());
  kit_button->AddComponent<engine::RectTransform>();
  engine::Button* own = kit_button->AddComponent<engine::Button>();
  ContentGeneral* g = OpenGeneral();
  ASSERT_TRUE(g);
  // Markers are recognised by the name of the instantiated object among the button's direct
  // children; each comparison adds 0 or 1.
  auto markers = [](engine::Button* b) {
    int n = 0;
    for (int i = 0; i < b->transform()->childCount(); ++i)
      n += b->transform()->GetChild(i)->gameObject()->name() == "Hitbox(Clone)";
    return n;
  };
  g->showHitboxesButton->onClick.Invoke();
  Step();
  // A second request while the markers are already there must not add more, so each active game
  // button still has exactly one and the list holds two, for Play and Shop.
  g->TryShowAllButtonsClickArea();
  Step();
  EXPECT_EQ(markers(game[0]), 1);
  EXPECT_EQ(markers(game[1]), 1);
  EXPECT_EQ(markers(game[2]), 0) << "inactive";
  EXPECT_EQ(g->hitboxes.size(), 2u) << "none on the console's own buttons";
  EXPECT_EQ(markers(g->showHitboxesButton.get()), 0);
  EXPECT_EQ(markers(own), 0);
  g->removeHitboxesButton->onClick.Invoke();
  // The markers are counted after a frame, when the destroyed objects have left their buttons.
  Step();
  EXPECT_TRUE(g->hitboxes.empty());
  EXPECT_EQ(markers(game[0]), 0);
}

TEST_F(ContentGeneralTest, BuildOriginShowsTheConfiguredCommitAndCopiesForThreeSeconds) {
  // The commit id must be 40 lowercase hexadecimal digits and, below, equal to the one the build
  // passes in as a macro.
  EXPECT_TRUE(std::regex_match(std::string(WimoWORKS::GeneratorConstants::COMMIT_ID),
                               std::regex("[0-9a-f]{40}")));
  EXPECT_STREQ(WimoWORKS::GeneratorConstants::COMMIT_ID, WIMO_EXPECTED_COMMIT_ID);
  ContentGeneral* g = OpenGeneral();
  ASSERT_TRUE(g);
  const std::string info = std::string("Build Generator: 'production'\nBranch: 'master'\n") +
                           "Commit id: '" + WIMO_EXPECTED_COMMIT_ID + "'";
  EXPECT_EQ(g->buildInfoText->text, info);
  engine::Time::SetTimeScale(0.5f);  // game time: six real seconds
  g->copyInfoButton->onClick.Invoke();
  EXPECT_EQ(g->copyInfoText->text, "Copied!");
  EXPECT_EQ(engine::Clipboard::text(), info);
  // At half speed, 5.5 real seconds are 2.75 seconds of game time, short of the three, so the text
  // still stands. One more second makes 6.5 real and 3.25 game seconds, and the button returns to
  // its usual text.
  StepSeconds(5.5f);
  EXPECT_EQ(g->copyInfoText->text, "Copied!");
  StepSeconds(1);
  EXPECT_EQ(g->copyInfoText->text, "Copy Info");
}

}  // namespace
}  // namespace console_test
