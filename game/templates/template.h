#pragma once
// The per-scene template controller. Only what play objects and the game
// manager use so far: the active instance, the state with its constants, the
// scene chosen by a scene link and the start of the end sequence. The state
// machine, the end sequence itself and the scene templates come later.

#include <string>

#include "engine/core/object.h"

namespace game {

class Template : public engine::Component {
 public:
  static constexpr int STAT_ENABLED = 0;
  static constexpr int STAT_COMPLETED = 4;
  static constexpr int STAT_TIMEOUT = 11;
  static constexpr int STAT_SKIP = 15;

  // The active scene's template; set at creation, cleared when it goes.
  static inline engine::Ref<Template> activeInstance;

  int state = STAT_ENABLED;
  // The next scene chosen by a scene link; overrides the authored next scene.
  std::string goToScene;

  // Starts the end-of-scene sequence: for now it only enters STAT_TIMEOUT.
  virtual void PlayEndAnimationsAndSounds();

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "Template"; }
};

}  // namespace game
