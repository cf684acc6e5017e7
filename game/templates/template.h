#pragma once
// The per-scene template controller, on the scene's main camera.
//
// Exactly one template is active (`activeInstance`, set at creation and
// cleared when it is destroyed; the leaving scene's template goes before the
// arriving one wakes). It holds the scene's state machine and what every
// scene shares: its play objects, the pause, home and next buttons, the end
// sequence (composed image, end sounds and END animations) with the wait for
// sounds and animations to finish, the choice of the next scene, and the
// intro sound and music once the scene has faded in. Scene templates derive
// from it, call the base version of each virtual first and number their own
// states from 100. The pause does not stop time: scene templates do nothing
// while the state is not STAT_ENABLED. Main thread.

#include <initializer_list>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "game/objects/play_obj.h"
#include "game/templates/template_base.h"

namespace engine {
class Scene;
}

namespace game {

class ParticlePresetController;

class Template : public TemplateBase {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  static constexpr int STAT_ENABLED = 0;
  static constexpr int STAT_RESTART = 1;
  static constexpr int STAT_EXIT = 2;
  static constexpr int STAT_ABOUT = 3;
  static constexpr int STAT_COMPLETED = 4;
  static constexpr int STAT_FAILED = 5;
  static constexpr int STAT_OPEN_MORE_APPS = 7;
  static constexpr int STAT_DISAPPEARING = 8;
  static constexpr int STAT_WAITING_NEXT = 9;
  static constexpr int STAT_RATE_POP_UP = 10;
  static constexpr int STAT_TIMEOUT = 11;
  static constexpr int STAT_SHOWING_VIDEO_AD = 13;
  static constexpr int STAT_FREEZE = 14;
  static constexpr int STAT_SKIP = 15;
  static constexpr int STAT_PAUSED = 16;

  // The active scene's template.
  static inline engine::Ref<Template> activeInstance;

  int state = STAT_ENABLED;
  engine::Ref<PlayObj> btnHome;
  engine::Ref<PlayObj> btnPause;
  engine::Ref<PlayObj> btnContinue;
  // The scene's buttons, moved out of display cut-outs.
  std::vector<engine::Ref<PlayObj>> buttons;
  // Every active play object of the scene at the first frame.
  std::vector<engine::Ref<PlayObj>> objects;
  std::vector<engine::Ref<engine::SceneObject>> itemsToDrawInSmart;
  engine::Ref<ParticlePresetController> templateParticlesController;
  // The next scene chosen by a scene link; overrides nextScene.
  std::string goToScene;
  bool coinsBarActive = false;
  bool isSmartObjectGenerated = false;
  bool clickedHome = false;
  engine::Ref<engine::SceneObject> pauseScreen;
  bool fadedIn = false;
  // `objects` and `buttons` are gathered (the first frame has begun).
  bool hasObjectList = false;

  // The active template's exact class is one of `types`.
  static bool ActiveTypeIs(std::initializer_list<std::type_index> types);
  template <typename... T>
  static bool ActiveTypeIs() {
    return ActiveTypeIs({std::type_index(typeid(T))...});
  }
  static bool UseTransition();
  // The reveal fade's callback: OnSceneFadeInEnd of the active template.
  static void PassOnSceneFadeEnd();
  // What a screen shake moves: the scene objects of the active template's
  // play objects that are not buttons, in order. False while no template is
  // active or its lists are not gathered yet.
  static bool ShakenObjects(std::vector<engine::SceneObject*>& out);

  // Virtual operations, in slot order.
  void Awake() override;  // creation
  virtual void CheckSkip() {}
  void Start() override;  // first frame
  virtual void OnSceneFadeInEnd();
  virtual void GenerateSmartObj(engine::SceneObject* target);
  virtual void OnPauseButtonClick();
  virtual void OnContinueButtonClick();
  virtual void OnHomeButtonClick();
  virtual void OnNextButtonCLick();
  virtual void PlayEndAnimationsAndSounds();
  void Update() override;  // per frame

  void EnableCoinsBar(bool enable);
  // Every root of the active scene except "camera" (and the root carrying
  // this template, so its own frame work goes on).
  void SetObjectsActive(bool active);
  void ChangeSoundtrack();
  bool SoundsAndAnimationsEndedIn();
  void PlayTemplateEffect(PlayObj::Event key);

  void OnDestroy() override;
  const char* TypeName() const override { return "Template"; }
};

}  // namespace game
