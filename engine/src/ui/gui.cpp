/*
 * Draws immediate-mode labels, boxes and buttons on the screen and works out button clicks.
 * Controls act only in the Repaint pass of an active GUI state; otherwise they draw nothing and
 * buttons return false. Callers give rectangles with y running down, relative to the innermost
 * open area; Absolute adds that area's offset and ToScreen flips y for drawing. Boxes and buttons
 * also record their rectangles in the shared state as blocking.
 */
#include "engine/ui/gui.h"

#include <cmath>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_generator.h"
#include "ui_system.h"

namespace engine {

namespace {
GuiState* State() {
  UiSystem* s = UiSystem::Find();
  // Null unless a GUI pass is running, so controls called at other times do nothing.
  return s && s->gui().active ? &s->gui() : nullptr;
}
bool Repainting() {
  GuiState* s = State();
  return s && s->pass == GuiPass::Repaint;
}
GUISkin& SkinSlot() {
  static GUISkin skin = GUISkin::MakeDefault();
  return skin;
}
Rect Absolute(const Rect& r) {
  GuiState* s = State();
  const Vector2 o = s ? s->offset() : Vector2{};
  return {r.x + o.x, r.y + o.y, r.width, r.height};
}
bool Contains(const Rect& r, Vector2 p) {
  // The right and bottom edges are excluded, so two touching buttons cannot both claim a point on
  // their shared edge.
  return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax();
}
Vector2 MouseGui() {
  const Vector3 m = Input::mousePosition();
  return {m.x, float(Screen::height()) - m.y};
}

void DrawQuad(const Rect& sr, Color c) {
  DrawList list;
  list.vertices.resize(4);
  const float xs[4] = {sr.x, sr.x, sr.xMax(), sr.xMax()};
  const float ys[4] = {sr.y, sr.yMax(), sr.yMax(), sr.y};
  for (int i = 0; i < 4; ++i) {
    list.vertices[i].x = xs[i];
    list.vertices[i].y = ys[i];
    list.vertices[i].color = c;
  }
  list.indices = {0, 1, 2, 2, 3, 0};
  RenderTexture& t = Graphics::screen();
  UiSystem::DrawList(t, {0, 0, t.width(), t.height()}, list, *Graphic::defaultMaterial());
}

void DrawText(const Rect& r, const std::string& text, const GUIStyle& style, Color color) {
  if (text.empty()) return;
  const Rect sr = GUI::ToScreen(r);
  const RectOffset& p = style.padding;
  // Screen y runs up, so it is the bottom padding that moves the origin.
  const Rect content{sr.x + float(p.left), sr.y + float(p.bottom), sr.width - float(p.horizontal()),
                     sr.height - float(p.vertical())};
  TextGenerationSettings s =
      style.Settings({std::max(0.0f, content.width), std::max(0.0f, content.height)});
  s.color = color;
  static TextGenerator gen;
  if (!gen.Populate(text, s) || gen.quads().empty()) return;
  Font* f = s.font ? s.font.get() : Font::Default().get();
  // Fetched after Populate, because adding glyphs can double the atlas height and the coordinates
  // below divide by it.
  const Texture& atlas = *f->atlasTexture();
  const float W = float(atlas.width()), H = float(atlas.height());
  DrawList list;
  list.vertices.resize(gen.quads().size() * 4);
  list.indices.resize(gen.quads().size() * 6);
  for (size_t i = 0; i < gen.quads().size(); ++i) {
    const GlyphQuad& q = gen.quads()[i];
    // Whole-pixel origins, with the glyph's own size added, map each texel to one pixel and keep
    // the text sharp.
    const float x0 = std::round(content.x + q.pixel_origin.x);
    const float y0 = std::round(content.y + q.pixel_origin.y);
    const float x1 = x0 + float(q.atlas.width), y1 = y0 + float(q.atlas.height);
    const float u0 = float(q.atlas.x) / W, u1 = float(q.atlas.x + q.atlas.width) / W;
    // Atlas places count from the top but v from the bottom: with H 256, y 10 and height 20, v
    // runs from 226/256 to 246/256.
    const float v1 = (H - float(q.atlas.y)) / H, v0 = (H - float(q.atlas.y + q.atlas.height)) / H;
    const float xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y1, y0};
    const float us[4] = {u0, u0, u1, u1}, vs[4] = {v0, v1, v1, v0};
    for (int k = 0; k < 4; ++k) {
      RasterVertex& v = list.vertices[i * 4 + k];
      v.x = xs[k];
      v.y = ys[k];
      v.u = us[k];
      v.v = vs[k];
      v.color = q.color;
    }
    const uint32_t b = uint32_t(i * 4);
    const uint32_t idx[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
    for (int k = 0; k < 6; ++k) list.indices[i * 6 + k] = idx[k];
  }
  list.main_texture = &atlas;
  RenderTexture& t = Graphics::screen();
  Rasterizer::Draw(t, {0, 0, t.width(), t.height()}, list, *Graphic::defaultMaterial());
}

void Block(const Rect& r) {
  // Kept in GUI coordinates, with y down and area offsets added, not in those of ToScreen.
  if (GuiState* s = State(); s && s->pass == GuiPass::Repaint) s->blocking.push_back(Absolute(r));
}
}  // namespace

GUISkin& GUI::skin() {
  return SkinSlot();
}

GuiPass GUI::pass() {
  GuiState* s = State();
  return s ? s->pass : GuiPass::Repaint;
}

Rect GUI::SafeArea() {
  const Rect sa = Screen::safeArea();
  // Flips y to count from the top: on a screen 1000 high, an area at y 30 with height 950 starts
  // at 20.
  return {sa.x, float(Screen::height()) - sa.y - sa.height, sa.width, sa.height};
}

Rect GUI::ToScreen(const Rect& r) {
  const Rect a = Absolute(r);
  // The lower edge becomes the origin: on a screen 600 high, y 10 with height 20 gives 570.
  return {a.x, float(Screen::height()) - a.y - a.height, a.width, a.height};
}

void GUI::Label(const Rect& r, const std::string& text) {
  Label(r, text, skin().label);
}

void GUI::Label(const Rect& r, const std::string& text, const GUIStyle& style) {
  if (!Repainting()) return;
  DrawText(r, text, style, style.normal.textColor * color);
}

void GUI::DrawRect(const Rect& r, Color c) {
  if (!Repainting() || c.a <= 0) return;
  DrawQuad(ToScreen(r), c * color);
}

void GUI::Box(const Rect& r, const std::string& text) {
  Box(r, text, skin().box);
}

void GUI::Box(const Rect& r, const std::string& text, const GUIStyle& style) {
  if (!Repainting()) return;
  // The background goes first so that the text lies over it. The rectangle blocks even when the
  // background is fully transparent and not drawn.
  DrawRect(r, style.normal.background);
  Label(r, text, style);
  Block(r);
}

bool GUI::Button(const Rect& r, const std::string& text) {
  return Button(r, text, skin().button);
}

bool GUI::Button(const Rect& r, const std::string& text, const GUIStyle& style) {
  GuiState* s = State();
  if (!s || s->pass != GuiPass::Repaint) return false;
  const Rect a = Absolute(r);
  const Vector2 mouse = MouseGui();
  // A click needs both the press and the release inside the button: dragging off before letting go
  // cancels it, and dragging in from elsewhere does not count. The result is true only in the
  // frame of the release.
  const bool pressed_here = s->pressed && Contains(a, s->press_position);
  const bool held = pressed_here && Input::GetMouseButton(0) && Contains(a, mouse);
  DrawRect(r, held ? style.active.background : style.normal.background);
  Label(r, text, style);
  Block(r);
  return pressed_here && Input::GetMouseButtonUp(0) && Contains(a, mouse);
}

void GUI::Reset() {
  // Assigns in place, so references obtained from skin() stay valid but lose their changes.
  SkinSlot() = GUISkin::MakeDefault();
  color = Color::white();
}

}  // namespace engine
