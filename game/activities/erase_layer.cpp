/*
 * Wears a cover picture away along the tool's path and measures how much has gone. Start builds
 * the mask and the erase camera first, because the completion check reuses that camera's position
 * and the texture chosen there. After that, Update runs the brush step and then one measuring step
 * in frames where the tool is held. lastToolPos and wasDrawing carry a stroke from frame to frame,
 * while currentBlock and blockProgress carry the measurement round the grid.
 */
#include "game/activities/erase_layer.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/layer_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/instantiate.h"
#include "game/activities/coin_system.h"
#include "game/activities/reveal_brush.h"
#include "game/activities/tool.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

engine::Camera* CameraCopy(const engine::SceneObject* original) {
  if (!original) return nullptr;
  engine::SceneObject* copy = engine::Instantiate(original);
  return copy ? copy->GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

void EraseLayer::GivePrefabs(std::shared_ptr<engine::Prefab> circle,
                             std::shared_ptr<engine::Prefab> rectangle,
                             const engine::SceneObject* completionCam,
                             const engine::SceneObject* EraseCam) {
  prefabDrawCircle = std::move(circle);
  prefabDrawRect = std::move(rectangle);
  // Set-up changes position, size and target texture on both cameras, so the layer works on its
  // own copies and leaves the originals alone.
  completionCamera = CameraCopy(completionCam);
  eraseCamera = CameraCopy(EraseCam);
}

void EraseLayer::Start() {
  gameObject()->layer = kLayer;
  meshRend = GetComponent<engine::MeshRenderer>();
  if (useSound) {
    auto* s = gameObject()->AddComponent<engine::AudioSource>();
    s->clip = useSound;
    s->loop = true;
    s->volume = useSoundsVolume;
    s->play_on_awake = false;
    s->Stop();
    use_source_ = s;
  }
  SetupErase();
  if (ready_) SetupCompletionCheck();
}

void EraseLayer::SetupErase() {
  const std::string who = "EraseLayer '" + gameObject()->name() + "': ";
  engine::SpriteRenderer* cover =
      referenceSprite ? referenceSprite->GetComponent<engine::SpriteRenderer>() : nullptr;
  // Leaving here keeps ready_ false, which also skips the completion set-up and turns Update into
  // a no-op.
  if (!cover || !cover->sprite || !cover->sprite->texture()) {
    engine::Debug::LogWarning(who + "no cover sprite; the layer does nothing");
    return;
  }
  texture = cover->sprite->texture();
  tool = engine::SceneObject::FindObjectOfType<Tool>();
  if (tool) {
    // A tool found here overrides any size given through SetEraseSize; a toolScale of 0.5 gives
    // 50.
    eraseSize = tool->toolScale * 100;
    toolOffset = tool->areaOffset;
  }

  engine::Transform* t = transform();
  engine::Transform* c = referenceSprite->transform();
  t->SetLocalPosition(c->localPosition());
  // 100 texture pixels make one unit, so a 512 x 256 cover at scale 1 gives a layer scale of 5.12
  // x 2.56.
  Vector3 scale{texture->width() / 100.0f * c->localScale().x,
                texture->height() / 100.0f * c->localScale().y, 1};
  if (scale.x < 0) {
    // A mirrored cover: shown through a flipped copy on a layer facing forward.
    texture = reveal::ReadableCopy(*texture);
    // Flipping works in place, so it must act on the copy; the cover sprite's own texture may be
    // in use elsewhere.
    reveal::FlipTexture(*texture);
    scale.x = -scale.x;
  }
  t->SetLocalScale(scale);

  mask_ = engine::RenderTexture::Create(texture->width(), texture->height());
  mask_->Clear(engine::Color{0, 0, 0, 0});
  if (eraseCamera) {
    eraseCamera->gameObject()->SetActive(true);
    eraseCamera->transform()->SetLocalPosition(t->localPosition() + Vector3{0, 0, -10});
    eraseCamera->targetTexture = mask_;
    // An orthographic size is half the view height: a layer scale of 2.56 gives 1.28.
    eraseCamera->orthographicSize = scale.y / 2;
    eraseCamera->clearFlags = engine::CameraClearFlags::SolidColor;
  }
  referenceSprite->SetActive(false);
  if (meshRend && meshRend->sharedMaterial()) {
    const auto& m = meshRend->material();
    m->SetMainTexture(texture);
    m->SetTexture("_EraseTex", mask_);
  } else {
    engine::Debug::LogWarning(who + "no mesh renderer with a material; the cover is not drawn");
  }
  ready_ = true;
}

void EraseLayer::SetupCompletionCheck() {
  if (completionCamera) {
    if (eraseCamera)
      completionCamera->transform()->SetLocalPosition(eraseCamera->transform()->localPosition());
    completionCamera->orthographicSize = transform()->localScale().y / 2;
    completionTexture = engine::RenderTexture::Create(texture->width(), texture->height());
    completionCamera->targetTexture = completionTexture;
  }
  // A negative count becomes an empty list, which CheckProgress treats as nothing to measure.
  blockProgress.assign(static_cast<size_t>(std::max(0, maxBlockCount)), 0.0f);
  // The width becomes a float before the product, so a large picture cannot overflow int.
  completionTexturePixels = static_cast<float>(texture->width()) * texture->height();
}

void EraseLayer::Update() {
  if (!ready_) return;
  // Without clearing, the camera keeps earlier paint in the mask; a solid clear would wipe it on
  // each render.
  if (eraseCamera) eraseCamera->clearFlags = engine::CameraClearFlags::Nothing;
  if (!tool) {
    reveal::WarnOnce(warned_tool_,
                     "EraseLayer '" + gameObject()->name() + "': no tool in the scene");
    return;
  }
  if (tool->active) {
    Draw();
    if (!isDone) CheckProgress();
  } else {
    // Ends the stroke, so the next one starts with a disc alone and no bar joins it to the old
    // position.
    wasDrawing = false;
  }
}

void EraseLayer::Draw() {
  const Vector3 at = tool->transform()->position();
  const Vector2 point{at.x + toolOffset.x, at.y + toolOffset.y};
  const float dx = point.x - lastToolPos.x, dy = point.y - lastToolPos.y;
  // lastToolPos stays put on a short move, so slow movement adds up over frames until it passes
  // the threshold.
  if (std::sqrt(dx * dx + dy * dy) <= reveal::kMinMove) return;
  if (!wasDrawing) lastToolPos = point;
  if (!prefabDrawCircle || !prefabDrawRect || !eraseCamera) {
    reveal::WarnOnce(warned_stamps_,
                     "EraseLayer '" + gameObject()->name() +
                         "': no stamp templates or erase camera; nothing is scratched");
  } else {
    reveal::Place(*prefabDrawCircle, reveal::Disc(point, eraseSize, eraseTextureSize));
    // Discs alone would leave gaps on fast moves; going from (0,0) to (3,4), the bar bridges the 5
    // units between.
    if (wasDrawing)
      reveal::Place(*prefabDrawRect, reveal::Bar(lastToolPos, point, eraseSize, eraseTextureSize));
  }
  lastToolPos = point;
  wasDrawing = true;
}

void EraseLayer::CheckProgress() {
  if (!completionTexture || blockProgress.empty()) {
    reveal::WarnOnce(warned_check_, "EraseLayer '" + gameObject()->name() +
                                        "': no completion camera; the layer never completes");
    return;
  }
  // With maxBlockCount 9 the side is 3, and a full pass over the picture takes nine measuring
  // frames.
  const int side = static_cast<int>(std::sqrt(static_cast<float>(maxBlockCount)));
  if (side <= 0) return;
  const int bw = completionTexture->width() / side, bh = completionTexture->height() / side;
  if (currentBlock >= static_cast<int>(blockProgress.size())) currentBlock = 0;
  const int x0 = (currentBlock % side) * bw, y0 = (currentBlock / side) * bh;
  // Dark means a grey level 0.299 r + 0.587 g + 0.114 b below the sensitivity,
  // in 8-bit units times 1000 so the sum stays whole.
  const double limit = grayscaleSensitivity * 255000.0;
  int count = 0;
  // The height test is needed when maxBlockCount is not a square: 10 still gives side 3, and block
  // 9 then starts at row 3 x bh, which can lie at or past the last row.
  for (int y = y0; y < y0 + bh && y < completionTexture->height(); ++y) {
    const engine::Color32* row = completionTexture->Row(y);
    for (int x = x0; x < x0 + bw; ++x) {
      const engine::Color32 p = row[x];
      // At sensitivity 0.1 the limit is about 25500: a grey of 25 sums to 25000 and counts, a grey
      // of 26 sums to 26000 and does not.
      if (299 * p.r + 587 * p.g + 114 * p.b < limit) ++count;
    }
  }
  const float value = count / completionTexturePixels;
  // Swapping the block's old share for its new one keeps the total right without rescanning the
  // rest. If a block goes from 0.05 to 0.11, a total of 0.40 becomes 0.46.
  completedProgress = completedProgress - blockProgress[currentBlock] + value;
  blockProgress[currentBlock] = value;
  currentBlock = (currentBlock + 1) % static_cast<int>(blockProgress.size());
  if (completedProgress >= completionThresh) {
    if (meshRend) meshRend->SetEnabled(false);
    // Update stops calling this method once the flag is set, which is what keeps the coins from
    // being paid again.
    isDone = true;
    if (CoinSystem* coins = CoinSystem::Current())
      coins->AddCoins(coinValue, transform()->position());
  }
}

// Clears just the one layer bit, 1 << 9 = 512, and leaves the camera's other layers as they were.
void Erase::Start() {
  if (engine::Camera* main = engine::Camera::main())
    main->cullingMask &= ~(1 << engine::LayerMask::kDraw);
}

}  // namespace game
