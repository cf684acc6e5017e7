/*
 * Runs the interface of a world: layout, pointer events, canvas drawing and immediate-mode GUI. In
 * the Input phase it lays out and dispatches the pointer; in the Gui phase it lays out again,
 * draws the canvases and then runs the OnGUI behaviours on top. Collect flattens the canvas trees
 * into one list ordered back to front, which drawing reads forwards and hit testing backwards, so
 * the graphic drawn last is hit first. Press, drag and selection targets are held between frames
 * as references.
 */
#include "ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/world_local.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/pointer_views.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/gui_behaviour.h"
#include "engine/ui/gui_layout.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_input.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

namespace {
WorldLocal<UiSystem> g_systems;

// Rectangles that do not overlap give a zero size, not a negative one.
RectInt Intersect(const RectInt& a, const RectInt& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width);
  const int y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Pixels whose centres lie in [x0, x1) x [y0, y1).
RectInt CentreRect(float x0, float y0, float x1, float y1) {
  // A centre exactly on the low edge counts and one on the high edge does not: 0.5 to 2.5 covers
  // pixels 0 and 1. Adjacent rectangles thus share no pixel and leave no gap.
  const int i0 = int(std::ceil(x0 - 0.5f)), i1 = int(std::ceil(x1 - 0.5f));
  const int j0 = int(std::ceil(y0 - 0.5f)), j1 = int(std::ceil(y1 - 0.5f));
  return {i0, j0, std::max(0, i1 - i0), std::max(0, j1 - j0)};
}

bool Inside(const RectInt& r, Vector2 p) {
  return p.x >= float(r.x) && p.x < float(r.x + r.width) && p.y >= float(r.y) &&
         p.y < float(r.y + r.height);
}

// Rounds to 1/256 of a pixel, so tiny transform errors do not make a straight edge look slanted.
float Snap(float v) {
  return std::round(v * 256.0f) / 256.0f;
}

// One row of opaque white texels, read by point sampling.
const Texture2D& WhiteRow() {
  static const std::shared_ptr<Texture2D> row = [] {
    auto t = Texture2D::Create(4096, 1);
    t->SetName("UiWhiteRow");
    t->filterMode = FilterMode::Point;
    t->Fill({255, 255, 255, 255});
    return t;
  }();
  return *row;
}
}  // namespace

UiSystem::UiSystem(World& w) : world_(w) {
  // The pointer state must be updated before the interface reads it, so its
  // Input handler has to exist before ours: an empty script makes it.
  InputScript().Attach();
  w.AddPhaseHandler(FramePhase::Input, [this] {
    LayoutAll();
    ProcessPointer();
  });
  w.AddPhaseHandler(FramePhase::Gui, [this] {
    LayoutAll();
    DrawCanvases();
    RunGui();
    TextInput::Clear();
  });
  // Looks the system up on each call instead of capturing this, and reports no hit when there is
  // none.
  PointerViews::SetInterfaceHitTest([](Vector2 screen) {
    UiSystem* s = UiSystem::Find();
    return s && s->OverInterface(screen);
  });
}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Get() {
  return g_systems.Get();
}
UiSystem* UiSystem::Find() {
  return g_systems.Find();
}

void UiSystem::AddCanvas(Canvas* c) {
  canvases_.push_back(c);
}
void UiSystem::RemoveCanvas(Canvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

void UiSystem::AddGui(GuiBehaviour* b) {
  guis_.push_back(b);
}
// While RunGui is looping, the entry is just nulled, because erasing would shift the indices it is
// using. RunGui removes the empty slots when it is done.
void UiSystem::RemoveGui(GuiBehaviour* b) {
  for (auto& g : guis_)
    if (g == b) g = nullptr;
  if (!gui_iterating_) std::erase(guis_, nullptr);
  gui_.caches.erase(b);
}

// Canvases with a camera come first, by camera depth, and overlays follow by sorting order, so
// overlays end up in front. The stable sort keeps ties in the order they were registered.
std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> cams, overlays;
  for (Canvas* c : canvases_) {
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    (c->drawCamera() ? cams : overlays).push_back(c);
  }
  std::stable_sort(cams.begin(), cams.end(), [](Canvas* a, Canvas* b) {
    return a->drawCamera()->depth < b->drawCamera()->depth;
  });
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  cams.insert(cams.end(), overlays.begin(), overlays.end());
  return cams;
}

