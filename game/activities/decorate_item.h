#pragma once
// An item the user places in a decorate scene (a play object): the menu
// places copies of it, the user drags them around, drops unwanted ones on
// the scene's bin and an item dropped behind a menu list glides back out
// beside it at 8.5 units per second. In dress-up scenes it marks the worn
// items, which cannot be dragged. The item moves through its play object's
// base position. Main thread.
//
// The bin test: items and the bin are colliders without bodies, which never
// come into contact in the physics step, so the release tests the item's
// polygon against the bin's directly (the shapes of both, as they stand).

#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "game/activities/template45_item.h"
#include "game/objects/play_obj.h"

namespace game {

class DecorateItem : public engine::Component {
 public:
  static constexpr float GLIDE_SPEED = 8.5f;
  // Distance kept from a list's right edge after the glide.
  static constexpr float GLIDE_MARGIN = 0.1f;

  // The item's record; items without one are not saved.
  std::optional<Template45Item> itemData;
  std::shared_ptr<engine::AudioClip> appearSound;
  float appearSoundVolume = 1;
  engine::Vector3 spawnPosition;
  // The menu's own object of this item has been shown or copied once.
  bool alreadySpawned = false;
  bool canFollowMouse = false;
  bool followingMouse = false;
  engine::Vector3 offset;
  engine::Ref<PlayObj> playObj;
  engine::Ref<engine::BoxCollider2D> boxCollider;
  engine::Ref<engine::PolygonCollider2D> polygonCollider;
  engine::Vector3 endPosition;
  bool goBackToScreen = false;

  // True when the item's left edge lies left of a menu list's right edge;
  // sets endPosition beside that list (the last overlapping list wins).
  bool IsBehindScrollBars();
  // Writes the world position, rounded to 3 decimals, into itemData.
  void SavePositionData();

  // Moves the item: its play object's base position and its transform.
  void MoveTo(engine::Vector3 world);

  void Start() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "DecorateItem"; }

 private:
  bool TouchesBin() const;
  engine::Vector3 PointerWorld() const;
};

}  // namespace game
