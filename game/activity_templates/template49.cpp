/*
 * Connects the next button to the template's click handling, switches the coins bar off for one
 * scene kind, and hands coins their own copies of a progress bar. The two templates do their work
 * in Start. The bars are made when initialise is called, for the coins found at that moment.
 */
#include "game/activity_templates/template49.h"

#include "engine/core/application.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/instantiate.h"
#include "game/activities/coin_tree_coin.h"

namespace game {

void Template49::Start() {
  Template::Start();
  engine::SceneObject* next = engine::SceneObject::Find("btn_next");
  if (PlayObj* p = next ? next->GetComponent<PlayObj>() : nullptr) {
    const engine::Ref<Template49> self(this);
    p->onClick = [self] {
      if (self) self->OnNextButtonCLick();
    };
  }
}

void Template51::Start() {
  Template::Start();
  EnableCoinsBar(false);
}

void Template49ProgressBarHolder::initialise() {
  engine::SceneObject* model = progressBarPrefab.get();
  if (!model) {
    engine::Debug::LogError("Template49ProgressBarHolder: no progress bar to copy");
    return;
  }
  for (CoinTreeCoin* coin : engine::SceneObject::FindObjectsOfType<CoinTreeCoin>()) {
    engine::Transform* ct = coin->transform();
    // Stays 0 without a sprite or texture, which puts the bar level with the coin's position.
    float texture_height = 0;
    if (auto* r = coin->GetComponent<engine::SpriteRenderer>();
        r && r->sprite && r->sprite->texture())
      texture_height = static_cast<float>(r->sprite->texture()->height());
    const engine::Vector3 at = ct->position();
    // Dividing by -200 is half the height, downwards, at 100 pixels per unit: a 200 pixel texture
    // at scale 1 puts the bar 1 unit below the coin. The z is fixed and does not follow the
    // coin's.
    engine::SceneObject* bar = engine::Instantiate(
        model, {at.x, at.y + texture_height / -200 * ct->localScale().y, -0.01f},
        engine::Quaternion::identity());
    if (bar) coin->SetProgressBar(bar);
  }
}

}  // namespace game
