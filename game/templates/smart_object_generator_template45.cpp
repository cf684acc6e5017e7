/*
 * Turns a set of scene objects into one stored picture with transparency, plus the offset of its
 * centre. GenerateSmart is the entry: it adds a camera, gathers the objects under a temporary
 * pose, then has CalculateLocalBounds measure them and GenerateSmartObj capture them. The steps
 * hand results on through members (renderCamera, smartBounds, combinedBounds), so their order
 * matters. smartObject must be set first, because its imgID names the file and the keys in each
 * save step. When there is nothing to draw, SaveEmpty clears the earlier result instead.
 */
#include "game/templates/smart_object_generator_template45.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/skeleton_animation.h"
#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/screen.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "kit/foundation/culture_info.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

using engine::Bounds;
using engine::Color32;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Nearest integer, halves to even.
int RoundEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// Clamping first keeps the cast within a byte. For example 0.1 becomes 25.5, a tie that rounds to
// the even 26.
uint8_t ToByte(float v) { return static_cast<uint8_t>(RoundEven(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Direct children to `layer`, their play objects disabled, and their children to `layer`.
void MoveToLayer(Transform* group, int layer) {
  // Reaches exactly two levels down; anything deeper keeps its layer. Play objects are switched
  // off on direct children, and a later call with another layer does not switch them on again.
  for (Transform* child : group->children()) {
    child->gameObject()->layer = layer;
    if (auto* p = child->GetComponent<PlayObj>()) p->SetEnabled(false);
    for (Transform* grandchild : child->children()) grandchild->gameObject()->layer = layer;
  }
}

// A texture of w by h sampled bilinearly from `source`.
std::shared_ptr<engine::Texture2D> ResizeBilinear(const engine::Texture2D& source, int w, int h) {
  auto out = engine::Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y) {
    Color32* row = out->Row(y);
    // Samples at pixel centres, so the picture is not shifted by half a pixel: with h = 4 the rows
    // read at 0.125, 0.375, 0.625 and 0.875.
    const float v = (y + 0.5f) / h;
    for (int x = 0; x < w; ++x) row[x] = Color32::From(source.GetPixelBilinear((x + 0.5f) / w, v));
  }
  out->Apply();
  return out;
}

}  // namespace

// SaveToFile and SaveEmpty both take the path from here, so what one writes the other can remove.
// An imgID of 7 ends in "/smart/smartObj_7.png".
std::string SmartObjectGeneratorTemplate45::ImagePath(int imgID) {
  std::string path = engine::Application::persistentDataPath();
  path += "/smart/smartObj_";
  path += std::to_string(imgID);
  path += ".png";
  return path;
}

// Gives the common stem; callers append "_x" or "_y", as in "resource_7_offset_x".
std::string SmartObjectGeneratorTemplate45::OffsetKey(int imgID) {
  std::string key = "resource_";
  key += std::to_string(imgID);
  key += "_offset";
  return key;
}

SmartObjectGeneratorTemplate45::Sizes SmartObjectGeneratorTemplate45::ComputeSizes(
    Vector3 extents, Vector3 group_scale, int target_width, int target_height) {
  Sizes s;
  // Extents are half sizes, hence the factor 2. With extents.x 1 and a group scale of 0.5 the
  // width is 1 x 100 x 2 / 0.5 = 400 pixels. A zero scale gives 0, which GenerateSmartObj treats
  // as nothing to draw.
  s.w = group_scale.x != 0 ? RoundEven(extents.x * 100 * 2 / group_scale.x) : 0;
  s.h = group_scale.y != 0 ? RoundEven(extents.y * 100 * 2 / group_scale.y) : 0;
  s.cw = s.w;
  s.ch = s.h;
  // Too tall a picture shrinks on both axes to keep its proportions: 1000 x 2000 against a target
  // height of 1536 is captured at 768 x 1536.
  if (s.h > target_height) {
    s.ch = target_height;
    s.cw = RoundEven(static_cast<float>(s.w) * target_height / s.h);
  }
  s.cw = std::min(s.cw, target_width);
  s.ch = std::min(s.ch, target_height);
  // Taken from the wanted height, not the captured one, so a shrunken capture still covers the
  // whole composition. With a group whose own scale is 1, the smart scale cancels out: h is 400
  // times the world half height, and this gives that half height back.
  s.orthographicSize = s.h / 400.0f;
  return s;
}

namespace {

// 255 x k / a rounded half to even and clamped to 255, for every 8-bit k and
// every alpha a (in 8-bit units, 1 to 510) the two renders can give.
struct StraightColourTable {
  // The largest case is black.r = 255 with white.r = 0, giving 255 - 0 + 255 = 510.
  static constexpr int kMaxAlpha = 510;
  std::vector<uint8_t> values;
  StraightColourTable() : values(static_cast<size_t>(kMaxAlpha + 1) * 256) {
    for (int a = 1; a <= kMaxAlpha; ++a)
      for (int k = 0; k < 256; ++k) {
        // Integer rounding with ties to even. For k = 100 and a = 200, 25500 / 200 gives q = 127
        // and twice = 200, equal to a; q is odd, so it becomes 128.
        const int num = 255 * k;
        int q = num / a;
        const int twice = 2 * (num - q * a);
        if (twice > a || (twice == a && (q & 1))) ++q;
        values[static_cast<size_t>(a) * 256 + static_cast<size_t>(k)] =
            static_cast<uint8_t>(std::min(q, 255));
      }
  }
  static const StraightColourTable& Get() {
    // Built on the first capture and shared by later ones, so the divisions are paid for once. Row
    // 0 stays zero and is never read by RecoverAlpha.
    static const StraightColourTable table;
    return table;
  }
};

}  // namespace

void SmartObjectGeneratorTemplate45::RecoverAlpha(const Color32* black, const Color32* white,
                                                  Color32* out, size_t count) {
  // In 8-bit units alpha x 255 = black.r - white.r + 255 exactly, and each
  // channel is 255 x black / that (from the table).
  const uint8_t* table = StraightColourTable::Get().values.data();
  for (size_t i = 0; i < count; ++i) {
    const Color32 k = black[i];
    // Worked pixel: 64 over black and 191 over white give a = 64 - 191 + 255 = 128, and the table
    // turns 64 into 255 x 64 / 128 = 127.5, rounded to 128. Red alone decides alpha for all three
    // channels.
    const int a = static_cast<int>(k.r) - static_cast<int>(white[i].r) + 255;
    // Zero means the background shows through fully (0 over black, 255 over white). There is no
    // colour to recover, and the division by a has no meaning.
    if (a <= 0) {
      out[i] = {0, 0, 0, 0};
      continue;
    }
    const uint8_t* row = table + static_cast<size_t>(a) * 256;
    out[i] = {row[k.r], row[k.g], row[k.b], static_cast<uint8_t>(std::min(a, 255))};
  }
}

// Used both to scale the group and to divide the measured extents. The two uses must agree, or the
// scale no longer cancels out in ComputeSizes. Without a smart object it is 1 on each axis.
Vector3 SmartObjectGeneratorTemplate45::SmartScale() const {
  const PlayObj* p = smartObject.get();
  Vector3 s = p ? p->transform()->localScale() : Vector3{1, 1, 1};
  // A flat smart object would make the group infinitely large.
  if (s.x == 0) s.x = 1;
  if (s.y == 0) s.y = 1;
  return s;
}

void SmartObjectGeneratorTemplate45::GenerateSmart(PlayObj* sObj,
                                                   std::vector<engine::Ref<SceneObject>> objects) {
  smartObject = sObj;
  items = std::move(objects);
  // Without a smart object there is no imgID, so nothing stored can be written or removed.
  if (!sObj) {
    engine::Debug::LogWarning("SmartObjectGenerator: no smart object; no composed image");
    return;
  }
  std::vector<SceneObject*> list;
  for (const auto& ref : items)
    if (SceneObject* o = ref.get()) list.push_back(o);
  if (list.empty()) {
    SaveEmpty();
    return;
  }
  // Makes the target 2 x 768 = 1536 pixels high on any screen: a 1920 x 1080 screen gives about
  // 1.422 and a target of 2731 x 1536.
  multipler = engine::Screen::height() > 0 ? 2.0f * default_height / engine::Screen::height() : 2;

  auto* cam = gameObject()->AddComponent<engine::Camera>();
  cam->SetEnabled(true);
  cam->orthographic = true;
  cam->orthographicSize = 3.84f;
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = {0, 0, 0, 0};
  renderCamera = cam;

  SceneObject* group = SceneObject::Create("smartGenerator");
  Transform* g = group->transform();
  g->SetPosition(sObj->transform()->position());
  auto in_list = [&](const Transform* t) {
    return t && std::find(list.begin(), list.end(), t->gameObject()) != list.end();
  };
  // An object whose parent is also in the list stays under that parent and moves with it, so the
  // hierarchy between listed objects survives.
  for (SceneObject* o : list)
    if (!in_list(o->transform()->parent())) o->transform()->SetParent(g, true);

  const Vector3 e = sObj->transform()->eulerAngles();
  const Vector3 s = SmartScale();
  MoveToLayer(g, kRenderLayer);
  // Objects that were inactive are woken with their sprite or mesh renderer already off, so waking
  // them does not make them appear in the capture.
  for (SceneObject* o : list) {
    if (o->activeSelf()) continue;
    if (auto* sr = o->GetComponent<engine::SpriteRenderer>())
      sr->SetEnabled(false);
    else if (auto* mr = o->GetComponent<engine::MeshRenderer>())
      mr->SetEnabled(false);
    o->SetActive(true);
  }
  const Vector3 kept = g->localScale();
  // A smart object at scale 2 puts the group at 0.25, one at scale 0.5 puts it at 1. The old scale
  // is kept for restoring after the capture.
  g->SetLocalScale({kept.x / (2 * s.x), kept.y / (2 * s.y), 1});
  // Turns the group against the smart object: one rotated by 30 degrees about z turns it by -30,
  // so the picture is taken in the smart object's own frame.
  g->SetLocalRotation(g->localRotation() * engine::Quaternion::Euler(-e.x, -e.y, -e.z));

  // Must run while the group has its capture pose, and before GenerateSmartObj, which reads
  // combinedBounds and smartBounds.
  combinedBounds = CalculateLocalBounds(group);
  GenerateSmartObj(group);

  g->SetLocalScale(kept);
  g->SetLocalEulerAngles({0, 0, 0});
  MoveToLayer(g, kRestLayer);
}

Bounds SmartObjectGeneratorTemplate45::CalculateLocalBounds(SceneObject* smart) {
  Transform* g = smart->transform();
  const engine::Quaternion rotation = g->localRotation();
  // Boxes are added with the group unrotated; the rotation goes back on before the composite is
  // created and measured.
  g->SetLocalRotation(engine::Quaternion::identity());
  for (Transform* child : g->children()) {
    // Removed at once, not at the end of the frame, since the bounds are read later in this same
    // call.
    if (auto* body = child->GetComponent<engine::Rigidbody2D>()) engine::DestroyImmediate(body);
    auto* box = child->GetComponent<engine::BoxCollider2D>();
    if (!box) box = child->gameObject()->AddComponent<engine::BoxCollider2D>();
    if (child->GetComponent<engine::SkeletonAnimation>())
      box->SetSize(box->size * kSkeletalBoxScale);
    box->used_by_composite = true;
  }
  g->SetLocalRotation(rotation);

  auto* composite = smart->AddComponent<engine::CompositeCollider2D>();
  smartBounds = composite;
  if (auto* body = smart->GetComponent<engine::Rigidbody2D>()) {
    // Keeps physics from moving the group while it is measured and captured.
    body->body_type = engine::RigidbodyType2D::Kinematic;
    body->simulated = false;
  }
  const Bounds b = composite->bounds();
  const Vector3 o = g->position();
  // Stored before the picture size is known. If GenerateSmartObj then finds nothing to draw,
  // SaveEmpty deletes both keys again. A centre at (3.5, 1) with the group at (3, 1) stores 0.5
  // and 0.
  SaveCenterDifference({b.center.x - o.x, b.center.y - o.y});
  const Vector3 s = SmartScale();
  Bounds out;
  out.center = b.center - o;
  out.extents = {b.extents.x / s.x, b.extents.y / s.y, b.extents.z};
  return out;
}

void SmartObjectGeneratorTemplate45::GenerateSmartObj(SceneObject* smartObjectGenerator) {
  engine::Camera* cam = renderCamera.get();
  if (!cam) return;
  // The capture target, multipler times the screen; pooled, as one scene's
  // end after another asks for the same size.
  auto temporary = engine::RenderTexture::GetTemporary(
      RoundEven(multipler * engine::Screen::width()), RoundEven(multipler * engine::Screen::height()),
      24);
  cam->targetTexture = temporary;
  cam->cullingMask = 1 << kRenderLayer;

  const engine::CameraClearFlags kept_clear = cam->clearFlags;
  const Vector3 group_scale = smartObjectGenerator->transform()->localScale();
  // Read after the target is attached and before the pixel rectangle shrinks, so these are the
  // full target's dimensions.
  const int pw = cam->pixelWidth(), ph = cam->pixelHeight();
  const Sizes z = ComputeSizes(combinedBounds.extents, group_scale, pw, ph);
  // The captured width can reach 0 even when the wanted one does not: 1 x 4000 against 1536 rows
  // gives 0.384, rounded to 0.
  if (z.w <= 0 || z.h <= 0 || z.cw <= 0 || z.ch <= 0) {
    engine::RenderTexture::ReleaseTemporary(temporary);
    cam->targetTexture = nullptr;
    cam->SetEnabled(false);
    SaveEmpty();
    return;
  }
  cam->SetPixelRect({0, 0, static_cast<float>(z.cw), static_cast<float>(z.ch)});
  cam->orthographicSize = z.orthographicSize;

  const Bounds b = smartBounds ? smartBounds->bounds() : Bounds{};
  const float so = cam->orthographicSize, a = cam->aspect();
  // Pins the view to the right and lower edges of the world bounds, as so x a and so are its half
  // width and half height. If the width was cut to the target, the left part falls outside.
  cam->transform()->SetPosition(
      {b.center.x + b.extents.x - so * a, b.center.y - b.extents.y + so, -9});

  auto black = engine::Texture2D::Create(z.cw, z.ch);
  auto white = engine::Texture2D::Create(z.cw, z.ch);
  // ReadPixels takes its pixels from the active target, so this comes before both reads.
  engine::RenderTexture::SetActive(temporary);
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  const engine::Rect capture{0, 0, static_cast<float>(z.cw), static_cast<float>(z.ch)};
  cam->backgroundColor = {0, 0, 0, 1};
  cam->Render();
  black->ReadPixels(capture, 0, 0);
  black->Apply();
  // Only the background differs between the two renders; RecoverAlpha depends on that, so nothing
  // may move between them.
  cam->backgroundColor = {1, 1, 1, 1};
  cam->Render();
  white->ReadPixels(capture, 0, 0);
  white->Apply();

  // Recovered in place over the white render: each pixel is read before it is written.
  std::shared_ptr<engine::Texture2D> result = white;
  const size_t n = static_cast<size_t>(z.cw) * z.ch;
  RecoverAlpha(black->data(), white->data(), result->mutableData(), n);
  const Color32 marker{255, 255, 255, ToByte(kMarkerAlpha)};
  // Marks the first pixel of the second row, so it needs at least two rows. With 4 x 3 pixels the
  // two markers land on indices 4 and 10.
  if (static_cast<size_t>(z.cw) < n) result->mutableData()[z.cw] = marker;
  // The check also keeps n - 2 from wrapping round, since n is unsigned.
  if (n >= 2) result->mutableData()[n - 2] = marker;
  result->Apply();
  // Height alone decides: a capture shrunk to fit grows back to the wanted size, while one that
  // was merely cut in width keeps its captured size.
  if (result->height() != z.h) result = ResizeBilinear(*result, z.w, z.h);

  cam->clearFlags = kept_clear;
  engine::RenderTexture::ReleaseTemporary(temporary);
  engine::RenderTexture::SetActive(nullptr);
  cam->targetTexture = nullptr;
  cam->SetEnabled(false);
  SaveToFile(*result);
}

void SmartObjectGeneratorTemplate45::SaveToFile(const engine::Texture2D& texture) {
  const PlayObj* p = smartObject.get();
  if (!p) return;
  const std::string path = ImagePath(p->imgID);
  // The folder may not exist yet on the first save. A failed write is logged and the scene carries
  // on.
  engine::files::CreateDirectories(engine::Application::persistentDataPath() + "/smart");
  std::string error;
  if (!engine::files::WriteFileAtomic(path, texture.EncodeToPNG(), &error))
    engine::Debug::LogError("SmartObjectGenerator: cannot write " + path + ": " + error);
}

void SmartObjectGeneratorTemplate45::SaveCenterDifference(Vector2 _diff) {
  const PlayObj* p = smartObject.get();
  if (!p) return;
  const std::string key = OffsetKey(p->imgID);
  const auto& culture = WimoWORKS::CultureInfo::CurrentCulture();
  // The text follows the current culture, so whoever reads it back has to parse it the same way.
  WimoWORKS::SavedData::SetString(key + "_x", culture.FormatFloat(_diff.x));
  WimoWORKS::SavedData::SetString(key + "_y", culture.FormatFloat(_diff.y));
}

void SmartObjectGeneratorTemplate45::SaveEmpty() {
  const PlayObj* p = smartObject.get();
  if (!p) return;
  const std::string path = ImagePath(p->imgID);
  // A file that is already absent is no error, and the keys are deleted even if removing the file
  // fails.
  if (engine::files::Exists(path) && !engine::files::Remove(path))
    engine::Debug::LogError("SmartObjectGenerator: cannot remove " + path);
  const std::string key = OffsetKey(p->imgID);
  WimoWORKS::SavedData::DeleteKey(key + "_x");
  WimoWORKS::SavedData::DeleteKey(key + "_y");
}

}  // namespace game
