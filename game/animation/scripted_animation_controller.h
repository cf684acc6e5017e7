#pragma once
// Gives one scene object its scripted animations: a list of slots, each an
// event key with one animation. The play object plays the slot of an event
// when it happens and once per frame calls Animate, which advances the
// running slots and sums their poses into `frameData`. The controller itself
// writes only the sprite's (or skeleton's) alpha and, through the object's
// MaskedObject, the mask rectangle; the play object applies the rest.
//
// At creation (Awake) every authored animation is replaced by its own copy,
// so objects sharing authored animations never share progress, and an END
// slot is posed at its start (paused) until it is played. Operations on a
// key without a slot do nothing. Main thread only.

#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "engine/animation/skeleton_animation.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "game/animation/animation_data.h"
#include "game/animation/scripted_animation_slot.h"

namespace game {

class ScriptedAnimationController : public engine::Component {
 public:
  std::vector<ScriptedAnimationSlot>& animationsSlots() { return m_animationsSlots; }
  void SetAnimationsSlots(std::vector<ScriptedAnimationSlot> slots) {
    m_animationsSlots = std::move(slots);
  }
  const AnimationData& frameData() const { return m_data; }

  // Files the animation under its settings' slot.
  void SetAnimation(std::shared_ptr<ScriptedAnimation> _animation);
  // Sets the animation's slot to the key; replaces the animation of the key's
  // slot, or appends a new slot. The next play initialises it.
  void SetAnimation(PlayObjEvent _key, std::shared_ptr<ScriptedAnimation> _animation);

  // Playing END first stops START.
  void PlayAnimationSlot(PlayObjEvent _slotKey);
  void StopAnimationSlot(PlayObjEvent _slotKey);
  void PauseAnimationSlot(PlayObjEvent _slotKey);
  // Play whatever the state; progress continues where it is.
  void ResumeAnimationSlot(PlayObjEvent _slotKey);
  // Writes the start pose; nothing starts.
  void PreheatAnimationSlot(PlayObjEvent _slotKey);
  int GetAnimationSlotCompletedPercentage(PlayObjEvent _slotKey) const;

  // Only a repeat of exactly 0 counts as looping.
  bool HasPlayingAnimations(bool _includeLooping = false) const;
  bool HasPlayingSlot(PlayObjEvent _slotKey, bool _includeLooping = false) const;
  bool HasPlayingExcept(bool _includeLooping, std::span<const PlayObjEvent> _exceptions) const;
  bool HasPlayingExcept(bool _includeLooping,
                        std::initializer_list<PlayObjEvent> _exceptions) const {
    return HasPlayingExcept(_includeLooping, std::span<const PlayObjEvent>(_exceptions));
  }

  // The per-frame step, called by the play object.
  void Animate();

  // The first slot of the key, or null.
  ScriptedAnimationSlot* FindSlot(PlayObjEvent key);
  const ScriptedAnimationSlot* FindSlot(PlayObjEvent key) const;

  void Awake() override;
  const char* TypeName() const override { return "ScriptedAnimationController"; }

  std::vector<ScriptedAnimationSlot> m_animationsSlots;
  AnimationData m_data;
  float m_startAlpha = 1;
  engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
  engine::Ref<engine::Renderer> m_mainRenderer;
  bool m_hasSpriteRenderer = false;
  engine::Ref<engine::SkeletonAnimation> m_skeletonAnimation;
  engine::Skeleton* skeleton() const;

 private:
  static bool Counts(const ScriptedAnimation& a, bool includeLooping);
  engine::Component* MainRendererComponent() const;
};

}  // namespace game
