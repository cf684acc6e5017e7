/*
 * Sets up a title screen from scene objects found by name and reacts to its taps. Start binds the
 * buttons, and their handlers check a Ref to the template before calling it. Update then polls
 * each frame until the app configuration exists, applies it once and latches
 * m_promoContentInitialized.
 */
#include "game/templates/template0.h"

#include "engine/core/application.h"
#include "engine/physics/circle_collider2d.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/privacy/privacy_policy_controller.h"

namespace game {

using engine::SceneObject;

namespace {

// Logs and returns null when either the object or its PlayObj is missing; callers test the result,
// so the rest of the setup still runs.
PlayObj* RequiredButton(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  PlayObj* p = o ? o->GetComponent<PlayObj>() : nullptr;
  if (!p)
    engine::Debug::LogError(std::string("Template0: the title scene has no play object \"") + name +
                            "\"; its button does nothing");
  return p;
}

void Hide(const char* name) {
  if (SceneObject* o = SceneObject::Find(name)) o->SetActive(false);
}

}  // namespace

void Template0::Start() {
  Template::Start();
  const engine::Ref<Template0> self(this);

  if (PlayObj* start = RequiredButton("btn_start")) {
    btnStart = start;
    start->gameObject()->AddComponent<engine::CircleCollider2D>();
    start->onClick = [self] {
      if (self) self->OnButtonStartClick();
    };
  }
  EnableCoinsBar(false);
  Hide("btn_home");
  Hide("btn_about");
  // The title needs no fade to start its sounds.
  OnSceneFadeInEnd();
  if (PlayObj* privacy = RequiredButton("btn_privacy")) {
    btnPrivacyPolicy = privacy;
    privacy->onClick = [self] {
      if (self) self->OnPrivacyPolicyButtonClick();
    };
  }
  if (SceneObject* rate = SceneObject::Find("btn_rate_us")) {
    btnRateUs = rate;
    // Hidden until Update finds show_rate_us equal to 1; any other value leaves it hidden.
    rate->SetActive(false);
  }
}

void Template0::Update() {
  Template::Update();
  // The settings pointer may still be null for the first frames, so this retries until it is set,
  // then stops for good.
  if (m_promoContentInitialized || !WimoWORKS::AppConfig::settings) return;
  const WimoWORKS::AppConfigSettings& settings = *WimoWORKS::AppConfig::settings;
  if (SceneObject* rate = btnRateUs.get(); rate && settings.show_rate_us == 1) {
    if (PlayObj* p = rate->GetComponent<PlayObj>()) p->SetAlignment(ObjectAlignment::ALIGN_RIGHT);
    rate->SetActive(true);
  }
  if (PlayObj* privacy = btnPrivacyPolicy.get())
    privacy->gameObject()->SetActive(settings.show_privacy_policy);
  m_promoContentInitialized = true;
}

void Template0::OnButtonStartClick() {
  // Taps in any other state, such as during a pause, are ignored.
  if (state != STAT_ENABLED) return;
  WimoWORKS::AdServices::HidePanelAd(true);
  PlayEndAnimationsAndSounds();
}

void Template0::OnPrivacyPolicyButtonClick() {
  if (state != STAT_ENABLED) return;
  WimoWORKS::PrivacyPolicyController::Show();
}

}  // namespace game
