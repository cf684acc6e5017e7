/*
 * Paints colour into a private copy of the layer's texture, following either the pointer or the
 * tip of a held tool. For each paint step PaintWithPenBrush loads the texture into a working
 * buffer, marks one disc or a chain of discs in it, and ApplyMarkedPixelChanges writes the buffer
 * back if any visible pixel was marked. The source picture's alpha limits where paint can show.
 * Nothing is painted until Start has found a sprite and a colour has been selected; with `isMagic`
 * that colour drifts from one successful step to the next.
 */
#include "game/activities/template44_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "game/activities/reveal_brush.h"
#include "game/activities/template44_tool.h"
#include "game/objects/play_obj.h"
#include "game/particles/particle_preset_controller.h"
#include "game/templates/template.h"

namespace game {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// Nearest integer, halves to even.
int RoundEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// Values outside 0 to 1 are clamped first, as a cast of an out-of-range number would not give a
// usable byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(RoundEven(std::clamp(v, 0.0f, 1.0f) * 255)); }

Vector3 PointerWorldPoint() {
  const Vector3 screen = engine::Input::mousePosition();
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->ScreenToWorldPoint(screen) : screen;
}

}  // namespace

engine::RandomSource& Template44Layer::Rng() const {
  return random ? *random : engine::Random::source();
}

void Template44Layer::Start() {
  layerCollider = gameObject()->AddComponent<engine::BoxCollider2D>();
  spriteRender = GetComponent<engine::SpriteRenderer>();
  // A bit mask and not an index: layer 8 becomes 256. OverlapPoint in DrawWithMouse is limited
  // with it.
  drawingLayer = 1 << gameObject()->layer;
  // May lie beyond the end of the palette; SetMagicColor clamps it before use.
  selectorMagicColor = RoundEven(Rng().value() * 5);
  if (auto* po = GetComponent<PlayObj>()) po->shouldDrawIntoSmart = true;

  engine::SpriteRenderer* r = spriteRender.get();
  if (!r || !r->sprite || !r->sprite->texture()) {
    engine::Debug::LogWarning("Template44Layer '" + gameObject()->name() +
                              "': no sprite; the picture cannot be coloured");
  } else {
    // Keeps hold of the source sprite, because ShowCopyOf replaces the one in the renderer. Size,
    // bounds and pixels per unit are read from here afterwards.
    drawable_sprite = r->sprite;
    originalTexture = drawable_sprite->texture();
    width_ = static_cast<int>(drawable_sprite->rect().width);
    height_ = static_cast<int>(drawable_sprite->rect().height);
    ShowCopyOf(*originalTexture);
    // Stays unpainted for good: MarkPixelToChange takes its alpha from here.
    originalPixelsColors = drawableTexture->GetPixels32();
    ready_ = true;
  }
  if (!solidBrushOpacity) brushOpacity = 1;
  if (engine::Camera* main = engine::Camera::main()) template44 = main->GetComponent<Template>();
  InitMagicColorEffect();
}

// The new sprite's pivot is its centre, which WorldToPixelCoordinates relies on when it counts
// from the middle of the picture.
void Template44Layer::ShowCopyOf(const engine::Texture2D& source) {
  drawableTexture = reveal::ReadableCopy(source);
  if (engine::SpriteRenderer* r = spriteRender.get())
    r->sprite = engine::Sprite::Create(drawableTexture, {0, 0, static_cast<float>(source.width()),
                                                         static_cast<float>(source.height())},
                                       {0.5f, 0.5f}, drawable_sprite->pixelsPerUnit());
}

// Ties the scene's shared particle slots to a holder below this layer, with no offset, so
// PlayMagicEffect can shift them all by moving the holder.
void Template44Layer::InitMagicColorEffect() {
  engine::SceneObject* particles = engine::SceneObject::Find("template_particles");
  if (!particles) return;
  engine::SceneObject* holder = engine::SceneObject::Create("magicColorEffectTransform", transform());
  magicColorEffect = holder;
  auto* presets = particles->GetComponent<ParticlePresetController>();
  if (!presets || !presets->GetSlotsList()) return;
  for (const auto& slot : *presets->GetSlotsList()) {
    if (!slot) continue;
    if (ParticlesController* c = slot->particlesController()) {
      c->anchor = Vector3{0, 0, 0};
      c->tParent = holder->transform();
    }
  }
}

void Template44Layer::ResetLayer() {
  if (!ready_) return;
  // A fresh copy is enough to wipe the paint, since the working buffer is loaded from the texture
  // again at the next step.
  ShowCopyOf(*originalTexture);
}

void Template44Layer::SetColor(Color color) {
  SelectedColor = color;
  colorSelected = true;
}

