/*
 * Checks the on-screen error label and the outlined text helper without drawing anything: a
 * recording backend takes the place of the GUI and keeps the labels and the order of the calls.
 * The fixture installs that backend, gives the error text a console state the tests can switch,
 * and fixes the screen size so that positions can be worked out by hand. A test calls Show, runs a
 * frame with Step and then reads what was recorded. The backend is shared state held by pointer,
 * so it is set back to null when a test ends.
 */
#include "kit/foundation/gui/debug_error_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/entry/wimo_works.h"
#include "kit/foundation/gui/gui_styles.h"
#include "kit/foundation/gui/gui_utils.h"
#include "kit/foundation/gui/immediate_gui.h"

namespace {

using engine::Color;
using engine::Rect;
using WimoWORKS::DebugErrorText;
using WimoWORKS::FontStyle;
using WimoWORKS::GUIStyle;
using WimoWORKS::ImmediateGUI;

// Records every GUI call of a frame.
class RecordingGUI : public ImmediateGUI::Backend {
 public:
  // The style is a copy, so an entry keeps the colour it had at its own call even if the caller
  // changes the style afterwards.
  struct Drawn {
    Rect rect;
    std::string text;
    GUIStyle style;
  };
  GUIStyle SkinLabelStyle() override {
    GUIStyle s;
    s.fontSize = 14;
    s.normal.textColor = Color(0.2f, 0.2f, 0.2f, 1);
    return s;
  }
  void Label(Rect rect, const std::string& text, const GUIStyle& style) override {
    labels.push_back({rect, text, style});
    calls.push_back("Label");
  }
  void BeginArea(Rect rect) override {
    area = rect;
    calls.push_back("BeginArea");
  }
  void FlexibleSpace() override { calls.push_back("FlexibleSpace"); }
  // Hands out a strip 60 high whatever the text and style, so expected positions do not depend on
  // font metrics.
  Rect GetRect(const std::string&, const GUIStyle&) override {
    calls.push_back("GetRect");
    return Rect(area.x, area.y + area.height - 60, area.width, 60);  // the bottom of the area
  }
  void EndArea() override { calls.push_back("EndArea"); }
  void Clear() {
    labels.clear();
    calls.clear();
  }
  std::vector<Drawn> labels;
  std::vector<std::string> calls;
  Rect area;
};

class DebugErrorTextTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ImmediateGUI::SetBackend(&gui);
    DebugErrorText::console_open = [this] { return console_open; };
    // The error text attaches itself to this object, so it is made before a test calls Show.
    engine::SceneObject::Create("WimoWORKS")->AddComponent<WimoWORKS::WimoWORKS>();
    engine::Screen::SetResolution(1000, 800);
    engine::Screen::SetSafeArea(Rect(40, 20, 900, 700));  // from the bottom-left
  }
  void TearDown() override {
    ImmediateGUI::SetBackend(nullptr);
    EngineTest::TearDown();
  }
  RecordingGUI gui;
  bool console_open = false;
};

// The console state counts at the moment of Show: a refused request is not kept for later, even
// once the console opens. The default message at the end shows that the refused text was not
// stored either.
TEST_F(DebugErrorTextTest, ShowWithTheConsoleClosedDoesNothingNowOrLater) {
  DebugErrorText::Show(std::string("Ad Services Error. Check Console!"));
  Step();
  EXPECT_FALSE(DebugErrorText::instance);
  EXPECT_TRUE(gui.labels.empty());
  console_open = true;
  Step();
  EXPECT_TRUE(gui.labels.empty());
  DebugErrorText::Show();
  Step();
  ASSERT_FALSE(gui.labels.empty());
  EXPECT_EQ(gui.labels.back().text, "Check console for errors!");
}

TEST_F(DebugErrorTextTest, RedOutlinedLabelAtTheBottomOfTheSafeAreaStaysAfterTheConsoleCloses) {
  console_open = true;
  DebugErrorText::Show(std::string("Ad Services Error. Check Console!"));
  ASSERT_TRUE(DebugErrorText::instance);
  EXPECT_EQ(DebugErrorText::instance->gameObject(), WimoWORKS::WimoWORKS::instance->gameObject());
  // Starts the record afresh, so the list of calls below covers exactly one frame.
  gui.Clear();
  Step();
  EXPECT_EQ(gui.calls, (std::vector<std::string>{"BeginArea", "FlexibleSpace", "GetRect", "Label",
                                                 "Label", "Label", "Label", "Label", "EndArea"}));
  // The safe area in GUI space: rows from the top.
  EXPECT_EQ(gui.area, Rect(40, 80, 900, 700));
  ASSERT_EQ(gui.labels.size(), 5u);
  // The screen is 800 high and the safe area begins 20 above its bottom, so its top row is 800 -
  // 20 - 700 = 80. The 60-high strip at the bottom of it starts at 80 + 700 - 60 = 720.
  const Rect at(40, 720, 900, 60);
  // Four black copies go one pixel left, right, down and up, then the red one at the true place.
  // Red has to come last to lie on top.
  const float dx[] = {-1, 1, 0, 0, 0};
  const float dy[] = {0, 0, 1, -1, 0};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(gui.labels[i].rect, Rect(at.x + dx[i], at.y + dy[i], at.width, at.height));
    EXPECT_EQ(gui.labels[i].text, "Ad Services Error. Check Console!");
    EXPECT_EQ(gui.labels[i].style.normal.textColor, i < 4 ? Color(0, 0, 0, 1) : Color(1, 0, 0, 1));
    EXPECT_EQ(gui.labels[i].style.fontStyle, FontStyle::Bold);
    EXPECT_EQ(gui.labels[i].style.fontSize, 48);
  }
  // Drawing does not ask about the console again, so a label already up stays until Close.
  console_open = false;
  gui.Clear();
  Step();
  EXPECT_EQ(gui.labels.size(), 5u);
  // A show without text keeps the last one.
  console_open = true;
  DebugErrorText::Show();
  EXPECT_EQ(DebugErrorText::labelError, "Ad Services Error. Check Console!");
  DebugErrorText::Close();
  gui.Clear();
  Step();
  EXPECT_TRUE(gui.labels.empty());
}

// A plain TEST has no fixture, so it installs and removes the backend itself. The helper must hand
// the caller's style back with its own colour, or later labels drawn with it would come out in the
// outline colour.
TEST(GUIUtilsTest, OutlinedLabelPutsTheStyleColourBackAndStylesCopyTheSkin) {
  RecordingGUI gui;
  ImmediateGUI::SetBackend(&gui);
  GUIStyle style = gui.SkinLabelStyle();
  style.normal.textColor = Color(0, 1, 0, 1);
  WimoWORKS::GUIUtils::OutlinedLabel(Rect(10, 10, 100, 20), "hi", style, Color(0, 0, 1, 1));
  EXPECT_EQ(style.normal.textColor, Color(0, 1, 0, 1));
  ASSERT_EQ(gui.labels.size(), 5u);
  EXPECT_EQ(gui.labels[0].style.normal.textColor, Color(0, 0, 1, 1));
  EXPECT_EQ(gui.labels[4].style.normal.textColor, Color(0, 1, 0, 1));
  // The colour follows the skin, while the size of 24 replaces the skin's 14.
  const GUIStyle& bold = WimoWORKS::GUIStyles::label_bold_24();
  EXPECT_EQ(bold.fontSize, 24);
  EXPECT_EQ(bold.fontStyle, FontStyle::Bold);
  EXPECT_EQ(bold.normal.textColor, gui.SkinLabelStyle().normal.textColor);
  ImmediateGUI::SetBackend(nullptr);
}

}  // namespace
