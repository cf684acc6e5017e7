/*
 * Lets the user paint or erase a picture with tools and fades the whole picture in once enough of
 * it is painted. A brush camera renders stamps into a mask texture that the layer's material
 * combines with the picture, and a second camera renders into a texture whose pixels are counted.
 * Start builds the textures and cameras, and nothing runs until that has succeeded. Each Update
 * picks the tool, places its stamps, checks one block of the picture and, after completion,
 * follows the fade.
 */
#include "game/activities/draw_layer.h"

#include <cmath>
#include <cstdint>

#include "engine/core/application.h"
#include "engine/core/layer_mask.h"
#include "engine/core/time.h"
#include "engine/scene/instantiate.h"
#include "game/activities/coin_system.h"
#include "game/activities/reveal_brush.h"
#include "game/activities/tool.h"
#include "game/animation/animation_settings.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/animation/scripted_animation_kinds.h"
#include "game/objects/play_obj.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// Gives the layer a camera of its own, so that its target and size can be changed without touching
// the original. Null when there is no original or the copy has no camera.
engine::Camera* CameraCopy(const engine::SceneObject* original) {
  if (!original) return nullptr;
  engine::SceneObject* copy = engine::Instantiate(original);
  return copy ? copy->GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

void DrawLayer::GivePrefabs(std::shared_ptr<engine::Prefab> drawCircle,
                            std::shared_ptr<engine::Prefab> drawRectangle,
                            std::shared_ptr<engine::Prefab> eraseCircle,
                            std::shared_ptr<engine::Prefab> eraseRectangle,
                            const engine::SceneObject* camera,
                            const engine::SceneObject* completionCam) {
  prefabDrawCircle = std::move(drawCircle);
  prefabDrawRect = std::move(drawRectangle);
  prefabEraseCircle = std::move(eraseCircle);
  prefabEraseRect = std::move(eraseRectangle);
  cam = CameraCopy(camera);
  // Kept inactive until SetupTextureAndCamera has given it the mask as its target.
  if (cam) cam->gameObject()->SetActive(false);
  completionCamera = CameraCopy(completionCam);
}

// Prepares the closing fade on the picture object, adding an animation controller when it has
// none.
void DrawLayer::Awake() {
  if (!referenceSprite) return;
  playObj = referenceSprite->GetComponent<PlayObj>();
  auto* controller = referenceSprite->GetComponent<ScriptedAnimationController>();
  if (!controller) controller = referenceSprite->AddComponent<ScriptedAnimationController>();
  std::shared_ptr<ScriptedAnimation> fade =
      ScriptedAnimationKinds::Create(ScriptedAnimationKinds::KindName("fade"));
  if (!fade) return;
  auto settings = std::make_shared<AnimationSettings>("fade", "interactive_ani", 1.2f, 100.0f, 1.0f,
                                                      0.0f, false, false, true, false, Vector2{},
                                                      Vector2{}, Vector2{});
  // The slot has to be the one that PlayFadeInAnimation triggers and whose percentage Update
  // reads.
  settings->slot = PlayObjEvent::INTERACTIVE;
  fade->SetSettings(std::move(settings));
  controller->SetAnimation(PlayObjEvent::INTERACTIVE, std::move(fade));
}

void DrawLayer::Start() {
  gameObject()->layer = kLayer;
  meshRend = GetComponent<engine::MeshRenderer>();
  // Collected once, so a tool created later is not noticed by this layer.
  for (Tool* t : engine::SceneObject::FindObjectsOfType<Tool>()) allTools.emplace_back(t);
  if (useSound) {
    auto* s = gameObject()->AddComponent<engine::AudioSource>();
    s->clip = useSound;
    s->loop = true;
    s->volume = useSoundVolume;
    s->play_on_awake = false;
    use_source_ = s;
  }
  SetupTextureAndCamera();
  if (ready_) SetupCompletionCheck();
}

// Any early return leaves ready_ false, which keeps Update and the completion check from running
// on missing textures.
void DrawLayer::SetupTextureAndCamera() {
  const std::string who = "DrawLayer '" + gameObject()->name() + "': ";
  layerSpriteRenderer =
      referenceSprite ? referenceSprite->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!layerSpriteRenderer || !layerSpriteRenderer->sprite ||
      !layerSpriteRenderer->sprite->texture()) {
    engine::Debug::LogWarning(who + "no picture sprite; the layer does nothing");
    return;
  }
  texture = layerSpriteRenderer->sprite->texture();
  // CheckProgress reads alpha values from this copy on the CPU.
  refTex = reveal::ReadableCopy(*texture);

  engine::Transform* t = transform();
  engine::Transform* p = referenceSprite->transform();
  t->SetLocalPosition(p->localPosition());
  t->SetLocalRotation(p->localRotation());
  // Lays the layer exactly over the picture at 100 pixels to a unit: a 512 by 256 texture at scale
  // 1 gives 5.12 by 2.56.
  t->SetLocalScale({texture->width() / 100.0f * p->localScale().x,
                    texture->height() / 100.0f * p->localScale().y, 1});

  mask_ = engine::RenderTexture::Create(texture->width(), texture->height());
  // Starts fully transparent, which stands for nothing painted yet.
  mask_->Clear(engine::Color{0, 0, 0, 0});
  if (cam) {
    cam->gameObject()->SetActive(true);
    cam->transform()->SetLocalPosition(t->localPosition() + Vector3{0, 0, -10});
    cam->transform()->SetLocalRotation(t->localRotation());
    cam->targetTexture = mask_;
    // An orthographic size is half the visible height: a layer 2.56 high needs 1.28. The view then
    // covers the layer and each mask pixel lies over its picture pixel.
    cam->orthographicSize = t->localScale().y / 2;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
  }
  // Hidden from here on, because the layer's material draws the picture through the mask.
  // PlayFadeInAnimation shows the object again.
  referenceSprite->SetActive(false);
  if (meshRend && meshRend->sharedMaterial()) {
    const auto& m = meshRend->material();
    m->SetTexture("_ReplaceTex", texture);
    m->SetTexture("_EraseTex", mask_);
  } else {
    engine::Debug::LogWarning(who + "no mesh renderer with a material; the picture is not drawn");
  }
  ready_ = true;
}

