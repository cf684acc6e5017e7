#pragma once
// A tappable object of menus and popups: calls an action on a tap and pulses
// its scale on tap and hover. Independent of the play object.
//
// Pulses are routines: each step sets every axis of the local scale to
// s + d * smoothstep(t) and waits 0.015 s; t starts at 0 and grows by 0.1
// after each step. Grow and shrink pulses run while t < 0.7 (7 steps, d =
// +-0.025); the click pulse shrinks while t < 1.3 (13 steps) and then grows
// back the same way. Pulses are not cancelled by each other.
//
// A scene file binds a tap with a click message: `clickMethod` is called in
// the same frame, with no argument, on every component of `clickTarget` whose
// registered type offers that method (ComponentType::Message). The message
// runs after `onClick`. Scene validation reports a message whose target or
// method does not exist (CheckButtonMessages, object_types.h).

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/collider2d.h"
#include "game/common/scroll_view_item_base.h"

namespace game {

class Button : public engine::Component {
 public:
  static constexpr float kPulseDelta = 0.025f;
  static constexpr float kPulseStepSeconds = 0.015f;

  std::function<void()> onClick;
  engine::Ref<engine::Collider2D> collider;
  bool enabledClick = true;
  bool playClickAnimation = true;
  engine::Ref<ScrollViewItemBase> scrollViewItem;
  // Authoring: the click message.
  engine::Ref<engine::SceneObject> clickTarget;
  std::string clickMethod;

  // The item cell whose own tap handling runs before the button's.
  void AttachItem(ScrollViewItemBase* item) { scrollViewItem = item; }
  // Starts the click pulse whatever the settings.
  void ForcePulsate();

  // Handlers, in slot order: tap, pointer enter, pointer leave.
  virtual void OnPointerClick();
  virtual void OnPointerEnter();
  virtual void OnPointerExit();

  void Start() override;
  void OnMouseUpAsButton() override { OnPointerClick(); }
  void OnMouseEnter() override { OnPointerEnter(); }
  void OnMouseExit() override { OnPointerExit(); }
  const char* TypeName() const override { return "Button"; }

 private:
  void SendClickMessage();
  // One pass of steps with delta d while t < limit.
  engine::Routine Pulse(float d, float limit);
  engine::Routine ClickPulse();
};

}  // namespace game
