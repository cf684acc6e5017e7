#include <gtest/gtest.h>

#include <string>

#include "engine/core/screen.h"
#include "engine/render/graphics.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kit/foundation/intro/progress_bar.h"
#include "kit/startup/ui_fill_image.h"
#include "kit/startup/ui_text_label.h"

namespace {

using namespace engine;
using WimoWORKS::ProgressBar;

// A 400 x 20 bar in the middle of a 1000 x 600 overlay canvas: the progress
// bar fills a child Image and writes into a child Text.
class UiProgressBarTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(1000, 600);
    // Nothing clears the screen between frames here: drop an earlier test's pixels.
    Graphics::screen().Clear(Color(0, 0, 0, 0));
    SceneObject* root = SceneObject::Create("Canvas");
    root->AddComponent<Canvas>();
    SceneObject* barObj = SceneObject::Create("ProgressBar", root->transform());
    Sized(barObj, {400, 20});
    SceneObject* fillObj = SceneObject::Create("Fill", barObj->transform());
    Sized(fillObj, {400, 20});
    fill = fillObj->AddComponent<Image>();
    fill->color = Color(1, 0, 0, 1);
    fill->type = ImageType::Filled;
    fill->fillAmount = 0;
    SceneObject* labelObj = SceneObject::Create("Label", barObj->transform());
    Sized(labelObj, {400, 20});
    label = labelObj->AddComponent<Text>();
    barObj->AddComponent<WimoWORKS::UiFillImage>()->target = fill;
    barObj->AddComponent<WimoWORKS::UiTextLabel>()->target = label;
    bar = barObj->AddComponent<ProgressBar>();
  }
  static void Sized(SceneObject* o, Vector2 size) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
  }
  // How many of the bar's columns (x 300..699) are red in a row below the
  // label's glyphs.
  static int RedColumns() {
    const Color32* row = Graphics::screen().Row(292);
    int n = 0;
    for (int x = 290; x < 710; ++x)
      if (row[x].r > 200 && row[x].g < 60 && row[x].a > 200) ++n;
    return n;
  }
  Image* fill = nullptr;
  Text* label = nullptr;
  ProgressBar* bar = nullptr;
};

TEST_F(UiProgressBarTest, TheImageFillAndTheTextFollowTheProgress) {
  struct Case {
    float value;
    std::string text;
  };
  for (const Case& c : {Case{0, "0%"}, Case{0.25f, "25%"}, Case{0.5f, "50%"}, Case{0.999f, "99%"},
                        Case{1, "100%"}}) {
    SCOPED_TRACE(c.value);
    bar->SetValue(c.value);
    Step();
    EXPECT_FLOAT_EQ(fill->fillAmount, c.value);
    EXPECT_EQ(label->text, c.text);
    EXPECT_NEAR(RedColumns(), 400 * c.value, 2);  // drawn from the left
  }
  EXPECT_TRUE(bar->isDone());
}

TEST_F(UiProgressBarTest, AValuePastTheEndFillsTheImageWhole) {
  bar->SetValue(1.5f);
  Step();
  EXPECT_FLOAT_EQ(fill->fillAmount, 1);
  EXPECT_EQ(label->text, " Done!");
}

}  // namespace
