/*
 * Runs the intro scene frame by frame from small JSON files written to a temporary assets folder.
 * The loader starts an asynchronous load, holds it at 90 % and lets the next scene in either when
 * the logo animation ends or, if the bar was needed, when the bar is full. Two probe components
 * placed in the scene record what the bar and its holder do. The progress bar and the orientation
 * fix are also tested on their own, without a scene file.
 */
#include "kit/foundation/intro/loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_types.h"
#include "engine/core/file_util.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/intro/i_text_label.h"
#include "kit/foundation/intro/intro_types.h"
#include "kit/foundation/intro/orientation_fix.h"

namespace {

using engine::SceneManager;
using WimoWORKS::Loader;
using WimoWORKS::ProgressBar;

// The bar's text, kept for the test to read.
class BarText : public engine::Component, public WimoWORKS::ITextLabel {
 public:
  void SetText(const std::string& text) override { texts.push_back(text); }
  // Static, because the scene creates the component from its type name and the list must still be
  // readable after the intro scene is gone. SetUp clears it for each test.
  static inline std::vector<std::string> texts;
};

// Counts how often the bar's holder is shown.
class ShowProbe : public engine::Component {
 public:
  // The holder starts inactive in the scene file, so this first runs when the loader shows it.
  void OnEnable() override { ++shown; }
  static inline int shown = 0;
};

class IntroTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The types must be registered before a scene loads, since the scene files name their
    // components by these strings.
    auto& r = engine::ComponentRegistry::Instance();
    engine::RegisterAnimationTypes(r);
    WimoWORKS::RegisterIntroTypes(r);
    r.Register<BarText>("BarText");
    r.Register<ShowProbe>("ShowProbe");
    BarText::texts.clear();
    ShowProbe::shown = 0;
    dir = tw().root() + "/assets";
    // The order sets the build indices: the intro is 0, which StartIntro loads, Title is 1 and
    // Other is 2.
    Put("build.json", R"({"scenes": ["WimoWORKS_Intro", "Title", "Other"]})");
    Put("scenes/Title.json", R"({"objects": [{"name": "TitleRoot"}]})");
    Put("scenes/Other.json", R"({"objects": [{"name": "OtherRoot"}]})");
    // The logo state lasts one second and then passes to a looping idle state. Leaving the first
    // state is what ends the logo, and the fast-load test times its steps by it.
    Put("resources/logo.controller",
        R"({"default": "owl_full_4", "states": [{"name": "owl_full_4", "length": 1, "next": "idle"},
                                              {"name": "idle", "length": 1, "loop": true}]})");
  }
  void Put(const std::string& name, const std::string& text) {
    engine::files::CreateDirectories(engine::files::ParentPath(dir + "/" + name));
    // A failed assertion here leaves only this helper. The test that called it runs on, marked as
    // failed.
    ASSERT_TRUE(engine::files::WriteFileAtomic(dir + "/" + name, text));
  }
  // The intro scene; `animator` is the Loader's animator field ("null" for none).
  void StartIntro(const std::string& scene_to_load, const std::string& animator) {
    // The scene name is put between quotes, but the animator text goes in as raw JSON, so it must
    // be either null or a complete reference object such as kAnimator.
    Put("scenes/WimoWORKS_Intro.json", R"({"objects": [
      {"name": "Logo", "components": [{"type": "Animator", "fields": {"controller": "resources/logo.controller"}}]},
      {"name": "Holder", "active": false, "components": [{"type": "ShowProbe"}], "children": [
        {"name": "Bar", "components": [{"type": "ProgressBar"}, {"type": "BarText"}]}]},
      {"name": "Loader", "components": [{"type": "Loader", "fields": {
        "progressBarHolder": "Holder", "progressBar": {"ref": "Holder/Bar", "component": "ProgressBar"},
        "sceneToLoad": ")" + scene_to_load +
                                           R"(", "animator": )" + animator + R"(}}]}]})");
    ASSERT_TRUE(SceneManager::LoadBuildList(dir));
    ASSERT_TRUE(SceneManager::LoadScene(0));
    loader = engine::Ref<Loader>(engine::SceneObject::FindObjectOfType<Loader>());
    ASSERT_TRUE(loader);
  }
  std::string Active() { return SceneManager::GetActiveScene().name(); }

  std::string dir;
  engine::Ref<Loader> loader;
  const std::string kAnimator = R"({"ref": "Logo", "component": "Animator"})";
};