void Template44Layer::Update() {
  Template44Tool* tool = activeTool.get();
  // A held tool takes over completely: the pointer does not paint in the same frame.
  if (tool && tool->followingMouse) {
    if (engine::CircleCollider2D* tip = tool->circleCollider.get()) {
      // The tip's offset is local, so it goes through the transform to take in the tool's rotation
      // and scale.
      const Vector3 c = tip->transform()->TransformPoint({tip->offset.x, tip->offset.y, 0});
      PaintWithPenBrush({c.x, c.y});
    }
    PlayMagicEffect();
    return;
  }
  DrawWithMouse();
}

void Template44Layer::DrawWithMouse() {
  if (!colorSelected) return;
  const bool held = engine::Input::GetMouseButton(0);
  mouse_was_previously_held_down = held;
  const Vector3 world = PointerWorldPoint();
  // Off the layer or with the button up, the last point is cleared; otherwise the next stroke
  // would be joined to this one by a line.
  if (held && engine::Physics2D::OverlapPoint({world.x, world.y}, drawingLayer))
    PaintWithPenBrush({world.x, world.y});
  else
    previous_drag_position = {0, 0};
  if (held) PlayMagicEffect();
}

// Maps a world point to a pixel counted from the picture's lower left corner. A picture 200 pixels
// wide with half extent 1 has 100 pixels per unit, so local x 0.5 lands at 100 + 50 = 150. The
// result may lie outside the picture.
Vector2 Template44Layer::WorldToPixelCoordinates(Vector2 world) const {
  if (!drawable_sprite) return {0, 0};
  const Vector3 local = transform()->InverseTransformPoint({world.x, world.y, 0});
  const float extent = drawable_sprite->bounds().extents.x;
  // Pixels per local unit; the local point already has the layer's scale undone.
  const float s = extent > 0 ? width_ / (2 * extent) : 0;
  return {static_cast<float>(RoundEven(width_ / 2.0f + local.x * s)),
          static_cast<float>(RoundEven(height_ / 2.0f + local.y * s))};
}

void Template44Layer::PaintWithPenBrush(Vector2 world) {
  if (!colorSelected || !ready_) return;
  const Vector2 pixel = WorldToPixelCoordinates(world);
  const auto& tex = *drawableTexture;
  const size_t n = static_cast<size_t>(tex.width()) * tex.height();
  currentPixelsColors.resize(n);
  // Starts from what is on show, so earlier strokes are kept and marks from a step that changed
  // nothing are dropped.
  std::memcpy(currentPixelsColors.data(), tex.data(), n * sizeof(engine::Color32));
  const Vector2 prev = previous_drag_position;
  // A position of zero stands for "no previous point" and gives a single disc. With one, the gap
  // since the last frame is filled, so that a fast stroke has no holes.
  if (prev.x * prev.x + prev.y * prev.y < 1e-10f)
    MarkPixelsToColour(pixel, brushWidth, SelectedColor);
  else
    ColourBetween(prev, pixel, brushWidth, SelectedColor);
  ApplyMarkedPixelChanges();
  previous_drag_position = pixel;
}

void Template44Layer::MarkPixelsToColour(Vector2 centre, int radius, Color color) {
  const float t = static_cast<float>(radius);
  // x is clipped here because a pixel past the side would wrap into a neighbouring row: with width
  // 100, x -1 in row 5 has index 499, the end of row 4. Rows need no clipping, as one outside the
  // picture gives an index that MarkPixelToChange rejects.
  const int x0 = std::max(0, static_cast<int>(std::ceil(centre.x - t)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(centre.x + t)));
  const int y0 = static_cast<int>(std::ceil(centre.y - t));
  const int y1 = static_cast<int>(std::floor(centre.y + t));
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      const float dx = x - centre.x, dy = y - centre.y;
      // The rim itself is left out: around a whole-numbered centre, radius 3 reaches 2 pixels to
      // each side, and radius 0 paints nothing.
      if (dx * dx + dy * dy < t * t) MarkPixelToChange(x, y, color);
    }
}

void Template44Layer::ColourBetween(Vector2 start, Vector2 end, int radius, Color color) {
  const float dx = end.x - start.x, dy = end.y - start.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // Both points fell on the same pixel, and the division by the distance below must not see zero.
  if (d <= 0) {
    MarkPixelsToColour(start, radius, color);
    return;
  }
  // Discs a third of a radius apart overlap enough to look like one line. Radius 9 over a distance
  // of 10 puts them at 0, 3, 6 and 9; the end point gets none of its own but lies within the last
  // one. The minimum of 1 keeps the loop moving for small radii.
  const int spacing = std::max(1, radius / 3);
  for (int k = 0;; ++k) {
    const float f = static_cast<float>(k) * spacing / d;
    if (f > 1) break;
    MarkPixelsToColour({start.x + dx * f, start.y + dy * f}, radius, color);
  }
}

