/*
 * Gathers the start-up registrations into two functions. RegisterAllTypes hands one registry
 * through the engine, kit and game modules and then the demo components, and along the way
 * installs the SDL clipboard and text input, which take no registry. RegisterStandIns needs no
 * registry either: it sets up the replacement libraries and adjusts the Firebase one through the
 * pointer its installation returns. Neither function returns a result, so a caller learns nothing
 * from them about a failed registration.
 */
#include "register_types.h"

#include "demo_animator_show.h"
#include "demo_auto_next.h"
#include "demo_link_controller.h"
#include "demo_particle_trigger.h"
#include "demo_shake_button.h"
#include "demo_web_page.h"
#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/sdl/sdl_clipboard.h"
#include "engine/sdl/sdl_text_input.h"
#include "engine/standins/firebase_analytics/firebase_analytics_stand_in.h"
#include "engine/standins/ironsource/iron_source_stand_in.h"
#include "engine/standins/kidoz/kidoz_stand_in.h"
#include "engine/standins/singular/singular_stand_in.h"
#include "engine/standins/superawesome/super_awesome_stand_in.h"
#include "engine/standins/wimo_ads/wimo_ads_library.h"
#include "engine/standins/wimo_tools/wimo_tools_library.h"
#include "engine/ui/ui_types.h"
#include "game/activities/activity_types.h"
#include "game/activity_templates/activity_template_types.h"
#include "game/animation/animation_types.h"
#include "game/flow/flow_types.h"
#include "game/objects/object_types.h"
#include "game/particles/particle_types.h"
#include "game/templates/arcade_types.h"
#include "game/templates/template45_types.h"
#include "game/templates/template_types.h"
#include "kit/foundation/browser/browser_types.h"
#include "kit/startup/kit_types.h"
#include "sprite_fill.h"
#include "tap_drag_demo.h"

namespace app {

// One line per module.
void RegisterAllTypes(engine::ComponentRegistry& registry) {
  engine::RegisterRenderTypes(registry);
  engine::RegisterPhysicsTypes(registry);
  engine::RegisterAudioTypes(registry);
  engine::RegisterAnimationTypes(registry);
  engine::RegisterUiTypes(registry);
  // The window's clipboard and typing; both stay in memory while headless.
  engine::SdlClipboard::Install();
  engine::SdlTextInput::Install();
  WimoWORKS::RegisterKitTypes(registry);
  // The Singular SDK's scene object (a stand-in).
  engine::standins::SingularStandIn::RegisterType(registry);
  game::RegisterGameAnimationTypes(registry);
  game::RegisterGameParticleTypes(registry);
  game::RegisterGameObjectTypes(registry);
  WimoWORKS::IABrowser::RegisterBrowserTypes(registry);
  game::RegisterGameFlowTypes(registry);
  game::RegisterGameTemplateTypes(registry);
  game::RegisterGameActivityTypes(registry);
  game::RegisterArcadeTypes(registry);
  game::RegisterGameActivityTemplateTypes(registry);
  game::RegisterTemplate45Types(registry);
  // Demo content.
  registry.Register<DemoLinkController>("DemoLinkController");
  // Takes no registry, unlike its neighbours, so what it declares does not pass through the one
  // being filled here.
  DemoLinkController::Declare();
  // The string is the key under which the field is known and the member pointer says where its
  // value goes. Renaming the member leaves the key alone, while changing the string breaks scene
  // files that use it.
  registry.Register<SpriteFill>(
      "SpriteFill", engine::FieldTable<SpriteFill>().Field("full_width", &SpriteFill::full_width));
  // This type and the next three receive the registry and do their own registration, so a change
  // to their names or fields belongs in those classes.
  DemoParticleTrigger::Register(registry);
  DemoShakeButton::Register(registry);
  DemoWebPage::Register(registry);
  DemoAnimatorShow::Register(registry);
  registry.Register<DemoAutoNext>(
      "DemoAutoNext", engine::FieldTable<DemoAutoNext>().Field("seconds", &DemoAutoNext::seconds));
  // The field holds a shared clip rather than a number. Left null, a tap still gets logged, with
  // "no sound".
  registry.Register<TapDragDemo>(
      "TapDragDemo", engine::FieldTable<TapDragDemo>().Field("tap_sound", &TapDragDemo::tap_sound));
}

// One line per stand-in library.
void RegisterStandIns() {
  engine::standins::WimoToolsLibrary::Register();
  engine::standins::WimoAdsLibrary::Register();
  // Firebase Analytics, called as an API; its calls go into the game's log.
  // Its check answers at once, so a run's log does not depend on how fast
  // the configuration requests fail.
  auto firebase = engine::standins::FirebaseAnalyticsStandIn::Install();
  // Both settings are written to the installed object itself, so they have to come after
  // Install().
  firebase->log_calls = true;
  firebase->check_frames = 0;
  engine::standins::IronSourceStandIn::Install();
  engine::standins::KidozStandIn::Install();
  engine::standins::SuperAwesomeStandIn::Install();
}

}  // namespace app
