#pragma once
// A scene placeholder that registers itself with the ad services while it is
// enabled and asks once per enable for an "in_game" ad, naming itself in the
// show's parameters. The placeholder's own picture is hidden at creation so
// only its place and size remain. No adapter renders into units yet: one that
// does calls SetShowing and InvokeAdDisplayed. Main thread.

#include <memory>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/field_table.h"
#include "kit/ads/in_game_ads/in_game_ad_unit_config.h"

namespace WimoWORKS {

class AdService;

class InGameAdUnit : public engine::Component {
 public:
  enum class State : int { Disabled = 0, Enabled = 1, ShowingAd = 2 };

  // Raised with this unit: a click on the unit (while interactable).
  engine::Event<InGameAdUnit*> InteractEvent;
  // Raised with this unit and the new value when HandleClick changes.
  engine::Event<InGameAdUnit*, bool> HandleClickStateChangedEvent;
  // Raised with this unit by the adapter that shows in it.
  engine::Event<InGameAdUnit*> OnAdDisplayed;

  std::shared_ptr<InGameAds::InGameAdUnitConfig> config;
  engine::Ref<engine::SceneObject> placeholder;
  bool interactableUnit = true;
  bool deactivatePlaceholderRendererOnAwake = true;
  bool handleClick = true;
  // The adapter showing in this unit (not owned; adapters live for the run).
  AdService* activeService = nullptr;
  State internalState = State::Disabled;

  engine::SceneObject* Placeholder() const { return placeholder.get(); }
  void SetPlaceholder(engine::SceneObject* p) { placeholder = engine::Ref<engine::SceneObject>(p); }
  bool InteractableUnit() const { return interactableUnit; }
  void SetInteractableUnit(bool v) { interactableUnit = v; }
  bool HandleClick() const { return handleClick; }
  // Stores a changed value and raises HandleClickStateChangedEvent.
  void SetHandleClick(bool value);
  State CurrentState() const { return internalState; }
  // Video when the unit has no configuration.
  InGameAds::RenderType AdRenderType() const;
  // 0 when the unit has no configuration.
  float AspectRatio() const;

  // False while an ad shows here; otherwise the ad services' answer to an
  // "in_game" show naming this unit.
  bool Show();
  void Reset();
  // Only while Enabled: the service shows in this unit.
  void SetShowing(AdService* service);
  void Interact();
  void InvokeAdDisplayed();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "InGameAdUnit"; }

  static engine::FieldTable<InGameAdUnit> Fields();
};

}  // namespace WimoWORKS
