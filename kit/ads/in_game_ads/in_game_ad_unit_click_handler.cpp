/*
 * Links a click to the in-game unit found among the parents. Awake finds the unit and the
 * collider, takes over the unit's HandleClick and then follows its change event; both click
 * callbacks end in Click, which passes them to the unit's Interact.
 */
#include "kit/ads/in_game_ads/in_game_ad_unit_click_handler.h"

#include "kit/ads/in_game_ads/in_game_ad_unit.h"

namespace WimoWORKS {

void InGameAdUnitClickHandler::Awake() {
  ad_unit = engine::Ref<InGameAdUnit>(GetComponentInParent<InGameAdUnit>(true));
  coll = engine::Ref<engine::BoxCollider>(GetComponent<engine::BoxCollider>());
  InGameAdUnit* unit = ad_unit.get();
  // With no unit there is nothing to forward to or follow, so the handler stays off.
  if (!unit) {
    SetEnabled(false);
    return;
  }
  // The event is raised only on a change, so the current value has to be applied once by hand.
  Apply(unit->HandleClick());
  subscription_ = unit->HandleClickStateChangedEvent.Subscribe(
      [this](InGameAdUnit*, bool value) { Apply(value); });
}

void InGameAdUnitClickHandler::OnDestroy() {
  // The callback holds a plain this pointer, so the subscription must end with the handler.
  subscription_.Reset();
}

void InGameAdUnitClickHandler::Apply(bool handle_click) {
  SetEnabled(handle_click);
  if (engine::BoxCollider* c = coll.get()) c->SetEnabled(handle_click);
}

void InGameAdUnitClickHandler::OnMouseUpAsButton() {
  Click();
}

void InGameAdUnitClickHandler::OnPointerClick(const engine::PointerEventData&) {
  Click();
}

void InGameAdUnitClickHandler::Click() {
  if (!enabled()) return;
  if (InGameAdUnit* unit = ad_unit.get()) unit->Interact();
}

engine::FieldTable<InGameAdUnitClickHandler> InGameAdUnitClickHandler::Fields() {
  return engine::FieldTable<InGameAdUnitClickHandler>()
      .Field("ad_unit", &InGameAdUnitClickHandler::ad_unit)
      .Field("coll", &InGameAdUnitClickHandler::coll);
}

}  // namespace WimoWORKS
