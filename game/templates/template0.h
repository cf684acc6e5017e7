#pragma once
// The title scene's template: the start button leaves for the next scene,
// the privacy button opens the privacy policy, and the buttons that depend on
// the app configuration (rate us, privacy) are set up once the configuration
// has been applied. Before that they keep their scene state. The home and
// about buttons and the coin counter are hidden. Main thread.

#include "game/templates/template.h"

namespace game {

class Template0 : public Template {
 public:
  engine::Ref<PlayObj> btnStart;
  engine::Ref<PlayObj> btnPrivacyPolicy;
  engine::Ref<engine::SceneObject> btnRateUs;
  // The configuration-dependent buttons have been set up.
  bool m_promoContentInitialized = false;

  void Start() override;
  void Update() override;

  // Bound to the buttons' onClick; both act only in STAT_ENABLED.
  void OnButtonStartClick();
  void OnPrivacyPolicyButtonClick();

  const char* TypeName() const override { return "Template0"; }
};

}  // namespace game