// Parents are handled before their children, and an inactive object cuts off its whole subtree.
void UiSystem::LayoutNode(Transform* t) {
  SceneObject* o = t->gameObject();
  if (!o->activeInHierarchy()) return;
  if (auto* f = o->GetComponent<ContentSizeFitter>(); f && f->enabled()) f->SetLayout();
  if (auto* g = o->GetComponent<VerticalLayoutGroup>(); g && g->enabled()) g->SetLayout();
  for (Transform* ch : t->children()) LayoutNode(ch);
}

void UiSystem::LayoutAll() {
  for (Canvas* c : RootCanvases()) {
    c->Layout();
    LayoutNode(c->transform());
    // Layout components may have changed sizes, so positions are synced once more from the root
    // down.
    if (RectTransform* rt = c->rectTransform()) rt->Relayout();
  }
}

// The clip is passed by value, so a mask narrows its own object and descendants without affecting
// siblings. An object's graphics are listed before its children's, which puts children in front.
void UiSystem::Walk(Transform* t, Canvas* canvas, const Matrix4x4& w2t, RectInt clip,
                    std::vector<Item>& out) {
  SceneObject* o = t->gameObject();
  if (!o->activeInHierarchy()) return;
  if (auto* m = o->GetComponent<RectMask2D>(); m && m->enabled()) {
    if (auto* rt = o->GetComponent<RectTransform>()) {
      Vector3 c[4];
      rt->GetWorldCorners(c);
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (const Vector3& p : c) {
        // Clipping uses the box around the mask's corners in target pixels, so a rotated mask
        // clips to its bounding box.
        const Vector3 q = w2t.MultiplyPoint3x4(p);
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
      }
      clip = Intersect(clip, CentreRect(x0, y0, x1, y1));
    }
  }
  for (const auto& comp : o->components())
    if (comp->IsAlive() && comp->enabled())
      if (auto* g = dynamic_cast<Graphic*>(comp.get())) out.push_back({g, canvas, clip});
  for (Transform* ch : t->children()) Walk(ch, canvas, w2t, clip, out);
}

void UiSystem::Collect(std::vector<Item>& out) {
  out.clear();
  for (Canvas* c : RootCanvases()) {
    Camera* cam = c->drawCamera();
    const Texture& target = cam ? static_cast<const Texture&>(cam->target()) : Graphics::screen();
    RectInt clip{0, 0, target.width(), target.height()};
    if (cam) {
      const Rect p = cam->pixelRect();
      // A camera canvas is confined to the camera's pixel rectangle, not to the full target.
      clip = {int(p.x), int(p.y), int(p.width), int(p.height)};
    }
    Walk(c->transform(), c, c->worldToTargetMatrix(), clip, out);
  }
}

// Returns the frontmost graphic under a screen point, or null. With blocking_only set, canvases
// that pass the pointer to the world are skipped; ordinary event dispatch still reaches them.
Graphic* UiSystem::Raycast(Vector2 screen, bool blocking_only) {
  std::vector<Item> items;
  Collect(items);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget) continue;
    if (blocking_only && it->canvas->passPointerToWorld) continue;
    Camera* cam = it->canvas->drawCamera();
    if (cam && cam->targetTexture) continue;  // not on the screen
    if (!Inside(it->clip, screen)) continue;
    if (g->Raycast(it->canvas->ScreenToWorldPoint(screen))) return g;
  }
  return nullptr;
}

bool UiSystem::OverInterface(Vector2 screen) {
  if (Raycast(screen, true)) return true;
  // GUI rectangles count y from the top: on a screen 600 high, y 100 becomes 500.
  const Vector2 gui{screen.x, float(Screen::height()) - screen.y};
  for (const Rect& r : gui_.blocking_last)
    if (gui.x >= r.x && gui.x < r.xMax() && gui.y >= r.y && gui.y < r.yMax()) return true;
  return false;
}

