/*
 * Boots the kit with the native tools registered as a Java library and follows one event from that
 * library back into the kit. The scene load creates the tools object before the kit object, and
 * the recorded bridge calls show the order in which the two then start up. A device id request
 * afterwards makes the round trip through the library's message queue and the frame loop to a
 * subscribed handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/java/java_bridge.h"
#include "engine/standins/wimo_tools/wimo_tools_library.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/entry/wimo_works.h"
#include "kit/foundation/saved_data/saved_data.h"
#include "kit/foundation/tools/wimo_tools.h"
#include "kit/startup/kit_startup.h"

namespace {

using engine::Application;
using engine::SceneObject;
using engine::StartupStage;

class NativeToolsBootTest : public engine::testing::EngineTest {};

// The tools object comes first in the scene file, yet wakes after the kit
// entry object, so the saved data is ready for its first-run step.
TEST_F(NativeToolsBootTest, ToolsWakeAfterTheKitObjectAndReceiveEventsThroughTheExecutor) {
  engine::JavaRegistry::Reset();
  auto library = engine::standins::WimoToolsLibrary::Register();
  WimoWORKS::KitStartup::Register();
  Application::RunStartupHooks(StartupStage::BeforeFirstScene);
  world().BeginLoad();
  SceneObject::Create("WimoTools")->AddComponent<WimoWORKS::WimoTools>();
  SceneObject::Create("WimoWORKS")->AddComponent<WimoWORKS::WimoWORKS>();
  world().EndLoad();
  // Needed for the id request below: the hooks of this stage include the main thread executor.
  Application::RunStartupHooks(StartupStage::AfterFirstSceneLoad);

  ASSERT_TRUE(WimoWORKS::SavedData::first_run);
  std::vector<std::string> members;
  // Keeps the member names without their arguments; the vector comparison then checks order and
  // repeats as well.
  for (auto& c : engine::JavaCallLog::ForClass(library->BRIDGE_CLASS)) members.push_back(c.member);
  // The app configuration's link asks for the device language first (both servers).
  EXPECT_EQ(members, (std::vector<std::string>{
                         "getDeviceLanguage", "getDeviceLanguage", "getInstance", "<init>", "setEventObjectName",
                         "setEventDispatcherListener", "init", "initAnrWatchdog", "setPlatformName",
                         "setProductionAppId", "removeInstallTrackerOlderThan",
                         "getInstallTrackerByTarget", "removeInstallTrackerByTarget"}));
  EXPECT_TRUE(library->initialized());

  std::string id;
  WimoWORKS::WimoTools::onReceivedDeviceAppSetId += [&](const std::string& v) { id = v; };
  WimoWORKS::WimoTools::instance->RequestDeviceId();
  // The answer arrives some frames later. Each pass waits for the library's messages, then steps a
  // frame to deliver them; the loop ends when the handler fills `id`, or after 20 passes.
  for (int i = 0; i < 20 && id.empty(); ++i) {
    library->WaitForDueMessages();
    Step();
  }
  EXPECT_EQ(id, library->options().app_set_id);
  EXPECT_EQ(logs().ErrorCount(), 0);
}

}  // namespace
