#pragma once
// A tool the child picks up and drags over the scene (a brush, a sponge, a
// spray). While held its play object follows the pointer; let go, it glides
// back to where it rests at 20 units per second. Painting layers read
// `active`, `toolScale`, `areaOffset`, `layerRelation` and `playObj`; the
// drawing scene sets `disabled`.
//
// A tool with a child and no lock turns the child (a placeholder) into its
// lock at the first frame. A locked tool cannot be picked up; releasing it
// runs the lock instead, and the tool waits (DISABLED) until the lock is
// idle again. An unlock is stored per scene under "Scene_id_" + sceneID +
// "_Purchased_Tools" as the tools' imgIDs joined by "," ("3,7"), only while
// the kit's entry object "WimoWORKS" exists. An unlock the tool has not
// stored yet when the scene goes is stored then. Main thread.

#include <string>
#include <vector>

#include "engine/animation/skeleton_animation.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class PlayObj;
class ToolLock;

class Tool : public engine::Component {
 public:
  enum class GameState { ENABLED = 0, DISABLED = 1 };
  static constexpr float RETURN_SPEED = 20;  // units per second

  GameState state = GameState::ENABLED;
  float toolScale = 1;
  engine::Vector2 areaOffset;
  engine::Color drawColor = engine::Color::white();  // authoring; not read
  int layerRelation = 0;
  engine::Vector3 offset;
  engine::Vector3 startingPos;
  bool active = false;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::Ref<PlayObj> playObj;
  bool disabled = false;
  bool wasActive = false;
  engine::Ref<ToolLock> toolLock;

  static std::string PurchasedToolsKey(const std::string& sceneID);
  // "3,7" for {3, 7}; the stored text is read back by ParsePurchasedTools.
  static std::string FormatPurchasedTools(const std::vector<int>& ids);
  // Each decimal part once, in order; parts that are not numbers are skipped.
  static std::vector<int> ParsePurchasedTools(const std::string& text);

  void SavePurchases();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  const char* TypeName() const override { return "Tool"; }

 private:
  engine::Vector3 PointerWorldPoint() const;
  // The collider's size from `size` (world), measured without rotation.
  void FitCollider(engine::Vector3 world_size);
  bool IsPlayObjLocked() const;
  // The scene's id at the first frame, for a save while the scene goes.
  std::string scene_id_;
};

}  // namespace game