// Draws one graphic, with two shortcuts for a plain untextured quad using the default look: an
// opaque box is filled directly and a translucent one is drawn through a white texture row. Other
// lists go to the rasterizer unchanged.
void UiSystem::DrawList(Texture& target, const RectInt& clip, const engine::DrawList& list,
                        const Material& material) {
  if (clip.width <= 0 || clip.height <= 0) return;
  if (!list.main_texture && list.vertices.size() == 4 && list.indices.size() == 6 &&
      !material.HasTexture("_MainTex") && material.color() == Color::white() &&
      material.shader() == Graphic::defaultMaterial()->shader()) {
    const auto& v = list.vertices;
    const Color32 c = pixel::ToColor32(v[0].color);
    // The direct fill needs full opacity, as it does not blend, and the same 8-bit colour at all
    // four vertices.
    bool flat = c.a == 255;
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (const RasterVertex& p : v) {
      flat = flat && pixel::ToColor32(p.color) == c;
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    bool box = true;
    for (const RasterVertex& p : v)
      box = box && (Snap(p.x) == Snap(x0) || Snap(p.x) == Snap(x1)) &&
            (Snap(p.y) == Snap(y0) || Snap(p.y) == Snap(y1));
    if (box && flat) {
      // Same pixels as the rasterizer's fill rule for this rectangle.
      const RectInt r = Intersect(CentreRect(Snap(x0), Snap(y0), Snap(x1), Snap(y1)), clip);
      Rasterizer::FillRect(target, r, c);
      return;
    }
    // A translucent colour box (a fade): read a white row one texel per
    // pixel, so the rasterizer blends whole rows instead of shading each
    // pixel. An unbound texture reads as white, so the pixels are the same.
    bool same = box;
    for (const RasterVertex& p : v) same = same && p.color == v[0].color;
    const Texture2D& row = WhiteRow();
    // Starts one texel early so that u stays positive. With x0 at 10.25, left is 9, and the pixel
    // centre 10.5 reads at 1.5, the middle of a texel. A box too wide for the row takes the
    // general path.
    const float left = std::floor(Snap(x0)) - 1.0f;
    if (same && Snap(x1) - left + 1.0f < float(row.width())) {
      engine::DrawList rows = list;
      for (RasterVertex& p : rows.vertices) {
        p.u = (Snap(p.x) - left) / float(row.width());
        p.v = 0.5f;
      }
      rows.main_texture = &row;
      Rasterizer::Draw(target, clip, rows, material);
      return;
    }
  }
  Rasterizer::Draw(target, clip, list, material);
}

void UiSystem::DrawCanvases() {
  std::vector<Item> items;
  Collect(items);
  for (const Item& it : items) {
    Camera* cam = it.canvas->drawCamera();
    Texture& target = cam ? static_cast<Texture&>(cam->target()) : Graphics::screen();
    // Takes the graphic's local space through world space to target pixels, the space in which the
    // clip is expressed.
    const Matrix4x4 m =
        it.canvas->worldToTargetMatrix() * it.graphic->transform()->localToWorldMatrix();
    // scratch_ is reused from one graphic to the next, so its contents matter only until the next
    // Emit. False means there is nothing to draw.
    if (!it.graphic->Emit(m, scratch_)) continue;
    DrawList(target, it.clip, scratch_, it.graphic->drawMaterial());
  }
}

// Climbs from the object through its parents to the nearest active handler accepting at least one
// event in the mask, so a press on a label can reach the button around it.
Component* UiSystem::FindHandler(SceneObject* o, int mask) const {
  for (; o; o = o->parentObject())
    for (const auto& c : o->components())
      if (c->IsAlive() && c->isActiveAndEnabled())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->pointerEvents() & mask))
          return c.get();
  return nullptr;
}

namespace {
PointerHandler* AsHandler(const Ref<Component>& r) {
  return dynamic_cast<PointerHandler*>(r.get());
}
}  // namespace

