#pragma once
// Base of every animation kind: one animation's settings, its progress
// record and its playback (start, waits between cycles, advancing, cycle
// ends, repeats, finishing, stopping, pausing). A kind supplies its speed
// divisor, its Copy and the hooks that turn progress into a pose.
//
// An animation never moves its object: hooks write pose values into the
// progress record, which the controller sums. Main thread only.
//
// Normal use: construct (or Copy), Init, then per start Init and
// StartPlayback(true), then Animate(dt) once per frame while PLAYING, with
// the scaled frame time (engine::Time::deltaTime()).

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "game/animation/animation_frame.h"
#include "game/animation/animation_settings.h"

namespace game {

class ScriptedAnimation {
 public:
  enum class PlaybackState : int32_t {
    STOPPED = 0,
    PLAYING = 1,
    ACTIVE = 2,
    PAUSED = 3,
    FINISHED = 4
  };

  // Default settings, speed divisor 1.
  ScriptedAnimation();
  // Shares the given settings (not copied).
  explicit ScriptedAnimation(std::shared_ptr<AnimationSettings> _settings);
  virtual ~ScriptedAnimation() = default;
  ScriptedAnimation(const ScriptedAnimation&) = delete;
  ScriptedAnimation& operator=(const ScriptedAnimation&) = delete;

  // Virtual operations, in slot order.
  virtual std::unique_ptr<ScriptedAnimation> Copy() const;
  virtual void StartPlayback(bool _stayActive);
  virtual void Play() { m_state = PlaybackState::PLAYING; }
  virtual void Activate() { m_state = PlaybackState::ACTIVE; }
  virtual void Preheat();
  virtual void SetInitValues() {}
  virtual void SetStartValues() {}
  virtual void SetCycleValues() {}
  virtual void SetCycleEndValues() {}
  virtual void SetEndValues() {}
  virtual void Animate(float _deltaTime, bool _force = false);
  virtual void PlayCurrentFrame(float _deltaTime = 0) { (void)_deltaTime; }
  virtual void Stop();
  virtual void Pause() { m_state = PlaybackState::PAUSED; }

  // Fresh progress record from the settings; restarts a PLAYING animation.
  // `_mainRenderer` is the object's renderer component (may be null).
  void Init(engine::Transform* _mainTransform = nullptr,
            engine::Component* _mainRenderer = nullptr);
  void SetMainTransform(engine::Transform* _transform) { m_mainTransform = _transform; }
  void SetMainRenderer(engine::Component* _renderer) { m_mainRenderer = _renderer; }
  void ForceFinish() { m_progress.m_completed = 1; }
  void ResetProgress();
  void CheckProgress();
  void SetTimeout();
  float ApplyTimeoutFilter(float _deltaTime);
  void ReassignProgress();

  // Properties forwarding to the settings (setters mark them modified). The
  // `timeout` setter is SetTimeoutValue, as SetTimeout is the between-cycles step.
  float speed() const { return m_settings->m_speed; }
  void SetSpeed(float v) { m_settings->SetSpeed(v); }
  float amount() const { return m_settings->m_amount; }
  void SetAmount(float v) { m_settings->SetAmount(v); }
  float timeout() const { return m_settings->m_timeout; }
  void SetTimeoutValue(float v) { m_settings->SetTimeout(v); }
  float repeat() const { return m_settings->m_repeat; }
  void SetRepeat(float v) { m_settings->SetRepeat(v); }
  engine::Vector2 direction() const { return m_settings->m_direction; }
  void SetDirection(engine::Vector2 v) { m_settings->SetDirection(v); }
  engine::Vector2 scale() const { return m_settings->m_scale; }
  void SetScale(engine::Vector2 v) { m_settings->SetScale(v); }
  engine::Vector2 anchor() const { return m_settings->m_anchor; }
  void SetAnchor(engine::Vector2 v) { m_settings->SetAnchor(v); }
  bool inverted() const { return m_settings->m_invert; }
  void SetInverted(bool v) { m_settings->SetInvert(v); }
  bool bounce() const { return m_settings->m_bounce; }
  void SetBounce(bool v) { m_settings->SetBounce(v); }
  bool randomize() const { return m_settings->m_random_timeout; }
  void SetRandomize(bool v) { m_settings->SetRandomTimeout(v); }
  bool startTimeout() const { return m_settings->m_start_timeout; }
  void SetStartTimeout(bool v) { m_settings->SetStartTimeout(v); }
  PlayObjEvent slot() const { return m_settings->slot; }
  void SetSlot(PlayObjEvent v) { m_settings->slot = v; }

  bool isPlaying() const { return m_state == PlaybackState::PLAYING; }
  bool isPaused() const { return m_state == PlaybackState::PAUSED; }
  bool isFinished() const { return m_state == PlaybackState::FINISHED; }
  // Share of the whole playback done, 0 to 100 (see the .cpp for the rule).
  int completedPercentage() const;
  AnimationFrame& progress() { return m_progress; }
  const AnimationFrame& progress() const { return m_progress; }
  const std::shared_ptr<AnimationSettings>& settings() const { return m_settings; }
  void SetSettings(std::shared_ptr<AnimationSettings> s) { m_settings = std::move(s); }
  PlaybackState state() const { return m_state; }
  void SetState(PlaybackState s) { m_state = s; }
  float speedModifier() const { return m_speedModifier; }
  engine::Transform* mainTransform() const { return m_mainTransform.get(); }
  engine::Component* mainRenderer() const { return m_mainRenderer.get(); }

  bool stay_active = false;
  bool lock_active = false;

 protected:
  // A new animation of the kind T holding a copy of these settings.
  template <typename T>
  std::unique_ptr<ScriptedAnimation> CopyAs() const {
    auto a = std::make_unique<T>();
    a->SetSettings(m_settings ? m_settings->Copy() : nullptr);
    return a;
  }

  std::shared_ptr<AnimationSettings> m_settings;
  engine::Ref<engine::Transform> m_mainTransform;
  engine::Ref<engine::Component> m_mainRenderer;
  AnimationFrame m_progress;
  float m_speedModifier = 1;
  PlaybackState m_state = PlaybackState::STOPPED;
  // A kind that keeps its own invert state sets this; it then stands for the
  // settings' flag wherever a new progress record takes the invert flag.
  std::optional<bool> m_invertOverride;
};

}  // namespace game