void Template44Layer::MarkPixelToChange(int x, int y, Color color) {
  const long index = static_cast<long>(x) + static_cast<long>(y) * width_;
  // The index is checked against both arrays, since both are read below.
  if (index < 0 || index >= static_cast<long>(currentPixelsColors.size()) ||
      index >= static_cast<long>(originalPixelsColors.size()))
    return;
  engine::Color32& px = currentPixelsColors[static_cast<size_t>(index)];
  float r = color.r, g = color.g, b = color.b;
  if (!hardEdges) {
    auto blend = [](float k, uint8_t old) {
      // One tenth new colour and nine tenths old: white over black gives 25, and a second pass 48.
      // Truncation makes repeated white over black stop short of 255.
      return std::trunc(25.5f * k + 229.5f * (old / 255.0f)) / 255.0f;
    };
    r = blend(color.r, px.r);
    g = blend(color.g, px.g);
    b = blend(color.b, px.b);
  }
  // Taken from the source picture and not from the current pixel, so painting a spot again does
  // not thin it out, and transparent parts stay transparent.
  const float alpha = brushOpacity * (originalPixelsColors[static_cast<size_t>(index)].a / 255.0f);
  px = {ToByte(r), ToByte(g), ToByte(b), ToByte(alpha)};
  // Paint on fully transparent pixels does not count as a change; a step that hits nothing else
  // skips the texture update.
  if (alpha > 0) pixelsChanged = true;
}

void Template44Layer::ApplyMarkedPixelChanges() {
  Template44Tool* tool = activeTool.get();
  PlayObj* held = tool && tool->followingMouse ? tool->playObj.get() : nullptr;
  if (pixelsChanged) {
    if (held) held->TriggerEvent(PlayObj::Event::INTERACTIVE);
    // The pixels are already marked with the old colour, so the new one shows from the next step
    // on.
    if (isMagic) SetMagicColor();
    std::memcpy(drawableTexture->mutableData(), currentPixelsColors.data(),
                currentPixelsColors.size() * sizeof(engine::Color32));
    drawableTexture->Apply();
    pixelsChanged = false;
  } else if (held) {
    // The held tool's particles stop as soon as it rubs where no paint lands.
    held->StopParticle(PlayObj::Event::INTERACTIVE);
  }
}

// Moves the selected colour one step towards a palette entry, channel by channel, and picks
// another entry once all three channels match exactly.
void Template44Layer::SetMagicColor() {
  if (mainColors.empty()) return;
  selectorMagicColor = std::clamp(selectorMagicColor, 0, static_cast<int>(mainColors.size()) - 1);
  float m[3] = {SelectedColor.r, SelectedColor.g, SelectedColor.b};
  auto target = [&](int i) {
    const Rgb& c = mainColors[static_cast<size_t>(i)];
    return std::array<float, 3>{static_cast<float>(c[0]), static_cast<float>(c[1]),
                                static_cast<float>(c[2])};
  };
  std::array<float, 3> t = target(selectorMagicColor);
  if (m[0] == t[0] && m[1] == t[1] && m[2] == t[2]) {
    const int count = static_cast<int>(mainColors.size());
    selectorMagicColor = count > 1 ? Rng().Range(0, count - 1) : 0;
    const std::array<float, 3> n = target(selectorMagicColor);
    // Adds up both colours and divides by three, so white followed by yellow gives 5 / 3. Above
    // the limit the next entry is taken instead, with the remainder wrapping past the end of the
    // palette.
    if ((m[0] + m[1] + m[2] + n[0] + n[1] + n[2]) / 3 > kBrightPair)
      selectorMagicColor = (selectorMagicColor + 1) % count;
    t = target(selectorMagicColor);
  }
  for (int i = 0; i < 3; ++i) {
    // The clamps to 1 and 0 let a channel with such a target land on it exactly, which the
    // equality test above needs.
    if (m[i] < t[i]) m[i] = std::min(1.0f, m[i] + kMagicUp);
    if (m[i] > t[i]) m[i] = std::max(0.0f, m[i] - kMagicDown);
  }
  SelectedColor = {m[0], m[1], m[2], brushOpacity};
  colorSelected = true;
}

// Draws the starting colour independently of `selectorMagicColor`, towards which SetMagicColor
// then moves it. With an empty palette no colour is selected.
void Template44Layer::InitMagicColor() {
  if (mainColors.empty()) return;
  const int count = static_cast<int>(mainColors.size());
  const Rgb& c = mainColors[static_cast<size_t>(count > 1 ? Rng().Range(0, count - 1) : 0)];
  SelectedColor = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                   brushOpacity};
  colorSelected = true;
}

void Template44Layer::PlayMagicEffect() {
  if (!isMagic) return;
  // The call that resets the counter plays nothing, so the effect comes once in period + 1 calls:
  // a period of 3 would play on the first, fifth and ninth.
  if (skip == kMagicEffectPeriod) {
    skip = 0;
  } else {
    if (skip == 0)
      if (Template* t = template44.get()) t->PlayTemplateEffect(PlayObj::Event::CLICK);
    ++skip;
  }
  // Done on each magic call and not just when the effect starts, so running particles keep up with
  // the pointer.
  if (engine::SceneObject* holder = magicColorEffect.get())
    holder->transform()->SetPosition(PointerWorldPoint());
}

}  // namespace game