void DrawLayer::SetupCompletionCheck() {
  if (completionCamera) {
    if (cam) completionCamera->transform()->SetLocalPosition(cam->transform()->localPosition());
    // The same framing as the brush camera, so that pixel (x, y) of the completion texture belongs
    // to pixel (x, y) of the picture.
    completionCamera->orthographicSize = transform()->localScale().y / 2;
    completionCamera->transform()->SetLocalRotation(referenceSprite->transform()->localRotation());
    completionTexture = engine::RenderTexture::Create(texture->width(), texture->height());
    completionCamera->targetTexture = completionTexture;
  }
  // A resolution of 0 leaves the list empty, and CheckProgress then stops with its warning.
  blockProgress.assign(static_cast<size_t>(std::max(0, blocksResolution * blocksResolution)), 0.0f);
}

// The first active tool in the list wins. Its size and offset are read again each frame, so
// changes to them take effect while drawing.
void DrawLayer::FindActiveTool() {
  activeTool.reset();
  for (const engine::Ref<Tool>& t : allTools) {
    if (t && t->active) {
      activeTool = t;
      drawSize = t->toolScale * 100;
      toolOffset = t->areaOffset;
      break;
    }
  }
  // With no tool in use the brush camera is off and the mask keeps what it has.
  if (cam) cam->SetEnabled(static_cast<bool>(activeTool));
}

void DrawLayer::Update() {
  if (!ready_) return;
  // Stamps must add up over the frames; a camera that cleared its target would leave just the
  // latest ones in the mask.
  if (cam) cam->clearFlags = engine::CameraClearFlags::Nothing;
  FindActiveTool();
  if (activeTool) {
    // A tool whose relation differs from the layer's erases here, and the camera then sees the
    // erase stamps alone.
    isErasing = activeTool->layerRelation != toolRelation;
    if (cam)
      cam->cullingMask =
          isErasing ? engine::LayerMask::GetMask({"Erase"}) : engine::LayerMask::GetMask({"Draw"});
    Draw();
  } else {
    // The next stroke then starts with a lone disc instead of a bar drawn from where the last one
    // ended.
    wasDrawing = false;
  }
  if (!isDone && shouldCheckIfDone) CheckProgress();
  if (playingFadeAnimation && playObj) {
    // The picture's renderer stays off until the fade has reached 10 percent, then is switched on;
    // at 100 the layer is done.
    const int p = playObj->AnimationSlotCompletedPercentage(PlayObjEvent::INTERACTIVE);
    if (p != 100 && p >= 10 && layerSpriteRenderer && !layerSpriteRenderer->enabled())
      layerSpriteRenderer->SetEnabled(true);
    else if (p >= 100)
      isDone = true;
  } else if (playingFadeAnimation) {
    isDone = true;  // no play object to fade: the picture is simply shown
    if (layerSpriteRenderer) layerSpriteRenderer->SetEnabled(true);
  }
}

void DrawLayer::Draw() {
  const Vector3 at = activeTool->transform()->position();
  const Vector2 point{at.x + toolOffset.x, at.y + toolOffset.y};
  const float dx = point.x - lastToolPos.x, dy = point.y - lastToolPos.y;
  // lastToolPos is left alone on this return, so slow movement adds up until it is far enough for
  // a stamp, and a resting tool places none.
  if (std::sqrt(dx * dx + dy * dy) <= reveal::kMinMove) return;
  if (!wasDrawing) lastToolPos = point;
  const auto& disc = isErasing ? prefabEraseCircle : prefabDrawCircle;
  const auto& bar = isErasing ? prefabEraseRect : prefabDrawRect;
  const float shrink = isErasing ? kEraseShrink : 1.0f;
  if (!disc || !bar || !cam) {
    reveal::WarnOnce(warned_stamps_,
                     "DrawLayer '" + gameObject()->name() +
                         "': no stamp templates or brush camera; nothing is painted");
  } else {
    // The disc covers the tool's own place and the bar fills the stretch since the last stamp, so
    // a fast stroke has no gaps.
    reveal::Place(*disc, reveal::Disc(point, drawSize, textureSize, shrink));
    if (wasDrawing)
      reveal::Place(*bar, reveal::Bar(lastToolPos, point, drawSize, textureSize, shrink));
  }
  lastToolPos = point;
  wasDrawing = true;
}

