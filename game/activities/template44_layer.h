#pragma once
// A colourable picture. At the first frame the layer takes a readable copy of
// its sprite's texture and shows that copy; painting stamps discs of
// `SelectedColor` (radius `brushWidth` pixels) into it along the path of the
// held crayon's tip, or of the pointer over a collider of the picture's
// render layer once a colour has been chosen. The alpha of each stamped
// pixel is `brushOpacity` times the picture's starting alpha, so transparent
// parts stay transparent; without `hardEdges` each stamp moves r, g and b
// 10 % of the way to the colour (the integer blend settles a channel at 246
// under a full channel, short of 255: kept). Each painted frame reads the
// texture's pixels once, writes them back once and uploads once.
//
// Magic mode walks the colour towards one of `mainColors` (5/255 a frame up,
// 2/255 down) and picks the next target on arrival, never the last colour
// directly; a pair brighter than 220/255 moves the pick on by one. A
// "template_particles" object's effects are reparented to a holder
// "magicColorEffectTransform" that follows the pointer while painting.
//
// A previous point of (0, 0) means "none": a stroke through the picture's
// bottom-left pixel restarts there (kept). Main thread.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"

namespace game {

class Template;
class Template44Tool;

class Template44Layer : public engine::Component {
 public:
  using Rgb = std::array<int, 3>;
  static constexpr float kBrightPair = 220.0f / 255.0f;
  static constexpr float kMagicUp = 5.0f / 255.0f;
  static constexpr float kMagicDown = 2.0f / 255.0f;
  static constexpr int kMagicEffectPeriod = 5;

  bool hardEdges = false;
  bool isMagic = false;
  bool solidBrushOpacity = false;
  int coinsValue = 0;  // authoring; not used
  float brushOpacity = 1;
  engine::Color SelectedColor;
  engine::Ref<Template44Tool> activeTool;
  engine::Ref<engine::SpriteRenderer> spriteRender;
  std::shared_ptr<engine::Texture2D> drawableTexture;
  std::shared_ptr<engine::Texture2D> originalTexture;
  int drawingLayer = 0;  // mask
  int selectorMagicColor = 0;
  int brushWidth = 10;
  bool colorSelected = false;
  bool pixelsChanged = false;
  std::vector<Rgb> mainColors{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};
  std::shared_ptr<engine::Sprite> drawable_sprite;
  engine::Vector2 previous_drag_position;
  std::vector<engine::Color32> currentPixelsColors;
  std::vector<engine::Color32> originalPixelsColors;
  bool mouse_was_previously_held_down = false;
  engine::Ref<Template> template44;
  engine::Ref<engine::BoxCollider2D> layerCollider;
  engine::Ref<engine::SceneObject> magicColorEffect;
  int skip = 0;

  // The random numbers of the magic colour; engine::Random's source when unset.
  engine::RandomSource* random = nullptr;

  void SetColor(engine::Color color);
  void SetBrushWidth(int width) { brushWidth = width; }
  // The picture returns to its starting texture.
  void ResetLayer();
  void InitMagicColor();
  void SetMagicColor();
  void PlayMagicEffect();

  void DrawWithMouse();
  void PaintWithPenBrush(engine::Vector2 world);
  engine::Vector2 WorldToPixelCoordinates(engine::Vector2 world) const;
  void MarkPixelsToColour(engine::Vector2 centre, int radius, engine::Color color);
  void ColourBetween(engine::Vector2 start, engine::Vector2 end, int radius, engine::Color color);
  void MarkPixelToChange(int x, int y, engine::Color color);
  void ApplyMarkedPixelChanges();

  // Pixel size of the picture (0 before the first frame).
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "Template44Layer"; }

 private:
  engine::RandomSource& Rng() const;
  void ShowCopyOf(const engine::Texture2D& source);
  void InitMagicColorEffect();
  bool ready_ = false;
  int width_ = 0, height_ = 0;
};

}  // namespace game