TEST_F(IntroTest, FastLoadActivatesWhenTheLogoEndsWithoutTheBar) {
  StartIntro("", kAnimator);
  Step(3);  // the load holds at 90 % while the logo plays
  ASSERT_TRUE(loader->asyncOperation);
  EXPECT_FLOAT_EQ(loader->asyncOperation->progress(), 0.9f);
  // The held 0.9 counts as a finished load, so the loader's own value is already 1.
  EXPECT_FLOAT_EQ(loader->progressValue, 1);
  EXPECT_EQ(Active(), "WimoWORKS_Intro");
  // The first three frames plus 0.9 s still lie within the one-second logo. The next 0.15 s passes
  // its end.
  StepSeconds(0.9f);
  EXPECT_EQ(Active(), "WimoWORKS_Intro");
  StepSeconds(0.15f);
  EXPECT_EQ(Active(), "Title");  // "" is build index 1
  // The load was ready before the logo ended, so the holder was never activated.
  EXPECT_EQ(ShowProbe::shown, 0);
  EXPECT_EQ(logs().ErrorCount(), 0);
}

TEST_F(IntroTest, SlowLoadShowsTheBarAndActivatesWhenItIsFull) {
  // Without an animator the logo counts as ended from the first frame, before
  // the load has even started: the bar is needed.
  StartIntro("Other", "null");
  // A single frame is enough to bring up the bar.
  Step();
  EXPECT_EQ(ShowProbe::shown, 1);
  Step(2);
  ASSERT_TRUE(loader->asyncOperation);
  EXPECT_FLOAT_EQ(loader->asyncOperation->progress(), 0.9f);
  // Start of the time measurement: the load has reached its hold, and the limits below count from
  // here.
  const float reached = engine::Time::unscaledTime();
  engine::Ref<ProgressBar> bar(engine::SceneObject::FindObjectOfType<ProgressBar>());
  ASSERT_TRUE(bar);
  // Part-way through, the bar must be moving but not yet full, which rules out a jump straight to
  // 1.
  StepSeconds(0.2f);
  EXPECT_EQ(Active(), "WimoWORKS_Intro");
  EXPECT_GT(bar->Value(), 0.0f);
  EXPECT_LT(bar->Value(), 1.0f);
  // The bar closes in on 1 ever faster and stands at 1 after one second at
  // the latest; the scene follows on the refresh after it is full.
  float full_at = -1;
  // The three-second cap ends the loop if the scene never changes, and the check below then fails
  // instead of the test hanging.
  while (Active() == "WimoWORKS_Intro" && engine::Time::unscaledTime() - reached < 3) {
    // Read before the step, so full_at is the time of the frame that filled the bar. The scene
    // must follow in a later one, which the strict comparison below checks.
    if (full_at < 0 && bar && bar->Value() >= 1) full_at = engine::Time::unscaledTime();
    Step();
  }
  EXPECT_EQ(Active(), "Other");
  EXPECT_GT(full_at, reached);
  EXPECT_GT(engine::Time::unscaledTime(), full_at);
  EXPECT_LE(engine::Time::unscaledTime() - reached, 1.1f);
  ASSERT_FALSE(BarText::texts.empty());
  EXPECT_EQ(BarText::texts.front(), "0%");
  EXPECT_EQ(BarText::texts.back(), "100%");
  for (const auto& t : BarText::texts) EXPECT_NE(t, " Done!");
  EXPECT_EQ(ShowProbe::shown, 1);
}

TEST(ProgressBarTest, DoneIsRaisedOnceOnTheRefreshAfterFull) {
  engine::testing::TestWorld tw;
  auto* bar = engine::SceneObject::Create("Bar")->AddComponent<ProgressBar>();
  std::vector<float> changes;
  int done = 0;
  bar->OnChange([&](float p) { changes.push_back(p); });
  bar->OnDone([&] { ++done; });
  // 0.456 is reported as 45: the percentage is cut off, not rounded.
  bar->SetValue(0.456f);
  bar->Refresh();
  bar->SetValue(1);
  // This refresh reports 100 but not yet the end. The next one raises it, and the one after shows
  // that it isn't raised again.
  bar->Refresh();
  EXPECT_EQ(done, 0);
  bar->Refresh();
  bar->Refresh();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(changes, (std::vector<float>{45, 100}));
}

TEST(OrientationFixTest, PortraitShrinksTheLogoLandscapeKeepsIt) {
  for (auto orientation :
       {engine::ScreenOrientation::LandscapeLeft, engine::ScreenOrientation::Portrait}) {
    // A new world for each orientation, so the second round doesn't start from the first one's
    // objects.
    engine::testing::TestWorld tw;
    engine::Screen::SetOrientation(orientation);
    auto* owl = engine::SceneObject::Create("owl");
    // Three values that tell the cases apart: portrait sets x and y to 0.3 rather than multiplying
    // them (2 * 0.3 would be 0.6), and z stays 5 in both.
    owl->transform()->SetLocalScale(engine::Vector3(2, 2, 5));
    auto* fix = engine::SceneObject::Create("fix")->AddComponent<WimoWORKS::OrientationFix>();
    fix->owl = owl->transform();
    tw.Step();
    const bool portrait = orientation == engine::ScreenOrientation::Portrait;
    EXPECT_EQ(owl->transform()->localScale(),
              portrait ? engine::Vector3(0.3f, 0.3f, 5) : engine::Vector3(2, 2, 5));
  }
}

}  // namespace
