#pragma once
// The authored parameters of one scripted animation. Settings have reference
// semantics: one object may be shared by several animations (held through
// std::shared_ptr), so animations never write derived values into it.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "game/common/play_obj_event.h"

namespace game {

class AnimationSettings {
 public:
  AnimationSettings() = default;
  AnimationSettings(std::string _keyword, std::string _preset, float _speed, float _amount,
                    float _repeat, float _timeout, bool _random_timeout, bool _start_timeout,
                    bool _invert, bool _bounce, engine::Vector2 _scale, engine::Vector2 _anchor,
                    engine::Vector2 _direction);

  // An independent copy with every field equal except `modified`, which is false.
  std::shared_ptr<AnimationSettings> Copy() const;
  // Clears `modified`; the scene id is not used.
  void SetSaved(int _scene);

  // Properties: every setter marks the settings modified.
  const std::string& keyword() const { return m_keyword; }
  void SetKeyword(const std::string& v) {
    m_keyword = v;
    modified = true;
  }
  const std::string& preset() const { return m_preset; }
  void SetPreset(const std::string& v) {
    m_preset = v;
    modified = true;
  }
  float speed() const { return m_speed; }
  void SetSpeed(float v) {
    m_speed = v;
    modified = true;
  }
  float amount() const { return m_amount; }
  void SetAmount(float v) {
    m_amount = v;
    modified = true;
  }
  float repeat() const { return m_repeat; }
  void SetRepeat(float v) {
    m_repeat = v;
    modified = true;
  }
  float timeout() const { return m_timeout; }
  void SetTimeout(float v) {
    m_timeout = v;
    modified = true;
  }
  bool random_timeout() const { return m_random_timeout; }
  void SetRandomTimeout(bool v) {
    m_random_timeout = v;
    modified = true;
  }
  bool start_timeout() const { return m_start_timeout; }
  void SetStartTimeout(bool v) {
    m_start_timeout = v;
    modified = true;
  }
  bool invert() const { return m_invert; }
  void SetInvert(bool v) {
    m_invert = v;
    modified = true;
  }
  bool bounce() const { return m_bounce; }
  void SetBounce(bool v) {
    m_bounce = v;
    modified = true;
  }
  engine::Vector2 scale() const { return m_scale; }
  void SetScale(engine::Vector2 v) {
    m_scale = v;
    modified = true;
  }
  engine::Vector2 anchor() const { return m_anchor; }
  void SetAnchor(engine::Vector2 v) {
    m_anchor = v;
    modified = true;
  }
  engine::Vector2 direction() const { return m_direction; }
  void SetDirection(engine::Vector2 v) {
    m_direction = v;
    modified = true;
  }

  // Fields in authoring order (scene files set them by these names).
  PlayObjEvent slot = PlayObjEvent::NONE;
  std::string m_keyword;
  std::string m_preset;  // carried and copied; not interpreted
  float m_speed = 5;     // one cycle lasts speedModifier / speed seconds
  float m_amount = 50;
  float m_repeat = 1;  // 0 or less: endless; a fraction ends with a partial cycle
  float m_timeout = 0;
  bool m_random_timeout = false;
  bool m_start_timeout = false;
  bool m_invert = false;
  bool m_bounce = false;
  engine::Vector2 m_scale;
  engine::Vector2 m_anchor;
  engine::Vector2 m_direction;
  bool modified = false;
};

}  // namespace game
