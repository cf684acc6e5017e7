/*
 * Drives a visible object's pose, sounds, animations and touch reactions. Start prepares the
 * collider and the transform, copies the transform into the base pose, fits the object to the
 * screen and fires the first events. From then on Update writes the base pose plus the animation
 * offsets, and LateUpdate lays the press spring on top. Touches enter through the mouse hooks,
 * pass to the pointer methods and fan out through TriggerEvent to the spring, the animation slots,
 * the particles and the skeleton clips. Buttons have their base x and y converted to the camera's
 * space at the start.
 */
#include "game/objects/play_obj.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/animation/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "game/common/tool_lock_base.h"
#include "game/animation/scripted_animation_controller.h"
#include "game/audio/audio_player.h"
#include "game/common/scene_flow.h"
#include "game/common/screen_layout.h"
#include "game/particles/particle_preset_controller.h"
#include "kit/foundation/math_utils.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

using engine::Vector3;

namespace {

// Whole seconds since 1970-01-01 UTC through a 32-bit float, rounded down,
// as the writer of the visit records computes them.
int64_t UnixSecondsAsFloat() {
  // Between 2^30 and 2^31 seconds a float holds only multiples of 128, so present-day results move
  // in steps of 128 seconds. Differences from a record computed the same way are multiples of 128
  // too.
  const float seconds =
      static_cast<float>(static_cast<double>(engine::Time::UtcMilliseconds()) / 1000.0);
  return static_cast<int64_t>(std::floor(seconds));
}

// The first run of digits in `text`; empty when there is none.
std::string FirstDigits(const std::string& text) {
  // For "img12_b3" the first loop stops at the 1 and the second at the underscore, which gives
  // "12".
  size_t i = 0;
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  size_t j = i;
  while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
  return text.substr(i, j - i);
}

// The action names used in `skeletonAnimationsOnActionList`. Events outside this list, the touch
// events among them, give null and leave the skeleton alone.
const char* ActionName(PlayObj::Event key) {
  switch (key) {
    case PlayObj::Event::START:
      return "appear_ani";
    case PlayObj::Event::END:
      return "disappear_ani";
    case PlayObj::Event::IDLE:
      return "idle_ani";
    case PlayObj::Event::CLICK:
      return "click_ani";
    case PlayObj::Event::CORRECT:
      return "correct_ani";
    case PlayObj::Event::WRONG:
      return "wrong_ani";
    default:
      return nullptr;
  }
}

}  // namespace

// Defaulted here because the header only declares the classes its Ref members point to.
PlayObj::PlayObj() = default;
PlayObj::~PlayObj() = default;

// False as well while the object has no audio source, as before its first sound.
bool PlayObj::audioIsPlaying() const {
  return audioSource && audioSource->isPlaying();
}

// A controller added after the first frame is still found, because the lookup repeats until it
// succeeds. After that the flag stops further lookups, and the reference itself is tested on each
// call.
bool PlayObj::hasAnimator() {
  if (!m_hasAnimator) {
    if (auto* c = GetComponent<ScriptedAnimationController>()) {
      m_animationController = c;
      m_hasAnimator = true;
    }
  }
  return m_hasAnimator && m_animationController;
}

bool PlayObj::hasParticleController() {
  if (!m_hasParticleController) {
    if (auto* c = GetComponent<ParticlePresetController>()) {
      m_particleController = c;
      m_hasParticleController = true;
    }
  }
  return m_hasParticleController && m_particleController;
}

// ---------------------------------------------------------------- lifecycle

void PlayObj::Awake() {
  using K = AnimationCurve::Keyframe;
  // The curve overshoots to 1.05 halfway and dips to 0.85 before it settles at 1, which gives the
  // press its bounce.
  springCurve = AnimationCurve({K{0, 0}, K{0.5f, 1.05f}, K{0.8f, 0.85f}, K{1, 1}});
  toolLock = GetComponent<ToolLockBase>();
}

