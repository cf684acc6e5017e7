#include "game/flow/scene_fade_overlay.h"

#include "engine/core/time.h"

namespace game {

void SceneFadeOverlay::Awake() {
  m_renderer = GetComponent<engine::SpriteRenderer>();
  if (!m_renderer) {
    gameObject()->SetActive(false);
    return;
  }
  m_color = m_renderer->color;
}

void SceneFadeOverlay::SetFade(Mode _mode, std::function<void()> _onFinished) {
  if (m_renderer) m_renderer->SetEnabled(true);
  m_onFinished = std::move(_onFinished);
  m_currentMode = _mode;
  if (_mode == Mode::NONE) return;
  const float target = _mode == Mode::IN ? 1.0f : 0.0f;
  if (m_color.a != target) SetAlpha(1.0f - target);
}

void SceneFadeOverlay::SetAlpha(float value) {
  m_color.a = engine::Mathf::Clamp01(value);
  if (m_renderer) m_renderer->color = m_color;
}

void SceneFadeOverlay::Update() {
  if (m_currentMode == Mode::NONE) return;
  const float sum = m_color.a + engine::Time::deltaTime() / fadeTime *
                                    static_cast<float>(static_cast<int32_t>(m_currentMode));
  SetAlpha(sum);
  if (sum < 0 || sum > 1) {
    // Moved out first: the callback may set a new one.
    if (auto done = std::move(m_onFinished)) done();
    SetFade(Mode::NONE, nullptr);
  }
}

}  // namespace game
