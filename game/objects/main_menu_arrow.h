#pragma once
// A map arrow: while the pointer holds it, the map's camera moves sideways at
// `moveSpeed` units per second, within the map's bounds. At the first frame
// an arrow goes to its screen edge (left when it stands left of x = 0) and
// becomes a child of the camera, so it stays there while the map scrolls; an
// extension (`isBtnExtension`, a child of an arrow) is an extra touch area
// that scrolls its parent's way. On a map that does not scroll the arrow
// hides itself. Main thread.

#include "engine/core/object.h"
#include "game/common/map_view.h"

namespace game {

class MainMenuArrow : public engine::Component {
 public:
  float moveSpeed = 20;
  // Authoring: an extra touch area of the parent arrow.
  bool isBtnExtension = false;
  bool leftButton = false;
  // Pressed and not yet released.
  bool moving = false;
  MapView* template25 = nullptr;

  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  const char* TypeName() const override { return "MainMenuArrow"; }

 private:
  void CopyParentSide();
};

}  // namespace game