void PlayObj::Start() {
  engine::Transform* tr = transform();
  skeletonAnimation = GetComponent<engine::SkeletonAnimation>();

  // An object with a scene link must be pressable, so it gets a collider. With a mesh renderer it
  // is a box as large as the skeleton's bounds; otherwise a polygon collider is added only if
  // there is no collider yet.
  if (!sceneLink.empty()) {
    if (GetComponent<engine::MeshRenderer>()) {
      auto* box = gameObject()->AddComponent<engine::BoxCollider2D>();
      engine::Vector2 size;
      if (skeletonAnimation && skeletonAnimation->valid()) {
        Vector3 b = skeletonAnimation->GetBounds().size();
        size = {b.x, b.y};
      }
      box->size = size;
    } else if (!GetComponent<engine::Collider2D>()) {
      gameObject()->AddComponent<engine::PolygonCollider2D>();
    }
  }

  // Both sounds share one source and neither is forced, so the idle sound is passed over if the
  // source is already playing the start sound.
  PlaySound(startSound, false);
  PlaySound(idleSound, false);
  // Must come before the pose is read below: it shifts the transform itself, and a shift made
  // afterwards would be overwritten by the next apply.
  InitSmart();

  m_position = tr->position();
  m_scale = tr->localScale();
  m_eulerAngles = tr->eulerAngles();

  SetAlignment(alignment);

  // The object's name alone decides here whether it is a button. The search is case-sensitive:
  // "btn_play" matches, "Btn_play" does not.
  if (name().find("btn") != std::string::npos) {
    isButton = true;
    if (!clickSound.audioClip) {
      const auto& sounds = AudioPlayer::defaultSounds();
      clickSound.audioClip = sounds ? sounds->builderClick : nullptr;
      clickSound.audioVoulme = 1;
    }
    if (engine::Camera* cam = engine::Camera::main()) {
      // Only x and y become camera-local; z keeps its world value.
      Vector3 local = cam->transform()->InverseTransformPoint(m_position);
      m_position = {local.x, local.y, m_position.z};
    }
    // The new pose has to reach the transform before CarryFromNotch, which measures the sprite's
    // bounds and the transform's position.
    ApplyTransformValues();
    CarryFromNotch(nullptr);
  }

  TriggerEvent(Event::START);
  TriggerEvent(Event::IDLE);
  // Comes last so that a clip chosen from the saved visit replaces the one the two events may have
  // set.
  InitChangeFrame();
}

void PlayObj::Update() {
  ApplyTransformValues();
  // Follows the apply so that the lock sees this frame's pose.
  if (ToolLockBase* lock = toolLock.get()) lock->UpdatePosition();
}

void PlayObj::LateUpdate() {
  // The spring has to wait until Update has written the scale; added earlier, its offset would be
  // overwritten.
  UpdatePressSpring();
}

// ---------------------------------------------------------------- pose

void PlayObj::ApplyTransformValues() {
  engine::Transform* tr = transform();
  if (hasAnimator()) {
    ScriptedAnimationController* c = m_animationController.get();
    // Advances the animation first, so that the offsets read next belong to this frame.
    c->Animate();
    const AnimationData& d = c->frameData();
    const Vector3 offset = d.position();
    tr->SetPosition(m_position + offset);
    // Scale offsets are added, not multiplied: a base of 2 with an offset of 0.1 gives 2.1.
    tr->SetLocalScale(m_scale + d.scale());
    tr->SetEulerAngles({m_eulerAngles.x, m_eulerAngles.y, m_eulerAngles.z + d.rotation()});
    // For interface elements the base pose counts as a local position. This write has to follow
    // SetPosition, whose result it replaces.
    if (isGUIElement) tr->SetLocalPosition(m_position + offset);
  } else {
    tr->SetPosition(m_position);
    tr->SetLocalScale(m_scale);
    tr->SetEulerAngles(m_eulerAngles);
    if (isGUIElement) tr->SetLocalPosition({m_position.x, m_position.y, 1});
  }
}

