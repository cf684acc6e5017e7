/*
 * Drives SceneManager through whole loads and checks what is alive, which scene is active and in
 * what order the callbacks run. SetUp writes two small scenes and a build list, and the tests load
 * them by name or index, at once or through an operation that Step moves forward. LoadScene has
 * woken the new objects when it returns, while their Start waits for the next Step. The Probe
 * entries in the shared journal make that order visible.
 */
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "scene_fixture.h"

using namespace engine;
using scene_test::Journal;

namespace {

class SceneManagerTest : public scene_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Write("scenes/WimoWORKS_Intro.json",
          R"({"objects": [{"name": "Logo", "components": [{"type": "Probe"}]}]})");
    // Menu itself carries no Probe, so loading this scene journals Play and Item only.
    Write("scenes/Title.json", R"({"objects": [
      {"name": "Play", "components": [{"type": "Probe"}]},
      {"name": "Menu", "children": [{"name": "Item", "components": [{"type": "Probe"}]}]}]})");
    // The order sets the build indexes: 0 for the intro and 1 for Title.
    UseBuildList({"WimoWORKS_Intro", "Title"});
  }
};

TEST_F(SceneManagerTest, LoadsByNameAndIndexAndReportsTheActiveScene) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  Scene s = SceneManager::GetActiveScene();
  EXPECT_EQ(s.name(), "WimoWORKS_Intro");
  EXPECT_EQ(s.buildIndex(), 0);
  EXPECT_EQ(s.path(), "scenes/WimoWORKS_Intro.json");
  ASSERT_TRUE(SceneManager::LoadScene("Title"));
  s = SceneManager::GetActiveScene();
  EXPECT_EQ(s.name(), "Title");
  EXPECT_EQ(s.buildIndex(), 1);
  // Item sits under Menu, so it is not among the roots and the count is 2.
  auto roots = s.GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "Play");
  EXPECT_EQ(roots[1]->name(), "Menu");
  // The default mode replaces the old scene, leaving one loaded, while the build list still holds
  // two.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

// Each load delivers the file's messages once, in file order, after every
// Awake of the load and before the first Start.
TEST_F(SceneManagerTest, SceneMessagesArriveOncePerLoadBetweenAwakeAndStart) {
  Write("scenes/Calls.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Callee"}]},
      {"name": "Box", "children": [{"name": "B", "components": [{"type": "Callee"}]}]}],
    "messages": [{"object": "Box/B", "method": "Call", "text": "1"},
                 {"object": "A", "method": "Call", "text": "2"},
                 {"object": "Box/B", "method": "Call"}]})");
  UseBuildList({"Calls", "Title"});
  // The messages follow their order in the file, not the order of the objects, which is why B is
  // called before A. The third message has no text and arrives as an empty string, giving
  // "Call:B:".
  const std::vector<std::string> want = {"Awake:A", "Awake:B", "Call:B:1", "Call:A:2",
                                         "Call:B:", "Start:A", "Start:B"};
  // The second round shows that messages are sent again on a fresh load. The second Step in a
  // round would reveal a message or a Start that came twice.
  for (int load = 0; load < 2; ++load) {
    Journal().clear();
    ASSERT_TRUE(SceneManager::LoadScene("Calls"));
    Step();
    Step();
    std::vector<std::string> calls;
    // In round two the load first destroys the objects of round one, after the journal was
    // cleared, so entries that begin with OnDestroy are left out.
    for (const auto& j : Journal())
      if (j.rfind("OnDestroy", 0) != 0) calls.push_back(j);
    EXPECT_EQ(calls, want) << "load " << load;
  }
}

TEST_F(SceneManagerTest, UnknownScenesAreErrorsAndKeepTheCurrentScene) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_FALSE(SceneManager::LoadScene(5));
  // A name outside the build list gives no operation at all. A listed scene whose file is broken
  // gives one that ends as failed.
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(logs().Contains("Scene 'Nowhere' couldn't be loaded"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "WimoWORKS_Intro");
  EXPECT_TRUE(SceneObject::Find("Logo"));
}

TEST_F(SceneManagerTest, SingleModeDestroysTheOldSceneBeforeTheNewOneWakes) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  Step();
  Journal().clear();
  std::vector<std::string> loaded;
  Subscription on_loaded = SceneManager::sceneLoaded.Subscribe([&](Scene s, LoadSceneMode) {
    loaded.push_back(s.name());
    Journal().push_back("loaded:" + s.name());
  });
  ASSERT_TRUE(SceneManager::LoadScene("Title"));
  // All four entries are there before any Step: sceneLoaded is raised inside LoadScene, after the
  // last Awake. The Starts follow in the next frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnDestroy:Logo", "Awake:Play", "Awake:Item",
                                                 "loaded:Title"}));
  EXPECT_FALSE(SceneObject::Find("Logo"));
  Step();
  EXPECT_EQ(Journal().back(), "Start:Item");
}

