/*
 * Waits for a fixed list of layers, then hands over to the next button or the end. Start copies
 * the scene-wide animateOnHold into each layer and prepares the button. It stores btnNext only if
 * the object has a PlayObj, so Update needs just that ref to know whether the button can be used.
 */
#include "game/activity_templates/template34.h"

#include "engine/core/application.h"
#include "game/activities/template34_layer.h"

namespace game {

void Template34::Start() {
  Template::Start();
  allLayers.clear();
  for (Template34Layer* l : engine::SceneObject::FindObjectsOfType<Template34Layer>()) {
    l->animateOnHold = animateOnHold;
    allLayers.emplace_back(l);
  }
  engine::SceneObject* next = engine::SceneObject::Find("btn_next");
  PlayObj* p = next ? next->GetComponent<PlayObj>() : nullptr;
  if (!p) {
    engine::Debug::LogError("Template34: the scene has no \"btn_next\" play object");
    return;
  }
  btnNext = p;
  next->SetActive(false);
  const engine::Ref<Template34> self(this);
  // Testing the captured Ref at click time makes the handler harmless once the template is
  // destroyed.
  p->onClick = [self] {
    if (self) self->OnNextButtonCLick();
  };
}

void Template34::Update() {
  Template::Update();
  if (state != STAT_ENABLED) return;
  // Layers that no longer exist are passed over.
  for (const auto& ref : allLayers)
    if (const Template34Layer* l = ref.get(); l && !l->isLayerCompleted) return;
  // Without its button the scene would wait for ever: it ends instead.
  if (PlayObj* next = btnNext.get(); showNextButton && next) {
    next->gameObject()->SetActive(true);
    // This also stops the polling above, so the button is shown once.
    state = STAT_WAITING_NEXT;
  } else {
    PlayEndAnimationsAndSounds();
  }
}

}  // namespace game