void PlayObj::UpdatePressSpring() {
  const float dt = engine::Time::deltaTime();
  // Time runs forward while the button is held and backward after release. At the speed of 4 the
  // full way takes 0.25 seconds.
  animationTime += dt * animationSpeed * (isTouching ? 1.0f : -1.0f);
  animationTime = engine::Mathf::Clamp01(animationTime);
  // On release the curve is read from its far end and inverted, so that the way back bounces too:
  // time 1 gives 1 - curve(0) = 1, and time 0 gives 1 - curve(1) = 0.
  const float a = isTouching ? springCurve.Evaluate(animationTime)
                             : 1 - springCurve.Evaluate(1 - animationTime);
  // An object that is not pressed ends here, so its scale is not written a second time each frame.
  if (a == 0 && clickScale == 0 && lastScale == 0 && scaleVelocity == 0) return;  // at rest
  engine::Transform* tr = transform();
  Vector3 s = tr->localScale();
  // Half of the last offset is taken back before the new one is added. With a base scale of 1 and
  // the spring settled at -0.2, the scale written is 1 + 0.1 - 0.2 = 0.9.
  const float undo = 0.5f * lastScale;
  clickScale =
      engine::Mathf::SmoothDamp(clickScale, a * amplitude, scaleVelocity, kSpringSmoothTime,
                                std::numeric_limits<float>::infinity(), dt);
  tr->SetLocalScale({s.x - undo + clickScale, s.y - undo + clickScale, s.z - undo + clickScale});
  lastScale = clickScale;
}

// ---------------------------------------------------------------- events

void PlayObj::TryEnableInputFeedback(Event key) {
  if (!isButton) return;
  if (key == Event::TOUCH_START) isTouching = true;
  if (key == Event::TOUCH_END) isTouching = false;
}

// Passes one event to each part that can react. Missing controllers are skipped, and the skeleton
// follows only for events that have an action name.
void PlayObj::TriggerEvent(Event key) {
  TryEnableInputFeedback(key);
  if (hasAnimator()) m_animationController->PlayAnimationSlot(key);
  if (hasParticleController()) m_particleController->PlaySlot(key);
  if (skeletonAnimationsOnActionList.empty()) return;
  const char* action = ActionName(key);
  if (!action) return;
  std::vector<const std::vector<std::string>*> matches;
  // Entries need both an action and a clip name; shorter ones are ignored. Several entries for one
  // action are alternatives, of which one is picked at random. Without a match `clip` stays empty,
  // which SetSkeletonAnimation ignores.
  for (const auto& entry : skeletonAnimationsOnActionList)
    if (entry.size() >= 2 && entry[0] == action) matches.push_back(&entry);
  std::string clip;
  if (!matches.empty())
    clip = (*matches[engine::Random::Range(0, static_cast<int>(matches.size()))])[1];
  SetSkeletonAnimation(clip);
}

// The source is created with the first sound that has a clip and then reused, so an object plays
// one sound at a time. Without `force` a running sound is left to finish and the new one is
// dropped, not queued.
void PlayObj::PlaySound(const ApixSound& sound, bool force) {
  if (!sound.audioClip) return;
  if (!audioSource) {
    audioSource = gameObject()->AddComponent<engine::AudioSource>();
    audioSource->play_on_awake = false;
  }
  if (!audioSource->isPlaying() || force)
    AudioPlayer::PlayAudioClip(sound.audioClip, audioSource.get(), sound.audioVoulme,
                               sound.soundEndCheck, false);
}

void PlayObj::PlaySlotAnimation(Event slot) {
  if (hasAnimator()) m_animationController->PlayAnimationSlot(slot);
}

void PlayObj::ResumeSlotAnimation(Event slot) {
  if (hasAnimator()) m_animationController->ResumeAnimationSlot(slot);
}

void PlayObj::PauseSlotAnimation(Event slot) {
  if (hasAnimator()) m_animationController->PauseAnimationSlot(slot);
}

int PlayObj::AnimationSlotCompletedPercentage(Event slot) {
  if (!hasAnimator()) return 100;
  return m_animationController->GetAnimationSlotCompletedPercentage(slot);
}

