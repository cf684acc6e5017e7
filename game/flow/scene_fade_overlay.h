#pragma once
// A full-screen sprite in front of the camera whose alpha fades between
// transparent and opaque: the game manager covers the screen with it before
// a scene change and reveals the new scene through it.
//
// A fade moves the alpha by frame time / fadeTime each frame (scaled time)
// and ends in the first frame whose sum passes 0 or 1; the callback is
// called once then. An object without a sprite renderer is deactivated at
// creation and never fades.

#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class SceneFadeOverlay : public engine::Component {
 public:
  // Also the direction of the alpha change.
  enum class Mode : int32_t { NONE = 0, IN = 1, OUT = -1 };

  float fadeTime = 0.85f;
  engine::Ref<engine::SpriteRenderer> m_renderer;
  engine::Color m_color;
  Mode m_currentMode = Mode::NONE;
  std::function<void()> m_onFinished;

  // Starts a fade (IN: to opaque, OUT: to transparent) or, with NONE, stops
  // the running one where it is.
  void SetFade(Mode _mode, std::function<void()> _onFinished = nullptr);
  // Clamped to 0..1.
  void SetAlpha(float value);
  float alpha() const { return m_color.a; }

  bool isFadeIn() const { return m_color.a >= 1 || m_currentMode == Mode::IN; }
  bool isFadeOut() const { return m_color.a <= 0 || m_currentMode == Mode::OUT; }
  bool isIdle() const { return m_currentMode == Mode::NONE; }

  void Awake() override;
  void Update() override;
  const char* TypeName() const override { return "SceneFadeOverlay"; }
};

}  // namespace game
