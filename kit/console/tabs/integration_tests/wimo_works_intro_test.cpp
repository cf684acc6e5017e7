/*
 * Passes when the first scene in the build list has the intro scene's file name, folder and
 * extension ignored; an empty build list fails.
 */
#include "kit/console/tabs/integration_tests/wimo_works_intro_test.h"

#include <filesystem>

#include "engine/scene/scene_manager.h"

namespace WimoWORKS {

IntegrationTest::Result WimoWorksIntroTest::CheckIfPackagesWereAdded() {
  const auto& scenes = engine::SceneManager::buildList().scenes();
  if (scenes.empty()) return Result::Failed;
  const std::string file = std::filesystem::path(scenes.front().path).stem().string();
  return file == INTRO_SCENE ? Result::Succeeded : Result::Failed;
}

}  // namespace WimoWORKS
