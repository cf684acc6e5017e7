#pragma once
// Turns clicks on an in-game unit's collider into the unit's InteractEvent:
// a mouse release over the collider that began there, or an interface
// pointer click. It follows the unit's HandleClick: while false the handler
// and its collider are disabled and clicks are ignored. Main thread.

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/field_table.h"
#include "engine/ui/pointer_handler.h"

namespace WimoWORKS {

class InGameAdUnit;

class InGameAdUnitClickHandler : public engine::Component, public engine::PointerHandler {
 public:
  engine::Ref<InGameAdUnit> ad_unit;
  engine::Ref<engine::BoxCollider> coll;

  void Awake() override;
  void OnDestroy() override;
  void OnMouseUpAsButton() override;
  int pointerEvents() const override { return kClick; }
  void OnPointerClick(const engine::PointerEventData& data) override;
  const char* TypeName() const override { return "InGameAdUnitClickHandler"; }

  static engine::FieldTable<InGameAdUnitClickHandler> Fields();

 private:
  void Apply(bool handle_click);
  void Click();

  engine::Subscription subscription_;
};

}  // namespace WimoWORKS
