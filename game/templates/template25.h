#pragma once
// The map scene's template: a wide background the player drags sideways
// within its bounds, easing back inwards when let go near an end; the map
// eases in from 2 units to the left once it has faded in, and asks for its
// panel ad then ("main_map_panel" on the first map of the queue, else
// "map_panel"), which it hides once the map has completed. The coin counter
// scrolls with the view and survives the scene change.
//
// The camera (this template's object) stays within -clamp..+clamp on x;
// clamp is half the background's width less half the visible width, never
// below 0 (a background narrower than the view keeps the camera centred).
// Main thread.

#include "engine/core/routine.h"
#include "game/common/map_view.h"
#include "game/templates/template.h"

namespace engine {
class Camera;
}

namespace game {

class Template25 : public Template, public MapView {
 public:
  // Authoring: the map can be dragged; otherwise it stands still and its
  // arrows hide themselves.
  bool scrollable = true;
  bool dragging = false;
  // The pointer's x offset from the camera's x at the previous drag step.
  float dragStartXPos = 0;
  float clamp = 0;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::SceneObject> coinsSystem;
  bool adPanelHidden = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnSceneFadeInEnd() override;
  void PlayEndAnimationsAndSounds() override;

  void SetupClamping();
  void ClampCameraPos() override;
  bool IsScrollable() const override { return scrollable; }
  void ScrollToStartPos();
  // Eases the camera's x towards `xPos` (not clamped); several may run.
  engine::Routine ScrollTo(float xPos);
  void Moving();
  void StoppedDragging();

  const char* TypeName() const override { return "Template25"; }

 private:
  float PointerWorldX() const;
  float CameraX() const;
  void SetCameraX(float x);
};

}  // namespace game