void PlayObj::StopParticles(Event key) {
  if (hasParticleController()) m_particleController->StopSlot(key);
}

void PlayObj::StopParticle(Event key) {
  StopParticles(key);
}

// An inactive object counts as ended, so that a caller does not wait for animations on it. START,
// IDLE and INTERACTIVE are left out of the test, so an idle animation that is still playing does
// not hold up the result.
bool PlayObj::SoundAndAnimationsEnded() {
  if (audioIsPlaying()) return false;
  if (!gameObject()->activeInHierarchy() || !hasAnimator()) return true;
  return !m_animationController->HasPlayingExcept(false,
                                                  {Event::START, Event::IDLE, Event::INTERACTIVE});
}

// ---------------------------------------------------------------- skeleton

void PlayObj::SetSkeletonAnimation(const std::string& clip) {
  if (clip.empty() || !skeletonAnimation) return;
  // A mix time of 0 makes the new clip start at once instead of blending with the old one.
  if (skeletonAnimation->skeleton_data) skeletonAnimation->skeleton_data->default_mix = 0;
  skeletonAnimation->SetAnimationName(clip);
}

void PlayObj::AddSkeletonAnimationToQueue(const std::string& clip) {
  if (clip.empty() || !skeletonAnimation || !skeletonAnimation->state()) return;
  if (skeletonAnimation->skeleton_data) skeletonAnimation->skeleton_data->default_mix = 0;
  // Queued on track 0, without looping and without an extra delay.
  skeletonAnimation->state()->AddAnimation(0, clip, false, 0);
}

void PlayObj::PauseSkeletonAnimation(bool pause) {
  if (!skeletonAnimation || !skeletonAnimation->state()) return;
  // Time scale 0 freezes the clip where it is; resuming sets 1, whatever the scale was before.
  skeletonAnimation->state()->time_scale = pause ? 0.0f : 1.0f;
}

// ---------------------------------------------------------------- first frame

void PlayObj::InitSmart() {
  auto* sprite = GetComponent<engine::SpriteRenderer>();
  if (name() == "smart_obj") {
    // Without an ID the "smart_obj" object is made fully transparent, and in either case it takes
    // no saved offsets.
    if (drawIntoSmartByID.empty() && sprite) sprite->color = engine::Color(0, 0, 0, 0);
    return;
  }
  // For imgID 3 the keys are "resource_3_offset_x" and "resource_3_offset_y". One of them is
  // enough; the missing axis then gets no shift.
  const std::string key = "resource_" + std::to_string(imgID);
  const std::string key_x = key + "_offset_x";
  const std::string key_y = key + "_offset_y";
  const bool has_x = WimoWORKS::SavedData::HasKey(key_x);
  const bool has_y = WimoWORKS::SavedData::HasKey(key_y);
  if (!has_x && !has_y) return;

  engine::Transform* tr = transform();
  const Vector3 ls = tr->localScale();
  // The saved value is scaled by the object: "0.5" at a local scale of 1.5 shifts by 0.5 * 1.5 * 2
  // = 1.5 units. Text that is not a number falls back to 0.
  const float offset_x =
      has_x ? WimoWORKS::MathUtils::ParseFloat(WimoWORKS::SavedData::GetString(key_x), 0) * ls.x * 2
            : 0.0f;
  const float offset_y =
      has_y ? WimoWORKS::MathUtils::ParseFloat(WimoWORKS::SavedData::GetString(key_y), 0) * ls.y * 2
            : 0.0f;

  if (sprite && sprite->sprite && sprite->sprite->texture()) {
    // The saved picture is found by the number in the texture's name. With no digits, no file or
    // an image that fails to load, the sprite stays as it is, and the shift below still applies.
    const std::string digits = FirstDigits(sprite->sprite->texture()->name());
    const std::string path =
        engine::Application::persistentDataPath() + "/smart/smartObj_" + digits + ".png";
    std::optional<std::string> bytes;
    if (!digits.empty() && engine::files::Exists(path)) bytes = engine::files::ReadFile(path);
    if (bytes) {
      auto tex = engine::Texture2D::Create(2, 2);
      if (tex->LoadImage(*bytes)) {
        tex->SetName("smartObj_" + digits);
        sprite->sprite = engine::Sprite::Create(tex);
      }
    }
  }
  tr->SetPosition(tr->position() + Vector3(offset_x, offset_y, 0));
}

