/*
 * Runs the life of an in-game unit: enabling registers it with the ad services and asks for an ad,
 * disabling takes it out again. The request does not change the state by itself; only SetShowing
 * moves an Enabled unit to ShowingAd and records the service. Clicks and displays pass through as
 * events for listeners.
 */
#include "kit/ads/in_game_ads/in_game_ad_unit.h"

#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "kit/ads/ad_location.h"
#include "kit/ads/ad_services.h"
#include "kit/ads/ad_show_parameters.h"

namespace WimoWORKS {

// Setting the value it already has raises nothing. The new value is stored first, so a listener
// that reads HandleClick sees it.
void InGameAdUnit::SetHandleClick(bool value) {
  if (handleClick == value) return;
  handleClick = value;
  HandleClickStateChangedEvent.Invoke(this, value);
}

InGameAds::RenderType InGameAdUnit::AdRenderType() const {
  return config ? config->GetRenderType() : InGameAds::RenderType::Video;
}

float InGameAdUnit::AspectRatio() const {
  return config ? config->AspectRatio() : 0.0f;
}

// Only the drawing components are switched off; the placeholder object stays active. An unset or
// destroyed placeholder is skipped.
void InGameAdUnit::Awake() {
  if (!deactivatePlaceholderRendererOnAwake) return;
  engine::SceneObject* p = placeholder.get();
  if (!p) return;
  if (auto* r = p->GetComponent<engine::Renderer>()) r->SetEnabled(false);
  if (auto* g = p->GetComponent<engine::Graphic>()) g->SetEnabled(false);
}

// Enabled has to be set before Show: a leftover ShowingAd would make Show return false, and
// SetShowing ignores a unit that is not Enabled.
void InGameAdUnit::OnEnable() {
  AdServices::AddInGameAdUnit(this);
  internalState = State::Enabled;
  Show();
}

void InGameAdUnit::OnDisable() {
  AdServices::RemoveInGameAdUnit(this);
  activeService = nullptr;
  internalState = State::Disabled;
}

void InGameAdUnit::OnDestroy() {
  // The ad services keep plain pointers: none may outlive the unit.
  AdServices::RemoveInGameAdUnit(this);
}

bool InGameAdUnit::Show() {
  if (internalState == State::ShowingAd) return false;
  AdShowParameters parameters;
  // The parameters live on this stack frame, so the pointer passed on is good only during the
  // call.
  parameters.in_game_ad_unit = engine::Ref<InGameAdUnit>(this);
  return AdServices::ShowAd(AdLocation::KEYWORD_IN_GAME, nullptr, &parameters);
}

// After this SetShowing is ignored until OnEnable sets Enabled again; the unit stays registered.
void InGameAdUnit::Reset() {
  activeService = nullptr;
  internalState = State::Disabled;
}

void InGameAdUnit::SetShowing(AdService* service) {
  if (internalState != State::Enabled) return;
  activeService = service;
  internalState = State::ShowingAd;
}

void InGameAdUnit::Interact() {
  if (interactableUnit) InteractEvent.Invoke(this);
}

void InGameAdUnit::InvokeAdDisplayed() {
  OnAdDisplayed.Invoke(this);
}

engine::FieldTable<InGameAdUnit> InGameAdUnit::Fields() {
  return engine::FieldTable<InGameAdUnit>()
      .Field("config", &InGameAdUnit::config)
      .Field("Placeholder", &InGameAdUnit::placeholder)
      .Field("InteractableUnit", &InGameAdUnit::interactableUnit)
      .Field("deactivatePlaceholderRendererOnAwake",
             &InGameAdUnit::deactivatePlaceholderRendererOnAwake)
      .Field("handleClick", &InGameAdUnit::handleClick)
      .Field("internalState", &InGameAdUnit::internalState);
}

}  // namespace WimoWORKS
