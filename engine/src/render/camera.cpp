/*
 * Keeps the enabled cameras and draws what they see into a texture or the screen. The first camera
 * enabled hooks RenderAll to the current world's render phase, and RenderAll runs RenderFrame on
 * the active cameras in depth order. RenderFrame gathers and sorts the renderers, asks CameraReuse
 * which rows of a texture target need drawing, then clears, rasterizes and, for a silhouette,
 * whitens the result. The point conversions use the same world-to-target matrix as the drawing, so
 * both agree on where things are.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/rasterizer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layer.h"
#include "camera_reuse.h"
#include "reveal_span.h"

namespace engine {
namespace {

// Cameras that are enabled; the render phase handler lives while there are any.
struct Registry {
  // Raw pointers in the order of enabling; OnDisable or the destructor must take a camera out
  // before it goes away.
  std::vector<Camera*> cameras;
  // The world that holds the handler, null when none was added; handle means something only while
  // this is set.
  World* world = nullptr;
  EventHandle handle = 0;
};
Registry& Reg() {
  static Registry r;
  return r;
}

void Unregister(Camera* c) {
  auto& r = Reg();
  r.cameras.erase(std::remove(r.cameras.begin(), r.cameras.end(), c), r.cameras.end());
  if (r.cameras.empty() && r.world) {
    // The stored pointer is only compared until it proves to be the current world, as the world it
    // named may be gone.
    if (r.world == World::Current()) r.world->RemovePhaseHandler(FramePhase::Render, r.handle);
    r.world = nullptr;
  }
}

// The sort keys are read once per renderer, so that sorting compares plain values.
struct Item {
  Renderer* r;
  int queue, layer, order;
  float z;
  int id;
};

// Whether a silhouette over an opaque background can be drawn in the draws
// themselves (raster::SetSilhouetteDraw): shaders whose spans do it, the
// fast paths on, and no pixel drawn twice (draws of at most two triangles
// sharing an edge, their boxes apart), so that each pixel's white is that of
// the one alpha drawn there, as the pass after drawing gives.
bool SilhouetteInDraws(const std::vector<Item>& items, const CameraReuse* reuse,
                       Color32 background) {
  constexpr size_t kMaxDraws = 8;
  // Without kept lists there is no geometry to inspect before drawing, so the answer is no. The
  // draw limit also bounds the boxes array and the pairwise test below.
  if (background.a != 255 || !Rasterizer::options().fast_paths || items.size() > kMaxDraws ||
      !reuse || !reuse->kept())
    return false;
  struct Box {
    float x0, y0, x1, y1;
  };
  Box boxes[kMaxDraws];
  size_t n = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Shader* s = items[i].r->sharedMaterial()->shader();
    if (!s || (s->name() != "Custom/Reveal" && s->name() != "Custom/Cover")) return false;
    // Index i fits both sides because RenderFrame hands the renderers to CameraReuse in the order
    // of items.
    const DrawList* emitted = reuse->List(i);
    if (!emitted || emitted->indices.empty()) continue;
    const DrawList& list = *emitted;
    const auto& id = list.indices;
    if (id.size() != 3 && id.size() != 6) return false;
    for (uint32_t i : id)
      if (i >= list.vertices.size()) return false;
    if (id.size() == 6) {
      // Two triangles on either side of a shared edge.
      int shared = 0;
      uint32_t other = 0, own = 0;
      // For indices 0 1 2 and 0 2 3, corners 0 and 2 are shared, so other becomes 3, own becomes 1
      // and the edge runs from 0 to 2.
      for (int k = 3; k < 6; ++k) {
        if (id[k] == id[0] || id[k] == id[1] || id[k] == id[2])
          ++shared;
        else
          other = id[k];
      }
      if (shared != 2) return false;
      uint32_t edge[2];
      int e = 0;
      for (int k = 0; k < 3; ++k) {
        if (id[k] == id[3] || id[k] == id[4] || id[k] == id[5])
          edge[e++] = id[k];
        else
          own = id[k];
      }
      const RasterVertex &a = list.vertices[edge[0]], &b = list.vertices[edge[1]];
      auto side = [&](const RasterVertex& p) {
        return double(b.x - a.x) * double(p.y - a.y) - double(b.y - a.y) * double(p.x - a.x);
      };
      // Opposite sides give a negative product. The negated comparison also refuses a zero (a flat
      // triangle) and NaN.
      if (!(side(list.vertices[own]) * side(list.vertices[other]) < 0)) return false;
    }
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const RasterVertex& v : list.vertices) {
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
      box = {std::min(box.x0, v.x), std::min(box.y0, v.y), std::max(box.x1, v.x),
             std::max(box.y1, v.y)};
    }
    // Boxes must be a whole pixel apart on at least one axis: one ending at x 10 passes with one
    // starting at 11, but not at 10.5.
    for (size_t k = 0; k < n; ++k)
      if (box.x0 < boxes[k].x1 + 1 && boxes[k].x0 < box.x1 + 1 && box.y0 < boxes[k].y1 + 1 &&
          boxes[k].y0 < box.y1 + 1)
        return false;
    boxes[n++] = box;
  }
  return true;
}

// Draws through the spans' silhouette while alive.
struct SilhouetteDraws {
  explicit SilhouetteDraws(bool on) : on(on) {
    if (on) raster::SetSilhouetteDraw(true);
  }
  ~SilhouetteDraws() {
    if (on) raster::SetSilhouetteDraw(false);
  }
  bool on;
};

}  // namespace

// Covers a camera destroyed while still enabled, which would leave a dangling pointer in the
// registry.
Camera::~Camera() {
  if (registered_) Unregister(this);
}

void Camera::OnEnable() {
  if (registered_) return;
  auto& r = Reg();
  // One handler draws all the cameras, so only the first adds it; a second would draw each of them
  // twice a frame.
  if (r.cameras.empty() && World::Current()) {
    r.world = World::Current();
    r.handle = r.world->AddPhaseHandler(FramePhase::Render, [] { Camera::RenderAll(); });
  }
  r.cameras.push_back(this);
  registered_ = true;
}

void Camera::OnDisable() {
  if (!registered_) return;
  Unregister(this);
  registered_ = false;
}

RenderTexture& Camera::target() const {
  return targetTexture ? *targetTexture : Graphics::screen();
}

// Rounds the edges rather than the size, so that neighbouring views meet without a gap. On a
// target 101 wide, the left half runs from 0 to 51 and the right half from 51 to 101, giving
// widths 51 and 50.
Rect Camera::pixelRect() const {
  const RenderTexture& t = target();
  const float W = float(t.width()), H = float(t.height());
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
  float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  float px0 = std::round(x0 * W), py0 = std::round(y0 * H);
  return {px0, py0, std::max(0.0f, std::round(x1 * W) - px0),
          std::max(0.0f, std::round(y1 * H) - py0)};
}

// Stores fractions of the current target without clamping or rounding; pixelRect does both on
// reading. A later change of target size therefore scales the view.
void Camera::SetPixelRect(Rect r) {
  const RenderTexture& t = target();
  const float W = float(t.width()), H = float(t.height());
  rect = {r.x / W, r.y / H, r.width / W, r.height / H};
}

int Camera::pixelWidth() const {
  return int(pixelRect().width);
}
int Camera::pixelHeight() const {
  return int(pixelRect().height);
}
// An empty view reports 1 instead of dividing by zero.
float Camera::aspect() const {
  Rect p = pixelRect();
  return p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // The scale is fixed at one, so scaling the camera's object does not zoom the view.
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::worldToTargetMatrix() const {
  const Rect p = pixelRect();
  // Pixels per world unit, with orthographicSize as half the view's height: 200 pixels and size 5
  // give 200 / 10 = 20. The same factor serves x, so a wider view shows more instead of
  // stretching. A size of zero gives scale 0 and puts every point at the view's centre.
  const float s = orthographicSize != 0 ? p.height / (2.0f * orthographicSize) : 0.0f;
  Matrix4x4 proj;
  proj(0, 0) = s;
  proj(1, 1) = s;
  proj(0, 3) = p.x + p.width * 0.5f;
  proj(1, 3) = p.y + p.height * 0.5f;
  return proj * worldToCameraMatrix();
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
  return worldToTargetMatrix().MultiplyPoint3x4(p);
}
Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
  return worldToTargetMatrix().inverse().MultiplyPoint3x4(p);
}
Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
  Rect r = pixelRect();
  // An empty view maps to 0 rather than dividing by zero, and z passes through unchanged.
  return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f,
          p.z};
}
Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
  Rect r = pixelRect();
  return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}
Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
  return ScreenToViewportPoint(WorldToScreenPoint(p));
}
Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
  return ScreenToWorldPoint(ViewportToScreenPoint(p));
}

// A direct call draws in full even if nothing changed, because CameraReuse::Begin answers Whole
// when reuse is false.
void Camera::Render() {
  RenderFrame(false);
}

void Camera::RenderFrame(bool reuse) {
  RenderTexture& tgt = target();
  const Rect pr = pixelRect();
  RectInt scissor{int(pr.x), int(pr.y), int(pr.width), int(pr.height)};
  // An empty view leaves the target as it was, without even a clear.
  if (scissor.width <= 0 || scissor.height <= 0) return;
  // Skybox counts as a clear to the plain background colour, the same as SolidColor.
  const bool clears =
      clearFlags == CameraClearFlags::SolidColor || clearFlags == CameraClearFlags::Skybox;

  const Matrix4x4 world_to_target = worldToTargetMatrix();
  const Matrix4x4 view = worldToCameraMatrix();
  std::vector<Item> items;
  items.reserve(Renderer::All().size());
  for (Renderer* r : Renderer::All()) {
    if (!r->isActiveAndEnabled() || !r->sharedMaterial()) continue;
    // Layer 5 is drawn when the mask has bit 5 (value 32). The & 31 keeps the shift within an
    // int's width.
    if (!(cullingMask & (1 << (r->gameObject()->layer & 31)))) continue;
    float z = view.MultiplyPoint3x4(r->transform()->position()).z;
    items.push_back({r, r->sharedMaterial()->renderQueue(),
                     SortingLayer::GetLayerValueFromID(r->sortingLayerID), r->sortingOrder, z,
                     r->GetInstanceID()});
  }
  // The instance ID settles ties, so equal keys keep the same order from frame to frame.
  // CameraReuse compares draws index by index and would redraw everything if they swapped places.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // far first
    return a.id < b.id;
  });
  // A texture target keeps what it drew: a frame's render redraws only the
  // rows that can have changed, or nothing.
  if (targetTexture) {
    if (!reuse_) reuse_ = std::make_shared<CameraReuse>();
    std::vector<Renderer*> draws;
    draws.reserve(items.size());
    for (const Item& it : items) draws.push_back(it.r);
    int y0 = 0, y1 = 0;
    const auto plan =
        reuse_->Begin(*this, tgt, scissor, world_to_target, draws, reuse, &y0, &y1);
    // Leaving before MarkChanged keeps the target's version, so a camera that reads this texture
    // can also find that nothing changed.
    if (plan == CameraReuse::Plan::Nothing) return;
    // Only the rows shrink; pr stays the whole view and still serves the test for draws outside
    // it.
    if (plan == CameraReuse::Plan::Rows) scissor = {scissor.x, y0, scissor.width, y1 - y0};
  }
  // Taken before any drawing, so that End can record the changed rows against the version the
  // target had before this render.
  const uint64_t version_before = tgt.version();

  // A silhouette over an opaque background is drawn in the draws, white of
  // each drawn alpha over the cleared background. Otherwise it is drawn over
  // transparent black, where the alpha left is the coverage, then turned
  // white over the background (in place) or laid over the target's content
  // from a scratch copy.
  const Color32 background = pixel::ToColor32(backgroundColor);
  const SilhouetteDraws white_draws(silhouette && clears &&
                                    SilhouetteInDraws(items, reuse_.get(), background));
  RenderTexture* draw_target = &tgt;
  std::shared_ptr<RenderTexture> scratch;
  if (silhouette && !clears) {
    scratch = RenderTexture::GetTemporary(tgt.width(), tgt.height());
    draw_target = scratch.get();
  }
  // The background clear waits for the first draw: one that overwrites the
  // whole view (an opaque full-screen background) makes it needless.
  bool clear_pending = false;
  // A silhouette fills at once instead of waiting: the later pass reads alpha over the whole
  // scissor, so pixels that no draw touches must already hold zero.
  if (white_draws.on)
    Rasterizer::FillRect(tgt, scissor, background);
  else if (silhouette)
    Rasterizer::FillRect(*draw_target, scissor, Color32{0, 0, 0, 0});
  else
    clear_pending = clears;
  auto clear = [&] {
    clear_pending = false;
    Rasterizer::FillRect(tgt, scissor, background);
  };

  DrawList emitted;
  const float x0 = pr.x, y0 = pr.y, x1 = pr.x + pr.width, y1 = pr.y + pr.height;
  // The kept lists are good only until End, which swaps them into the record for the next frame.
  const bool kept = targetTexture && reuse_ && reuse_->kept();
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    // Each renderer emits once a render: the reuse check took them already.
    const DrawList* got = kept ? reuse_->List(i)
                               : (it.r->Emit(world_to_target, emitted) ? &emitted : nullptr);
    if (!got) continue;
    const DrawList& list = *got;
    // Skip what lies wholly outside the view.
    float mnx = list.vertices[0].x, mxx = mnx, mny = list.vertices[0].y, mxy = mny;
    for (const RasterVertex& v : list.vertices) {
      mnx = std::min(mnx, v.x);
      mxx = std::max(mxx, v.x);
      mny = std::min(mny, v.y);
      mxy = std::max(mxy, v.y);
    }
    // Touching the border counts as outside: a draw whose largest x equals the view's left edge
    // covers none of it.
    if (mxx <= x0 || mnx >= x1 || mxy <= y0 || mny >= y1) continue;
    // Only the first draw that gets this far can spare the clear; after it the flag is down, since
    // a later fill would wipe out what was drawn.
    if (clear_pending && !Rasterizer::Overwrites(tgt, scissor, list, *it.r->sharedMaterial()))
      clear();
    clear_pending = false;
    Rasterizer::Draw(*draw_target, scissor, list, *it.r->sharedMaterial());
  }
  // No draw reached the target, so the background still has to be shown.
  if (clear_pending) clear();
  if (silhouette && !white_draws.on) ApplySilhouette(*draw_target, tgt, scissor, clears);
  if (scratch) RenderTexture::ReleaseTemporary(scratch);
  // Must come before End, which stores the target's version for the next frame to compare. Marked
  // afterwards, the versions would differ and each frame would draw in full.
  tgt.MarkChanged();
  if (targetTexture && reuse_)
    reuse_->End(tgt, version_before, clears, scissor.y, scissor.y + scissor.height);
}

// Over a background it works in place on tgt and does not read drawn; otherwise it blends white
// onto tgt by the alpha in drawn. The rectangle is cut to the target so that no row or column
// outside it is touched.
void Camera::ApplySilhouette(const RenderTexture& drawn, RenderTexture& tgt, RectInt r,
                             bool over_background) const {
  const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  const int x1 = std::min(tgt.width(), r.x + r.width), y1 = std::min(tgt.height(), r.y + r.height);
  if (over_background) {
    const Color32 bg = pixel::ToColor32(backgroundColor);
    if (bg.a == 255) {
      for (int y = y0; y < y1; ++y) raster::SilhouetteRow(tgt.Row(y) + x0, x1 - x0, bg);
      return;
    }
    // One result per alpha value: white of that alpha over the background.
    Color32 lut[256];
    // The result depends on alpha alone, so 256 blends replace one for each pixel.
    for (int a = 0; a < 256; ++a) {
      Color32 c = bg;
      pixel::BlendOver(c, Color32{255, 255, 255, static_cast<uint8_t>(a)});
      lut[a] = c;
    }
    for (int y = y0; y < y1; ++y) {
      Color32* row = tgt.Row(y);
      for (int x = x0; x < x1; ++x) row[x] = lut[row[x].a];
    }
    return;
  }
  for (int y = y0; y < y1; ++y) {
    const Color32* src = drawn.Row(y);
    Color32* row = tgt.Row(y);
    // Pixels with zero alpha are skipped, leaving the target's own content there.
    for (int x = x0; x < x1; ++x)
      if (src[x].a) pixel::BlendOver(row[x], Color32{255, 255, 255, src[x].a});
  }
}

// The first match in order of enabling wins, whatever its depth; null when no active camera has
// the tag.
Camera* Camera::main() {
  for (Camera* c : Reg().cameras)
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Reg().cameras)
    if (c->isActiveAndEnabled()) out.push_back(c);
  // Lower depth draws first, so higher ones land on top in a shared target; the instance ID fixes
  // the order of equals.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return out;
}

void Camera::RenderAll() {
  // Runs over a copy of the list, so a camera enabled or disabled during a render does not upset
  // the loop.
  for (Camera* c : allCameras()) c->RenderFrame(true);
}

}  // namespace engine
