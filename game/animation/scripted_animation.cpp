/*
 * Runs an animation's playback around its progress record. Init loads the record from the settings
 * and StartPlayback prepares the first cycle. Each Animate call then takes any wait off the frame
 * time, advances the record, has the kind write its pose and lets CheckProgress start another
 * cycle or finish. Init must come before each start: it replaces null settings and reloads the
 * repeat count that StartPlayback reduces.
 */
#include "game/animation/scripted_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace game {

ScriptedAnimation::ScriptedAnimation() : m_settings(std::make_shared<AnimationSettings>()) {}

ScriptedAnimation::ScriptedAnimation(std::shared_ptr<AnimationSettings> _settings)
    : m_settings(std::move(_settings)) {}

std::unique_ptr<ScriptedAnimation> ScriptedAnimation::Copy() const {
  // Only the settings are duplicated; the copy starts STOPPED with a fresh record.
  return std::make_unique<ScriptedAnimation>(m_settings ? m_settings->Copy() : nullptr);
}

void ScriptedAnimation::Init(engine::Transform* _mainTransform, engine::Component* _mainRenderer) {
  if (!m_settings) m_settings = std::make_shared<AnimationSettings>();
  m_progress = AnimationFrame();
  m_progress.speed = m_settings->m_speed;
  m_progress.speedModifier = m_speedModifier;
  m_progress.repeat = m_settings->m_repeat;
  m_progress.timeout = m_settings->m_timeout;
  m_progress.inverted = m_invertOverride.value_or(m_settings->m_invert);
  m_progress.bounce = m_settings->m_bounce;
  m_mainTransform = _mainTransform;
  m_mainRenderer = _mainRenderer;
  if (m_state == PlaybackState::PLAYING) StartPlayback(true);
  SetInitValues();
}

void ScriptedAnimation::StartPlayback(bool _stayActive) {
  // Runs the end hook of the previous playback before the record is reset.
  Stop();
  stay_active = _stayActive;
  const float r = m_settings->m_repeat;
  // A count between 0 and 1 is a single partial cycle: 0.4 ends at progress 0.4. Otherwise the
  // first cycle is full and is taken off the count now.
  if (r >= 1 || r <= 0) {
    m_progress.limit = 1;
    m_progress.repeat -= 1;
  } else {
    m_progress.limit = r;
    m_progress.repeat = 0;
  }
  m_progress.m_completed = 0;
  m_progress.timeout = m_settings->m_start_timeout ? m_settings->m_timeout : 0;
  m_progress.speed = m_settings->m_speed;
  m_progress.m_bouncing = false;
  m_progress.bounce = m_settings->m_bounce;
  SetStartValues();
  Play();
  // Writes the first pose at once, with no time passed.
  Animate(0, true);
}

// Poses the start of the animation without calling Play, so the state stays as it was.
void ScriptedAnimation::Preheat() {
  ReassignProgress();
  SetStartValues();
  Animate(0, true);
}

void ScriptedAnimation::Animate(float _deltaTime, bool /*_force*/) {
  const float passed = ApplyTimeoutFilter(_deltaTime);
  m_progress.Update(passed);
  PlayCurrentFrame(passed);
  CheckProgress();
}

void ScriptedAnimation::Stop() {
  m_state = PlaybackState::STOPPED;
  SetEndValues();
}

void ScriptedAnimation::ResetProgress() {
  m_progress.m_completed = 0;
  m_progress.m_bouncing = false;
  SetCycleEndValues();
}

float ScriptedAnimation::ApplyTimeoutFilter(float _deltaTime) {
  if (m_settings->m_timeout <= 0) return _deltaTime;
  const float t = m_progress.timeout;
  if (t > _deltaTime) {
    m_progress.timeout = t - _deltaTime;
    return 0;
  }
  m_progress.timeout = 0;
  // Time beyond the wait goes to the animation: a wait of 0.1 in a frame of 0.25 passes on 0.15.
  return _deltaTime - t;
}

void ScriptedAnimation::CheckProgress() {
  AnimationFrame& f = m_progress;
  // On the way back of a bounce the cycle ends at 0, otherwise at the limit.
  const bool ended = f.m_bouncing ? f.m_completed <= 0 : f.m_completed >= f.limit;
  if (!ended) return;
  // A count of 0 or less repeats endlessly. A count of 2.5 starts with 1.5 left and plays cycles
  // with limits 1, 1 and 0.5.
  if (m_settings->m_repeat <= 0) {
    f.m_completed = 0;
    f.m_bouncing = false;
    f.limit = 1;
  } else if (f.repeat >= f.limit) {
    f.m_completed = 0;
    f.m_bouncing = false;
    f.repeat -= f.limit;
  } else if (f.repeat > 0) {
    f.limit = f.repeat;
    f.repeat = 0;
    f.m_completed = 0;
    f.m_bouncing = false;
  } else {
    if (stay_active || lock_active) {
      m_state = PlaybackState::FINISHED;
      SetEndValues();
    } else {
      // The base Stop calls SetEndValues as well, so a kind's hook must bear running twice here.
      SetEndValues();
      Stop();
    }
    return;
  }
  SetCycleEndValues();
  SetTimeout();
}

void ScriptedAnimation::SetTimeout() {
  if (m_state != PlaybackState::PLAYING) return;
  const float t = m_settings->m_timeout;
  if (t > 0) {
    // A timeout of 2 draws from 0 to 200 and divides by 100, giving a wait of 0 to 2.
    m_progress.timeout =
        m_settings->m_random_timeout ? engine::Random::Range(0.0f, 100.0f * t) / 100.0f : t;
  }
  SetCycleValues();
}

void ScriptedAnimation::ReassignProgress() {
  m_progress.inverted = m_invertOverride.value_or(m_settings->m_invert);
  m_progress.bounce = m_settings->m_bounce;
}

// Whole repeat counts of 1 or more, and 0, keep the long-standing value:
// (R + c - left - 1) / R, or the cycle's progress c for R 0. Fractional and
// negative counts count what was played, (cycles done + progress) / R,
// clamped to 0..100, so a partial last cycle ends at 100 and an endless
// negative count never reports below 0.
int ScriptedAnimation::completedPercentage() const {
  const AnimationFrame& f = m_progress;
  const float R = m_settings ? m_settings->m_repeat : 1.0f;
  float value;
  if (R == 0) {
    value = f.cycleCompleted();
  } else if (R >= 1 && std::floor(R) == R) {
    // With R 4 and two cycles done, 1 is left: (4 + 0 - 1 - 1) / 4 gives 50.
    value = (R + f.cycleCompleted() - f.repeat - 1) / R;
  } else {
    // Progress in cycle units of the current cycle, which ends at `limit`.
    float in_cycle = f.m_completed;
    // Each leg of a bounce is half the cycle: with limit 1, progress 0.4 counts as 0.2 going out
    // and 0.8 coming back.
    if (f.bounce) in_cycle = f.m_bouncing ? f.limit - f.m_completed * 0.5f : f.m_completed * 0.5f;
    // Halfway through the second cycle of 2.5, 0.5 is left and the limit is 1: done is 1, and 1.5
    // / 2.5 gives 60.
    const float done = R - f.repeat - f.limit;
    value = std::clamp((done + in_cycle) / R, 0.0f, 1.0f);
  }
  return static_cast<int>(std::nearbyint(value * 100.0f));
}

}  // namespace game