// Measures a single block per call to spread the cost: a resolution of 4 needs 16 frames for a
// full pass. completedProgress is kept as the running total of the block values.
void DrawLayer::CheckProgress() {
  // Completion sets this flag, so the coins are paid once.
  if (playingFadeAnimation) return;
  if (!completionTexture || blockProgress.empty() || blocksResolution <= 0) {
    reveal::WarnOnce(warned_check_, "DrawLayer '" + gameObject()->name() +
                                        "': no completion camera; the layer never completes");
    return;
  }
  const int res = blocksResolution;
  // Whole-number division: 130 pixels in 4 blocks give 32 each, and the last 2 columns belong to
  // no block.
  const int bw = refTex->width() / res, bh = refTex->height() / res;
  // Blocks are numbered row by row. At resolution 4 with blocks 32 wide, block 6 is column 2 of
  // row 1 and starts at x 64.
  const int x0 = (currentBlock % res) * bw, y0 = (currentBlock / res) * bh;
  // Which pixels of the picture are seen (alpha above 0), a byte each, and
  // how many per block: made again when the picture or the grid changes.
  if (seen_of_ != refTex.get() || seen_version_ != refTex->version() || seen_res_ != res) {
    seen_of_ = refTex.get();
    seen_version_ = refTex->version();
    seen_res_ = res;
    const int w = refTex->width(), h = refTex->height();
    seen_.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      const engine::Color32* row = refTex->Row(y);
      for (int x = 0; x < w; ++x) seen_[static_cast<size_t>(y) * w + x] = row[x].a != 0;
    }
    seen_count_.assign(static_cast<size_t>(res) * res, 0);
    // The totals depend on the picture and the grid alone, so they are counted here once instead
    // of on each visit.
    for (int b = 0; b < res * res; ++b)
      for (int y = (b / res) * bh; y < (b / res + 1) * bh; ++y)
        for (int x = (b % res) * bw; x < (b % res + 1) * bw; ++x)
          seen_count_[b] += seen_[static_cast<size_t>(y) * w + x];
  }
  const int n = seen_count_[currentBlock];
  int k = 0;
  for (int y = y0; y < y0 + bh; ++y) {
    const uint8_t* seen = seen_.data() + static_cast<size_t>(y) * refTex->width() + x0;
    const engine::Color32* got = completionTexture->Row(y) + x0;
    // Both operands are 0 or 1, so k counts the pixels that are visible in the picture and also
    // painted.
    for (int x = 0; x < bw; ++x) k += seen[x] & (got[x].a != 0);  // vectorizes
  }
  float& block = blockProgress[currentBlock];
  if (n > 0) {
    const float value = k / (n * kBlockFull);
    // Swaps the block's old value for the new one: a total of 3.0 with a block going from 0.2 to
    // 0.5 becomes 3.3. Erasing lowers it in the same way.
    completedProgress = completedProgress - block + value;
    block = value;
  } else if (block < 0.5f) {
    // A block with no visible pixels counts as finished. Its value of 1 fails the test above on
    // later passes, so it is added once.
    block = 1;
    completedProgress += 1;
  }
  currentBlock = (currentBlock + 1) % static_cast<int>(blockProgress.size());
  // The goal is counted in blocks: a threshold of 0.9 at resolution 4 asks for 14.4 of 16.
  const float goal = completionThresh * static_cast<float>(res * res);
  if (completedProgress >= goal) {
    PlayFadeInAnimation();
    if (CoinSystem* coins = CoinSystem::Current())
      coins->AddCoins(coinValue, transform()->position());
  } else if (goal - completedProgress < kSelfCompletion) {
    // Near the goal, time fills in the rest at one block a second, so a gap of 0.3 closes in about
    // 0.3 seconds even without more painting. Later block updates add differences only and keep
    // this extra.
    completedProgress += engine::Time::deltaTime();
  }
}

void DrawLayer::PlayFadeInAnimation() {
  if (playObj) playObj->TriggerEvent(PlayObjEvent::INTERACTIVE);
  playingFadeAnimation = true;
  // Switched off before the object is activated, so the full picture does not show ahead of the
  // fade. Update turns it on again.
  if (layerSpriteRenderer) layerSpriteRenderer->SetEnabled(false);
  if (referenceSprite) referenceSprite->SetActive(true);
}

void Draw::Start() {
  // Takes the two stamp layers out of the main camera's view; the stamps are meant for the brush
  // camera and would otherwise appear in the scene. Other layers keep their bits.
  if (engine::Camera* main = engine::Camera::main())
    main->cullingMask &= ~((1 << engine::LayerMask::kDraw) | (1 << engine::LayerMask::kErase));
}

}  // namespace game
