#pragma once
// A coin that regrows over `waitToComplete` minutes of wall-clock time, also
// while the app is closed. The time of the last collection is stored under
// "LastTime" + the coin's sprite name as a binary date text (BinaryDate);
// coins sharing a sprite share it. While growing, the coin's play-object
// scale and the bar's drawn width (its local x scale) follow the progress.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class PlayObj;

class CoinTreeCoin : public engine::Component {
 public:
  static constexpr const char* LAST_TIME_KEY = "LastTime";

  // Authoring values.
  float waitToComplete = 1;  // minutes
  int coinsToAdd = 0;
  std::shared_ptr<engine::AudioClip> clickSound;
  float clickSoundVolume = 1;

  // Run-time state.
  bool completed = false;
  engine::Ref<engine::SpriteRenderer> progressbarSprite;
  engine::Ref<engine::SceneObject> progressBarObj;
  float startingSpriteSize = 0;
  int64_t timeToWaitFrom = 0;  // local wall time, ticks
  engine::Vector3 startingScale{1, 1, 1};
  engine::Ref<PlayObj> playObj;

  // Takes the sprite renderer of the first child of `bar` as the bar.
  void SetProgressBar(engine::SceneObject* bar);
  // Minutes since the last collection over `waitToComplete`, 0 when the
  // clock went back.
  float Progress() const;
  std::string StorageKey() const;

  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  const char* TypeName() const override { return "CoinTreeCoin"; }
};

}  // namespace game
