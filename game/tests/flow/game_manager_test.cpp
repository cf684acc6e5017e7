/*
 * Checks that TryLoadSceneViaTemplate passes the scene name to the active template, which then
 * enters STAT_TIMEOUT, and that it does nothing without the manager flag.
 */
#include "game/flow/game_manager.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "game/templates/template.h"

namespace {

using game::GameManager;
using game::Template;

class GameManagerTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // The flag is static and the test sets it by hand; left on, it would reach later tests.
    GameManager::hasInstance = false;
    EngineTest::TearDown();
  }
};

TEST_F(GameManagerTest, ASceneLinkStartsTheActiveTemplatesEndSequence) {
  Template* t = engine::SceneObject::Create("camera")->AddComponent<Template>();
  ASSERT_EQ(Template::activeInstance.get(), t);
  GameManager::TryLoadSceneViaTemplate("Map");  // no manager yet
  EXPECT_EQ(t->goToScene, "");
  EXPECT_EQ(t->state, Template::STAT_ENABLED);
  GameManager::hasInstance = true;
  GameManager::TryLoadSceneViaTemplate("Map");
  EXPECT_EQ(t->goToScene, "Map");
  EXPECT_EQ(t->state, Template::STAT_TIMEOUT);
  engine::DestroyImmediate(t->gameObject());
  EXPECT_FALSE(Template::activeInstance);
  GameManager::TryLoadSceneViaTemplate("Other");  // no template: nothing
}

}  // namespace
