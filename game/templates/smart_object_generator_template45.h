#pragma once
// Makes the composed image of a scene's "smart_obj" from the objects drawn
// into it, at the end of the scene. The objects go under a group
// "smartGenerator" at the smart object's position, on layer 2, drawn upright
// at 1 / (2 x the smart object's scale); one box per object (1.6 times larger
// for skeletal ones) merged by a composite collider gives the bounds. An
// off-screen camera on this object (a 1536-pixel-high target) renders them
// over black and over white; the true alpha recovered from the two renders
// goes to <data>/smart/smartObj_<imgID>.png as a PNG with straight alpha, and
// the offset of the picture's centre from the group to "resource_<imgID>
// _offset_x" and "_y" (the shortest float text of the current culture).
// Afterwards the objects stay under the group in their world poses, on
// layer 1, their play objects disabled.
//
// A composition taller than the target is captured smaller and resized up;
// one wider than the target is captured cropped. Nothing to draw (or bounds
// under a pixel) removes the stored image and both keys, so later scenes show
// the smart object's own sprite. Main thread, synchronous.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "game/objects/play_obj.h"

namespace game {

class SmartObjectGeneratorTemplate45 : public engine::Component {
 public:
  static constexpr int default_height = 768;
  static constexpr int kRenderLayer = 2;
  static constexpr int kRestLayer = 1;
  static constexpr float kSkeletalBoxScale = 1.6f;
  static constexpr float kMarkerAlpha = 0.1f;

  // What one capture measures, in pixels: the wanted size, the captured size
  // within the target, and the render camera's orthographic size.
  struct Sizes {
    int w = 0, h = 0, cw = 0, ch = 0;
    float orthographicSize = 0;
  };
  static Sizes ComputeSizes(engine::Vector3 extents, engine::Vector3 group_scale, int target_width,
                            int target_height);
  // Straight colour and alpha of each pixel from its renders over black and
  // over white: alpha = black.r - white.r + 1, colour = black / alpha. `out`
  // may be `white` (each pixel is read before it is written).
  static void RecoverAlpha(const engine::Color32* black, const engine::Color32* white,
                           engine::Color32* out, size_t count);
  static std::string ImagePath(int imgID);
  static std::string OffsetKey(int imgID);

  engine::Ref<engine::Camera> renderCamera;
  engine::Bounds combinedBounds;
  engine::Ref<PlayObj> smartObject;
  engine::Ref<engine::CompositeCollider2D> smartBounds;
  float multipler = 2;
  // The objects it was given.
  std::vector<engine::Ref<engine::SceneObject>> items;

  void GenerateSmart(PlayObj* sObj, std::vector<engine::Ref<engine::SceneObject>> objects);
  engine::Bounds CalculateLocalBounds(engine::SceneObject* smart);
  void GenerateSmartObj(engine::SceneObject* smartObjectGenerator);
  void SaveToFile(const engine::Texture2D& texture);
  void SaveCenterDifference(engine::Vector2 _diff);
  void SaveEmpty();

  const char* TypeName() const override { return "SmartObjectGeneratorTemplate45"; }

 private:
  engine::Vector3 SmartScale() const;
};

}  // namespace game
