/*
 * Keeps one shared pose, m_data, that is rebuilt from nothing every frame. Awake prepares the
 * slots and records the sprite's own alpha; the slot calls find an animation by key and change
 * only its playback state or start pose. Animate then advances what is playing, folds each
 * taking-part pose into m_data and writes the result out. Because alpha is scaled from the value
 * recorded in Awake, Awake has to run before the first Animate.
 */
#include "game/animation/scripted_animation_controller.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/animation/masked_object.h"

namespace game {

using Event = PlayObjEvent;
using State = ScriptedAnimation::PlaybackState;

void ScriptedAnimationController::Awake() {
  m_data.Reset();
  m_mainRenderer = GetComponent<engine::Renderer>();
  m_spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (m_spriteRenderer) {
    m_hasSpriteRenderer = true;
    m_startAlpha = m_spriteRenderer->color.a;
  }
  // Slots must be in place before this loop to get their own copy; an animation set later is used
  // as the very object passed in. A slot without an animation keeps its key and stays empty.
  for (ScriptedAnimationSlot& slot : m_animationsSlots) {
    std::shared_ptr<ScriptedAnimation> copy;
    if (slot.m_animation) copy = slot.m_animation->Copy();
    slot = ScriptedAnimationSlot(slot.m_key, std::move(copy));
  }
  for (ScriptedAnimationSlot& slot : m_animationsSlots) {
    if (!slot.m_animation) continue;
    slot.m_animation->Init(transform(), MainRendererComponent());
    // Animate with a step of 0 writes the first pose without moving time on, and Pause keeps the
    // slot among those Animate sums. The object therefore shows END's opening pose from the first
    // frame.
    if (slot.m_key == Event::END) {
      slot.m_animation->Animate(0, false);
      slot.m_animation->Pause();
    }
  }
  if (auto* sk = GetComponent<engine::SkeletonAnimation>()) {
    sk->Initialize(true);
    m_skeletonAnimation = sk;
  }
}

engine::Skeleton* ScriptedAnimationController::skeleton() const {
  auto* sk = m_skeletonAnimation.get();
  return sk ? sk->skeleton() : nullptr;
}

engine::Component* ScriptedAnimationController::MainRendererComponent() const {
  return m_mainRenderer.get();
}

ScriptedAnimationSlot* ScriptedAnimationController::FindSlot(Event key) {
  // With duplicate keys only the first slot is reachable by key, yet Animate still sums the later
  // ones.
  for (ScriptedAnimationSlot& s : m_animationsSlots)
    if (s.m_key == key) return &s;
  return nullptr;
}

const ScriptedAnimationSlot* ScriptedAnimationController::FindSlot(Event key) const {
  for (const ScriptedAnimationSlot& s : m_animationsSlots)
    if (s.m_key == key) return &s;
  return nullptr;
}

void ScriptedAnimationController::SetAnimation(std::shared_ptr<ScriptedAnimation> _animation) {
  if (!_animation) return;
  // The key is read before the call because argument order is unspecified: the move could
  // otherwise empty _animation before slot() is called on it.
  const Event key = _animation->slot();
  SetAnimation(key, std::move(_animation));
}

// A null animation is accepted: it empties the key's slot, or appends an empty one.
void ScriptedAnimationController::SetAnimation(Event _key,
                                               std::shared_ptr<ScriptedAnimation> _animation) {
  if (_animation) _animation->SetSlot(_key);
  if (ScriptedAnimationSlot* s = FindSlot(_key))
    s->SetAnimation(std::move(_animation));
  else
    m_animationsSlots.emplace_back(_key, std::move(_animation));
}

void ScriptedAnimationController::PlayAnimationSlot(Event _slotKey) {
  ScriptedAnimationSlot* s = FindSlot(_slotKey);
  if (!s) return;
  // This comes before the check for an animation, so an END slot that is empty still stops START.
  // With no END slot at all, START plays on.
  if (_slotKey == Event::END) StopAnimationSlot(Event::START);
  if (!s->m_animation) return;
  // The local pointer keeps the animation alive through Init and StartPlayback, even if a call
  // made from within them replaces the slot's animation.
  std::shared_ptr<ScriptedAnimation> a = s->m_animation;
  a->Init(transform(), MainRendererComponent());
  a->StartPlayback(true);
}

void ScriptedAnimationController::StopAnimationSlot(Event _slotKey) {
  if (ScriptedAnimationSlot* s = FindSlot(_slotKey))
    if (s->m_animation) s->m_animation->Stop();
}

void ScriptedAnimationController::PauseAnimationSlot(Event _slotKey) {
  if (ScriptedAnimationSlot* s = FindSlot(_slotKey))
    if (s->m_animation) s->m_animation->Pause();
}

void ScriptedAnimationController::ResumeAnimationSlot(Event _slotKey) {
  if (ScriptedAnimationSlot* s = FindSlot(_slotKey))
    if (s->m_animation) s->m_animation->Play();
}

void ScriptedAnimationController::PreheatAnimationSlot(Event _slotKey) {
  ScriptedAnimationSlot* s = FindSlot(_slotKey);
  if (!s || !s->m_animation) return;
  std::shared_ptr<ScriptedAnimation> a = s->m_animation;
  a->Init(transform(), MainRendererComponent());
  a->Preheat();
}

int ScriptedAnimationController::GetAnimationSlotCompletedPercentage(Event _slotKey) const {
  const ScriptedAnimationSlot* s = FindSlot(_slotKey);
  return s && s->m_animation ? s->m_animation->completedPercentage() : 0;
}

// Paused animations do not count. With includeLooping false, a playing animation with repeat 0 is
// ignored, while one with repeat 3 or -1 counts.
bool ScriptedAnimationController::Counts(const ScriptedAnimation& a, bool includeLooping) {
  return a.isPlaying() && (includeLooping || a.settings()->m_repeat != 0);
}

bool ScriptedAnimationController::HasPlayingAnimations(bool _includeLooping) const {
  return HasPlayingExcept(_includeLooping, std::span<const Event>());
}

bool ScriptedAnimationController::HasPlayingSlot(Event _slotKey, bool _includeLooping) const {
  const ScriptedAnimationSlot* s = FindSlot(_slotKey);
  return s && s->m_animation && Counts(*s->m_animation, _includeLooping);
}

bool ScriptedAnimationController::HasPlayingExcept(bool _includeLooping,
                                                   std::span<const Event> _exceptions) const {
  for (const ScriptedAnimationSlot& s : m_animationsSlots) {
    if (!s.m_animation) continue;
    if (std::find(_exceptions.begin(), _exceptions.end(), s.m_key) != _exceptions.end()) continue;
    if (Counts(*s.m_animation, _includeLooping)) return true;
  }
  return false;
}

void ScriptedAnimationController::Animate() {
  using P = AnimationData::Property;
  m_data.Reset();
  const float dt = engine::Time::deltaTime();
  // By index: an animation's hooks may add slots to this controller.
  for (size_t i = 0; i < m_animationsSlots.size(); ++i) {
    // Holding a copy keeps the animation alive until its pose is summed, even if a hook replaces
    // it or growth of the vector moves the slots. A slot appended by a hook is reached in this
    // same pass, since the size is read again each round.
    std::shared_ptr<ScriptedAnimation> a = m_animationsSlots[i].m_animation;
    if (!a) continue;
    const State st = a->state();
    // The state is read before advancing, so an animation that finishes in this step still adds
    // its last pose this frame. From the next frame on it takes part only with stay_active. Paused
    // ones add their pose without advancing.
    const bool takesPart =
        st == State::PLAYING || st == State::PAUSED || (st == State::FINISHED && a->stay_active);
    if (!takesPart) continue;
    if (st == State::PLAYING) a->Animate(dt, false);
    const AnimationFrame& f = a->progress();
    // Alpha multiplies while the other properties add, so slot order does not matter beyond
    // rounding: two fades at 0.5 together leave a quarter of the alpha.
    if (f.PropertyIsAffected(P::ALPHA)) m_data.SetAlpha(m_data.alpha() * f.alpha());
    if (f.PropertyIsAffected(P::ROTATION)) m_data.SetRotation(m_data.rotation() + f.rotation());
    if (f.PropertyIsAffected(P::POSITION)) m_data.SetPosition(m_data.position() + f.position());
    if (f.PropertyIsAffected(P::SCALE)) m_data.SetScale(m_data.scale() + f.scale());
    if (f.PropertyIsAffected(P::MASK)) {
      // Each rectangle is an offset, size included: {0, 0, 10, 10} plus {1, 0, -4, 0} gives {1, 0,
      // 6, 10}.
      const engine::Rect m = m_data.mask(), add = f.mask();
      m_data.SetMask({m.x + add.x, m.y + add.y, m.width + add.width, m.height + add.height});
    }
  }
  if (m_data.PropertyIsAffected(P::MASK))
    if (auto* masked = GetComponent<MaskedObject>()) masked->SetRect(m_data.mask());
  if (auto* sr = m_spriteRenderer.get()) {
    // Scaling the recorded alpha, not the current one, stops the fade from compounding: a start
    // alpha of 0.8 at 0.5 gives 0.4 every frame. Alpha that other code writes to the sprite is
    // overwritten here.
    sr->color.a = m_startAlpha * m_data.alpha();
  } else if (!m_hasSpriteRenderer) {
    // The flag from Awake tells an object that never had a sprite from one whose sprite is gone;
    // only the former fades its skeleton.
    if (engine::Skeleton* sk = skeleton()) sk->SetA(m_data.alpha());
  }
}

}  // namespace game
