#pragma once
// A crayon of the colouring scene. Picked up, it follows the pointer on top
// (sorting order 4) and hands its colour and tip width to the scene's first
// colouring layer; let go, it glides back to where it started at 10.5 units
// per second (sorting order 0). A locked crayon does not move: releasing it
// runs its lock (the ToolLock on its object, made by a Tool there or
// authored), and the crayon waits until the lock is idle; a purchase then
// selects its colour and stores its imgID as unlocked for the scene
// ("Scene_id_" + sceneID + "_Purchased_Tools", only while "WimoWORKS"
// exists). `toolColor` is the decimal text of 0xRRGGBB. Runs after Tool, so
// the lock a Tool makes exists at its first frame. Main thread.

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/renderer.h"

namespace game {

class PlayObj;
class ToolLock;
class Template44Layer;

class Template44Tool : public engine::Component {
 public:
  static constexpr int kExecutionOrder = 1;
  enum class GameState { ENABLED = 0, DISABLED = 1 };
  static constexpr float MOVEMENT_SPEED = 10.5f;
  static constexpr int TOP_LAYER = 4;
  static constexpr int BOTTOM_LAYER = 0;

  GameState state = GameState::ENABLED;
  engine::Ref<ToolLock> toolLock;
  std::string toolColor;
  bool magicColor = false;
  engine::Vector2 drawArea;  // authoring; not used
  float areaScale = 1;       // authoring; not used
  engine::Ref<engine::CircleCollider2D> circleCollider;
  engine::Vector3 offset;
  engine::Vector3 startingPos;
  engine::Vector3 startingRot;
  engine::Vector3 startingScale;
  engine::Ref<PlayObj> playObj;
  bool followingMouse = false;
  bool canFollowMouse = true;
  bool goToCorrect = false;  // not used
  engine::Ref<Template44Layer> layer;
  engine::Ref<engine::Renderer> renderer;

  // (r, g, b) of the decimal text of 0xRRGGBB; false (and black) when the
  // text is not such a number.
  static bool ParseToolColor(const std::string& text, engine::Color& out);

  void SetColor();
  void SavePurchases();
  void MoveToTopLayer(bool top);
  void PlayInteractiveEffect(bool play);

  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  const char* TypeName() const override { return "Template44Tool"; }

 private:
  bool IsPlayObjLocked() const;
  engine::Vector3 Position() const;
  void SetPositionTo(engine::Vector3 p);
  bool warned_color_ = false;
};

}  // namespace game
