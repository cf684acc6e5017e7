#pragma once
// A full-screen sprite in front of the camera whose alpha fades between
// transparent and opaque: the game manager covers the screen with it before
// a scene change and reveals the new scene through it.
//
// A fade moves the alpha by frame time / fadeTime each frame (scaled time)
// and ends in the first frame whose sum passes 0 or 1; the callback is
// called once then. An object without a sprite renderer is deactivated at
// creation and never fades.
//
// Interface canvases draw after the cameras, so the sprite alone would leave
// a scene's canvas showing over a black screen. The overlay therefore keeps
// a screen-overlay canvas of its own ("FadeCover", beside the overlay
// object), sorted above every game canvas (kCoverSortingOrder) and below the
// kit's overlays (console, ad overlays), whose full-screen image mirrors the
// sprite's colour while it is not transparent. The cover draws in the
// sprite's place: the sprite renderer stays off while the cover exists, so
// the scene is not darkened twice. While the screen goes black and while it
// stays black the image also takes the pointer, so neither the interface nor
// the scene reacts to taps then; the reveal lets them through.

#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class Image;
}

namespace game {

class SceneFadeOverlay : public engine::Component {
 public:
  // Also the direction of the alpha change.
  enum class Mode : int32_t { NONE = 0, IN = 1, OUT = -1 };

  // Above game canvases, below the console (1000) and the ad overlays.
  static constexpr int kCoverSortingOrder = 900;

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

  // The cover's image; null before Awake or without a sprite renderer.
  engine::Image* cover() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "SceneFadeOverlay"; }

 private:
  void MakeCover();
  // Mirrors the sprite's colour and the running fade onto the cover.
  void SyncCover();
  // The overlay is switched on (SetFade enables it); the cover shows it.
  bool shown_ = false;
  engine::Ref<engine::SceneObject> cover_object_;
  engine::Ref<engine::Image> cover_image_;
};

}  // namespace game
