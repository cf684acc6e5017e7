/*
 * Ties the intro's component classes to the type names and field names used in scene files. Each
 * registration pairs a name with a class and, where the scene supplies values, a table from field
 * name to member. The strings are the contract with the scene data: renaming a C++ member is free,
 * but changing a string breaks scenes that use it.
 */
#include "kit/foundation/intro/intro_types.h"

#include "kit/foundation/intro/intro_scene_controller.h"
#include "kit/foundation/intro/intro_sound_controller.h"
#include "kit/foundation/intro/loader.h"
#include "kit/foundation/intro/orientation_fix.h"
#include "kit/foundation/intro/progress_bar.h"

namespace WimoWORKS {

void RegisterIntroTypes(engine::ComponentRegistry& registry) {
  using engine::FieldTable;
  // Only the authored fields are listed. progressValue, timer and asyncOperation are running state
  // that the loader fills in itself.
  registry.Register<Loader>("Loader", FieldTable<Loader>()
                                          .Field("progressBarHolder", &Loader::progressBarHolder)
                                          .Field("progressBar", &Loader::progressBar)
                                          .Field("sceneToLoad", &Loader::sceneToLoad)
                                          .Field("animator", &Loader::animator)
                                          .Field("animName", &Loader::animName));
  // Needs no field table: the bar looks up its image and label on its own object in Awake.
  registry.Register<ProgressBar>("ProgressBar");
  registry.Register<IntroSoundController>(
      "IntroSoundController", FieldTable<IntroSoundController>()
                                  .Field("audioPlayer", &IntroSoundController::audioPlayer)
                                  .Field("intro", &IntroSoundController::intro));
  registry.Register<OrientationFix>("OrientationFix", FieldTable<OrientationFix>()
                                                          .Field("owl", &OrientationFix::owl)
                                                          .Field("wimo", &OrientationFix::wimo));
  registry.Register<IntroSceneController>("IntroSceneController");
}

}  // namespace WimoWORKS
