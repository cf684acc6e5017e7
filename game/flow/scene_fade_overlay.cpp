#include "game/flow/scene_fade_overlay.h"

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

void SceneFadeOverlay::Awake() {
  m_renderer = GetComponent<engine::SpriteRenderer>();
  if (!m_renderer) {
    gameObject()->SetActive(false);
    return;
  }
  m_color = m_renderer->color;
  shown_ = m_renderer->enabled();
  MakeCover();
  SyncCover();
}

void SceneFadeOverlay::OnDestroy() {
  if (engine::SceneObject* o = cover_object_.get()) engine::Destroy(o);
}

engine::Image* SceneFadeOverlay::cover() const {
  return cover_image_.get();
}

void SceneFadeOverlay::MakeCover() {
  // Beside the overlay (under the game manager, which survives scene
  // changes), so the overlay's scale does not reach the canvas.
  engine::Transform* parent = transform()->parent();
  engine::SceneObject* o = engine::SceneObject::Create("FadeCover", parent ? parent : transform());
  o->AddComponent<engine::RectTransform>();
  auto* canvas = o->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = kCoverSortingOrder;
  engine::SceneObject* fill = engine::SceneObject::Create("Fill", o->transform());
  auto* rt = fill->AddComponent<engine::RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  auto* image = fill->AddComponent<engine::Image>();
  image->raycastTarget = false;
  cover_object_ = o;
  cover_image_ = image;
}

void SceneFadeOverlay::SyncCover() {
  engine::SceneObject* o = cover_object_.get();
  engine::Image* image = cover_image_.get();
  if (!o || !image) return;
  const bool fading = m_currentMode != Mode::NONE;
  const bool shown = shown_ && (m_color.a > 0 || fading);
  if (o->activeSelf() != shown) o->SetActive(shown);
  // The cover draws the overlay's colour over the scene and its canvases;
  // the sprite under it would darken the scene twice.
  if (m_renderer && m_renderer->enabled()) m_renderer->SetEnabled(false);
  image->color = m_color;
  // Taps are refused while the screen goes black and while it is black; the
  // arriving scene takes them during its reveal.
  image->raycastTarget = m_currentMode == Mode::IN || (!fading && m_color.a >= 1);
}

void SceneFadeOverlay::SetFade(Mode _mode, std::function<void()> _onFinished) {
  // Switched on: the cover shows it (the sprite itself without a cover).
  shown_ = true;
  if (m_renderer && !cover_object_) m_renderer->SetEnabled(true);
  m_onFinished = std::move(_onFinished);
  m_currentMode = _mode;
  if (_mode != Mode::NONE) {
    const float target = _mode == Mode::IN ? 1.0f : 0.0f;
    if (m_color.a != target) SetAlpha(1.0f - target);
  }
  SyncCover();
}

void SceneFadeOverlay::SetAlpha(float value) {
  m_color.a = engine::Mathf::Clamp01(value);
  if (m_renderer) m_renderer->color = m_color;
  SyncCover();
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
