#include "game_startup.h"

#include <cstdio>
#include <memory>

#include "engine/render_hooks/render_hooks.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/standins/in_app_browser/in_app_browser_stand_in.h"
#include "game/activities/activity_types.h"
#include "kit/foundation/saved_data/http_error_report_transport.h"
#include "kit/startup/kit_startup.h"
#include "register_types.h"

namespace app {

void RegisterGame() {
  RegisterAllTypes(engine::ComponentRegistry::Instance());
  engine::RenderHooks::Install();  // pointer hits through the cameras, colliders sized from sprites
}

bool StartGame(const std::string& assets_dir,
               const std::function<void()>& after_kit_registered) {
  using namespace engine;
  WimoWORKS::KitStartup::Register();
  if (after_kit_registered) after_kit_registered();
  // Error reports go to the web API; tests of the kit keep the recording transport.
  WimoWORKS::ErrorReportTransport::Set(std::make_shared<WimoWORKS::HttpErrorReportTransport>());
  RegisterStandIns();
  standins::InAppBrowserStandIn::Register();
  standins::InAppBrowserStandIn::SetAssetFolder(assets_dir + "/resources");
  game::AddGameSortingLayers();
  // The first scene always loads first: it boots the kit.
  if (!SceneManager::LoadBuildList(assets_dir) || !SceneManager::LoadFirstScene()) {
    std::fprintf(stderr, "wimo_game: could not start the first scene of %s\n", assets_dir.c_str());
    return false;
  }
  return true;
}

}  // namespace app