TEST_F(SceneManagerTest, KeptObjectsSurviveLoadsAndOthersDoNot) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  SceneObject* logo = SceneObject::Find("Logo");
  Ref<SceneObject> kept(logo);
  // Given a component, the call keeps the whole object it belongs to.
  DontDestroyOnLoad(logo->GetComponent<scene_test::Probe>());
  SceneObject* child = SceneObject::Create("Child", SceneObject::Create("Parent")->transform());
  DontDestroyOnLoad(child);  // not a root: left alone
  EXPECT_TRUE(logs().Contains("DontDestroyOnLoad only works for root objects"));
  // A Ref turns false once its object is destroyed, so it can still be asked after the loads, when
  // a plain pointer would dangle.
  Ref<SceneObject> parent(child->parentObject());
  ASSERT_TRUE(SceneManager::LoadScene("Title"));
  // The second load shows that the object is kept for good and does not become part of the scene
  // that replaced its own.
  ASSERT_TRUE(SceneManager::LoadScene("Title"));
  EXPECT_TRUE(kept);
  // A kept object belongs to no loaded scene, shown by the id -1. It is therefore left out of
  // rootCount, which stays at Title's own two roots.
  EXPECT_EQ(kept->sceneId(), -1);
  EXPECT_FALSE(parent);
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  auto op = SceneManager::LoadSceneAsync("Title");
  ASSERT_TRUE(op);
  op->SetAllowSceneActivation(false);
  int completed = 0;
  op->completed.Add([&](AsyncOperation&) { ++completed; });
  EXPECT_FALSE(op->isDone());
  // Progress stops at 0.9 however many frames pass, and the old scene stays active meanwhile.
  for (int i = 0; i < 5; ++i) {
    Step();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "WimoWORKS_Intro");
  }
  op->SetAllowSceneActivation(true);
  // Allowing activation does not switch scenes on the spot; the next Step does.
  EXPECT_FALSE(op->isDone());
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Title");
  EXPECT_FALSE(SceneObject::Find("Logo"));
}

TEST_F(SceneManagerTest, AsyncLoadWithActivationAllowedFinishesInTheNextFrame) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  auto op = SceneManager::LoadSceneAsync(1);
  // Nothing has moved before the first Step: progress is zero and the old scene is still whole.
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  EXPECT_TRUE(SceneObject::Find("Logo"));
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Title");
}

TEST_F(SceneManagerTest, AHeldLoadHoldsTheLoadsStartedAfterIt) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  auto first = SceneManager::LoadSceneAsync("Title", LoadSceneMode::Additive);
  first->SetAllowSceneActivation(false);
  // Nothing holds this load itself. It waits at 0.9 because loads finish in the order they were
  // started, and both finish in the same Step once the first is released.
  auto second = SceneManager::LoadSceneAsync("WimoWORKS_Intro", LoadSceneMode::Additive);
  Step(3);
  EXPECT_FALSE(first->isDone());
  EXPECT_FALSE(second->isDone());
  EXPECT_FLOAT_EQ(second->progress(), 0.9f);
  first->SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(first->isDone());
  EXPECT_TRUE(second->isDone());
  // The first scene plus two additive ones make three; the intro is loaded twice and counts twice.
  EXPECT_EQ(SceneManager::sceneCount(), 3);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "WimoWORKS_Intro");  // additive keeps it
}

TEST_F(SceneManagerTest, StartupHooksRunAroundTheFirstScene) {
  std::vector<std::string> order;
  Application::AddStartupHook(StartupStage::BeforeFirstScene, "before", [&] {
    order.push_back("before:" + std::to_string(SceneObject::Find("Logo") != nullptr));
  });
  Application::AddStartupHook(StartupStage::AfterFirstSceneLoad, "after", [&] {
    order.push_back("after:" + std::to_string(SceneObject::Find("Logo") != nullptr) + ":" +
                    std::to_string(Journal().size()));
  });
  // The hooks run inside this call. "before:0" means Logo did not exist yet; "after:1:1" means it
  // did and the journal held one entry, its Awake.
  ASSERT_TRUE(SceneManager::LoadFirstScene());
  // After the first scene's Awake, before any Start.
  EXPECT_EQ(order, (std::vector<std::string>{"before:0", "after:1:1"}));
}

TEST_F(SceneManagerTest, ABrokenSceneFileIsLoggedAndLoadsNothing) {
  // Replaces the good file after the build list was read, so the fault shows up when the scene is
  // loaded.
  Write("scenes/Title.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  ASSERT_TRUE(SceneManager::LoadScene(0));
  EXPECT_FALSE(SceneManager::LoadScene("Title"));
  EXPECT_TRUE(
      logs().Contains("scenes/Title.json: object 'X' component 'Nope': unknown component type"));
  EXPECT_TRUE(SceneObject::Find("Logo"));
  // The scene is listed, so an operation is returned, and the broken file is reported by its
  // failed flag once it is done. The active scene stays as it was.
  auto op = SceneManager::LoadSceneAsync("Title");
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "WimoWORKS_Intro");
}

TEST_F(SceneManagerTest, BrokenBuildListsAreRejectedWithAReason) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "not valid JSON"},
      {R"({"scenes": []})", "empty"},
      {R"({"scenes": ["A", "A"]})", "listed twice"},
      {R"({"scenes": [{"name": "A", "path": "../../etc/passwd"}]})", "leaves the asset folder"},
      {R"({"scenes": [3]})", "scene #0"},
      {R"({"levels": ["A"]})", "expected {\"scenes\""},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(BuildList::Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
  std::string error;
  auto ok = BuildList::Parse(R"({"scenes": ["A", {"name": "B", "path": "x/b.json"}]})", &error);
  ASSERT_TRUE(ok);
  // A plain name stands for scenes/<name>.json, while the object form brings its own path. IndexOf
  // counts from 0, so B is 1.
  EXPECT_EQ(ok->scenes()[0].path, "scenes/A.json");
  EXPECT_EQ(ok->IndexOf("B"), 1);
}

}  // namespace
