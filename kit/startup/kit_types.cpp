/*
 * Binds kit component types to the names, fields and messages through which scene files reach
 * them. RegisterKitTypes fills the registry it is given: some types are registered here directly,
 * others by a helper of their own module that receives the same registry. The strings are a
 * contract with the scene files, so a C++ member may be renamed as long as its string stays the
 * same.
 */
#include "kit/startup/kit_types.h"

#include "kit/ads/in_game_ads/in_game_ad_types.h"
#include "kit/ads/networks/wimo_ads/wimo_ads.h"
#include "kit/analytics/firebase_wrapper.h"
#include "kit/analytics/singular_wrapper.h"
#include "kit/analytics/wimo_pulse/scene_fps_tracker.h"
#include "kit/analytics/wimo_pulse/wimo_pulse_wrapper.h"
#include "kit/ads/networks/test_ads/test_ads_types.h"
#include "kit/console/console_types.h"
#include "kit/console/tabs/console_tab_types.h"
#include "kit/foundation/deeplinking/deep_link_types.h"
#include "kit/foundation/entry/wimo_works.h"
#include "kit/foundation/executor/main_thread_executor.h"
#include "kit/foundation/file/file_wrapper.h"
#include "kit/foundation/intro/intro_types.h"
#include "kit/foundation/log_config.h"
#include "kit/foundation/tools/wimo_tools.h"
#include "kit/startup/ui_fill_image.h"
#include "kit/startup/ui_text_label.h"

namespace WimoWORKS {

void RegisterKitTypes(engine::ComponentRegistry& registry) {
  // Inside this namespace the unqualified name finds the class WimoWORKS, not the namespace around
  // it.
  registry.Register<WimoWORKS>("WimoWORKS");
  RegisterConsoleTypes(registry);
  RegisterConsoleTabTypes(registry);
  RegisterTestAdsTypes(registry);
  registry.Register<MainThreadExecutor>("MainThreadExecutor");
  registry.Register<FileWrapper>("FileWrapper");
  Logging::LogConfig::RegisterType(registry);
  RegisterDeepLinkTypes(registry);
  RegisterIntroTypes(registry);
  registry.Register<WimoTools>("WimoTools");
  Ads::RegisterWimoAdsTypes(registry);
  RegisterInGameAdTypes(registry);
  registry.Register<WimoPulse::WimoPulseWrapper>("WimoPulseWrapper");
  registry.Register<FirebaseWrapper>("FirebaseWrapper");
  registry.Register<SingularWrapper>(
      "SingularWrapper", engine::FieldTable<SingularWrapper>().Field(
                             "first_open_timeout", &SingularWrapper::first_open_timeout));
  // The field table exposes two members, and the Message calls tie two methods to strings; a
  // misspelt string still compiles, so check it against the scenes.
  registry
      .Register<SceneFPSTracker>("SceneFPSTracker",
                                 engine::FieldTable<SceneFPSTracker>()
                                     .Field("autoStart", &SceneFPSTracker::autoStart)
                                     .Field("locationName", &SceneFPSTracker::locationName))
      .Message("BeginMeasuring", &SceneFPSTracker::BeginMeasuring)
      .Message("HideDebugText", &SceneFPSTracker::HideDebugText);
  // The string equals the class's TypeName() result, here and for UiTextLabel; change both
  // together.
  registry.Register<UiFillImage>(
      "UiFillImage", engine::FieldTable<UiFillImage>().Field("target", &UiFillImage::target));
  registry.Register<UiTextLabel>(
      "UiTextLabel", engine::FieldTable<UiTextLabel>().Field("target", &UiTextLabel::target));
}

}  // namespace WimoWORKS