void PlayObj::InitChangeFrame() {
  const std::string key = "change_frame_scene_id_" + changeFrameOnScene;
  if (!WimoWORKS::SavedData::HasKey(key)) return;
  engine::SkeletonAnimation* sk = skeletonAnimation.get();
  if (!sk || !sk->skeleton_data || !sk->valid()) return;
  const auto& clips = sk->skeleton_data->animations;

  // With a time limit the record must read "<text>,<seconds>". A record without a comma or with
  // anything but a whole number after it leaves the clip alone. A limit of 0 skips the record's
  // content; its presence is enough.
  if (goToFirstFrameAfterMinutes != 0) {
    const std::string text = WimoWORKS::SavedData::GetString(key);
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return;
    int64_t visited = 0;
    const char* begin = text.data() + comma + 1;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(begin, end, visited);
    if (r.ec != std::errc() || r.ptr != end) return;  // not a whole number: leave the clip
    const int64_t passed = UnixSecondsAsFloat() - visited;
    // With a limit of 5 minutes (300 seconds), a difference of 384 returns to the first clip,
    // while 256 goes on to `changeFrameIndex`.
    if (static_cast<double>(passed) > static_cast<double>(goToFirstFrameAfterMinutes) * 60.0) {
      if (!clips.empty()) sk->SetAnimationName(clips.front().name);
      return;
    }
  }
  // The index counts from 1, so 1 is the first clip. 0 and numbers beyond the last clip change
  // nothing.
  if (changeFrameIndex >= 1 && static_cast<size_t>(changeFrameIndex) <= clips.size())
    sk->SetAnimationName(clips[static_cast<size_t>(changeFrameIndex - 1)].name);
}

// ---------------------------------------------------------------- screen layout

void PlayObj::SetAlignment(ObjectAlignment type) {
  alignment = type;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  // The shift is in screen pixels, so the position goes to screen space, moves there and comes
  // back. Only x of the base pose changes.
  const float shift = ScreenLayout::border_x * ScreenLayout::ratio;
  if (type == ObjectAlignment::ALIGN_RIGHT) {
    const Vector3 p = transform()->position();
    Vector3 screen = cam->WorldToScreenPoint(p);
    screen.x += shift;
    const Vector3 world = cam->ScreenToWorldPoint(screen);
    m_position = {world.x, p.y, p.z};
  } else if (type == ObjectAlignment::ALIGN_LEFT) {
    Vector3 screen = cam->WorldToScreenPoint(m_position);
    screen.x -= shift;
    m_position.x = cam->ScreenToWorldPoint(screen).x;
  }
}

void PlayObj::CarryFromNotch(const std::vector<engine::Rect>* cutouts) {
  if (!isButton) return;
  auto* sprite = GetComponent<engine::SpriteRenderer>();
  if (!sprite) return;
  // A zero vector means that no original position was authored. The base is then remembered once,
  // so that later calls start from the same place instead of adding shift to shift.
  if (originalLocalPosition.sqrMagnitude() < 1e-10f) originalLocalPosition = m_position;
  const std::vector<engine::Rect>& rects = cutouts ? *cutouts : engine::Screen::cutouts();
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  for (const engine::Rect& r : rects) {
    const engine::Bounds b = sprite->bounds();
    const Vector3 bmin = cam->WorldToScreenPoint(b.min());
    const Vector3 bmax = cam->WorldToScreenPoint(b.max());
    const float w = OverlapWidth(bmin, bmax, r);
    // Each rectangle starts again from the original position, so shifts do not add up and the last
    // rectangle decides the result.
    m_position = {originalLocalPosition.x, originalLocalPosition.y, 1.25f};
    if (w != 0) {
      Vector3 p = cam->WorldToScreenPoint(transform()->position());
      // A button moves toward the middle of the screen: right when it stands in the left half,
      // otherwise left.
      p.x = p.x < static_cast<float>(engine::Screen::width() / 2) ? p.x + w : p.x - w;
      m_position.x = cam->ScreenToWorldPoint(p).x;
      m_position.z = 1.25f;
      // Back into the camera's space, which a button's base position uses.
      m_position = cam->transform()->InverseTransformPoint(m_position);
    }
  }
}