// Turns the state of button 0 into handler calls. A press picks its targets, movement past the
// threshold starts a drag, and a release ends both and may count as a click.
void UiSystem::ProcessPointer() {
  const Vector2 pos = Input::mousePosition();
  PointerEventData ev{pos, press_pos_, pos - last_pos_};
  if (Input::GetMouseButtonDown(0)) {
    press_pos_ = ev.pressPosition = pos;
    ev.delta = {};
    Graphic* g = Raycast(pos);
    SceneObject* o = g ? g->gameObject() : nullptr;
    Component* sel = o ? FindHandler(o, PointerHandler::kSelect) : nullptr;
    // Pressing where no handler accepts selection gives null here, which deselects the current
    // one. The new selection is stored before the callbacks, and the old handler hears first.
    if (sel != selected_.get()) {
      Ref<Component> old = selected_;
      selected_ = sel;
      if (PointerHandler* h = AsHandler(old)) h->OnDeselect();
      if (PointerHandler* h = AsHandler(selected_)) h->OnSelect();
    }
    // Press and drag targets are sought separately, so a button inside a scrolling area can take
    // the press while the area takes the drag.
    press_ = o ? FindHandler(o, PointerHandler::kDown | PointerHandler::kClick) : nullptr;
    drag_ = o ? FindHandler(o, PointerHandler::kDrag) : nullptr;
    dragging_ = false;
    if (PointerHandler* h = AsHandler(press_)) h->OnPointerDown(ev);
  } else if (Input::GetMouseButton(0)) {
    if (!dragging_ && drag_ && (pos - press_pos_).magnitude() >= PointerHandler::kDragThreshold) {
      dragging_ = true;
      if (PointerHandler* h = AsHandler(drag_)) h->OnBeginDrag(ev);
      // Another component has taken over as the drag target, so the pressed one is released, and
      // clearing press_ means it gets no click. If both are the same it stays pressed, and the
      // dragging_ test at release prevents the click.
      if (press_ && !(press_ == drag_)) {
        Ref<Component> p = press_;
        press_.reset();
        if (PointerHandler* h = AsHandler(p)) h->OnPointerUp(ev);
      }
    }
    if (dragging_ && !(ev.delta == Vector2{}))
      if (PointerHandler* h = AsHandler(drag_)) h->OnDrag(ev);
  }
  // Not an else branch, so a press and release within one frame are both handled.
  if (Input::GetMouseButtonUp(0)) {
    if (dragging_)
      if (PointerHandler* h = AsHandler(drag_)) {
        // Movement in the release frame is delivered before the drag ends.
        if (!(ev.delta == Vector2{})) h->OnDrag(ev);
        h->OnEndDrag(ev);
      }
    // press_ is cleared before any callback runs; the local reference carries the target through
    // the rest of the release.
    Ref<Component> p = press_;
    press_.reset();
    if (PointerHandler* h = AsHandler(p)) {
      h->OnPointerUp(ev);
      // A click requires the pointer to be over the same handler at release. The hit test comes
      // after OnPointerUp, so it reflects changes that call made.
      Graphic* g = Raycast(pos);
      Component* under =
          g ? FindHandler(g->gameObject(), PointerHandler::kDown | PointerHandler::kClick)
            : nullptr;
      if (p && under == p.get() && !dragging_) h->OnPointerClick(ev);
    }
    drag_.reset();
    dragging_ = false;
  }
  last_pos_ = pos;
}

void UiSystem::RunGui() {
  // Rectangles gathered in the previous run become the set that OverInterface tests, while this
  // run collects a fresh one.
  gui_.blocking_last.swap(gui_.blocking);
  gui_.blocking.clear();
  if (Input::GetMouseButtonDown(0)) {
    const Vector3 m = Input::mousePosition();
    gui_.press_position = {m.x, float(Screen::height()) - m.y};
    // Set before the passes and cleared after them, so a press and release in one frame is still
    // visible to OnGUI.
    gui_.pressed = true;
  }
  const Rect screen{0, 0, float(Screen::width()), float(Screen::height())};
  // OnGUI runs twice per frame: the Layout pass records groups for all behaviours, then Repaint
  // goes over them.
  for (GuiPass pass : {GuiPass::Layout, GuiPass::Repaint}) {
    // The count is fixed here, so a behaviour added from OnGUI is not visited in the pass already
    // under way.
    const size_t n = guis_.size();
    ++gui_iterating_;
    for (size_t i = 0; i < n; ++i) {
      GuiBehaviour* b = guis_[i];
      if (!b) continue;
      auto* c = dynamic_cast<Component*>(b);
      if (!c || !c->IsAlive() || !c->isActiveAndEnabled()) continue;
      GuiLayoutCache& cache = gui_.caches[b];
      // Groups are rebuilt in Layout and kept for Repaint. The cursor is rewound in both, so both
      // passes begin at the first group.
      if (pass == GuiPass::Layout) cache.groups.clear();
      cache.group_cursor = 0;
      gui_.active = true;
      gui_.pass = pass;
      gui_.cache = &cache;
      gui_.open.clear();
      gui_.offsets.clear();
      // Gives OnGUI a screen-sized outer area. The loop after the call closes it along with areas
      // the script left open, so nothing carries over to the next behaviour.
      GUILayout::BeginArea(screen);
      b->OnGUI();
      while (!gui_.open.empty()) GUILayout::EndArea();
      gui_.active = false;
      gui_.cache = nullptr;
    }
    --gui_iterating_;
  }
  if (!gui_iterating_) std::erase(guis_, nullptr);
  if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) gui_.pressed = false;
}

}  // namespace engine