float PlayObj::OverlapWidth(Vector3 bmin, Vector3 bmax, engine::Rect c) const {
  // Two spans overlap when one begins inside the other, so testing both lower edges is enough.
  const bool vertical =
      (bmax.y >= c.y && bmin.y <= c.y) || (bmin.y <= c.y + c.height && bmin.y >= c.y);
  const float right = c.x + c.width;
  // The four cases in turn: the cut-out covers the box's left edge, its right edge, the whole box,
  // or lies inside it.
  const bool horizontal = (c.x <= bmin.x && bmin.x < right && right <= bmax.x) ||
                          (bmin.x <= c.x && c.x < bmax.x && bmax.x <= right) ||
                          (c.x <= bmin.x && bmax.x <= right) || (bmin.x < c.x && right < bmax.x);
  if (!vertical || !horizontal) return 0;
  const float centre = (bmin.x + bmax.x) / 2;
  // The distance that brings the box clear of the cut-out, plus 3 pixels. On a screen 1000 wide, a
  // box from 20 to 120 and a cut-out from 0 to 60 give 60 - 20 + 3 = 43, so the box would start at
  // 63.
  const float w =
      centre < static_cast<float>(engine::Screen::width() / 2) ? right - bmin.x : bmax.x - c.x;
  return w + 3;
}

// ---------------------------------------------------------------- pointer

void PlayObj::OnPointerDown() {
  if (!inputAllowed) return;
  touchDistance = 0;
  TriggerEvent(Event::TOUCH_START);
}

void PlayObj::OnBeginDrag() {
  touchDistance = 0;
}

void PlayObj::OnDrag(engine::Vector2 delta) {
  // Adds up the path, not the distance from the start: 30 pixels right and 30 back count as 60.
  touchDistance += std::fabs(delta.x) + std::fabs(delta.y);
}

void PlayObj::OnPointerClick() {
  if (!inputAllowed) return;
  // A press that wandered too far was a drag. On a screen 1080 high, a path of 108 pixels is still
  // a click and a longer one is not.
  if (touchDistance > static_cast<float>(engine::Screen::height() / 10)) return;
  // The touch start sound only stands in when there is no click sound. Either one is forced, so
  // quick repeated clicks restart it.
  if (clickSound.audioClip)
    PlaySound(clickSound, true);
  else if (touchStartSound.audioClip)
    PlaySound(touchStartSound, true);
  TriggerEvent(Event::CLICK);
  if (!sceneLink.empty()) SceneFlow::TryLoadSceneViaTemplate(sceneLink);
  // Runs after the scene link has been handled; an object may have both.
  if (onClick) onClick();
}

void PlayObj::OnPointerUp() {
  if (!inputAllowed) return;
  TriggerEvent(Event::TOUCH_END);
}

void PlayObj::OnMouseDown() {
  m_dragging = false;
  OnPointerDown();
}

void PlayObj::OnMouseDrag() {
  const engine::Vector2 delta = engine::Input::pointerDelta();
  if (!m_dragging) {
    // A held pointer that has not moved is not yet a drag. The first movement begins one, which
    // resets the path before that movement is added.
    if (delta.x == 0 && delta.y == 0) return;
    m_dragging = true;
    OnBeginDrag();
  }
  OnDrag(delta);
}

void PlayObj::OnMouseUp() {
  m_dragging = false;
  OnPointerUp();
}

void PlayObj::OnMouseUpAsButton() {
  OnPointerClick();
}

}  // namespace game
