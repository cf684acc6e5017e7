#pragma once
// The scene's coin counter: it holds the balance, shows it, animates every
// change with a coin flying into the counter, and is the only place where
// the balance changes and is stored (saved-data key "coins").
//
// A change is stored at once (an item bought and the coins spent go to disk
// together); what the child sees follows the flying coin: the balance label
// changes when the coin arrives. With the game manager's `coinsEnabled` off
// no coin flies and only spends are stored.
//
// The first counter of a scene becomes `instance`; a second one deactivates
// its own object. Main thread.

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prefab.h"
#include "engine/ui/world_text.h"
#include "game/activities/popup_get_coins.h"
#include "game/common/coin_counter.h"

namespace game {

class CoinSystem : public CoinCounter {
 public:
  static constexpr const char* COINS_KEY = "coins";

  // Authoring values.
  std::shared_ptr<engine::Prefab> coinPrefab;
  engine::Ref<engine::Transform> coinPos;
  float coinMoveSpeed = 10;
  engine::Ref<engine::WorldText> currentCoinsText;
  engine::Ref<engine::WorldText> addedCoinsText;

  // Run-time state.
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<PopupGetCoins> getCoinsPopup;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  int currentCoins = 0;

  // The scene's counter, or null.
  static CoinSystem* Current() { return static_cast<CoinSystem*>(instance.get()); }

  int Coins() const { return currentCoins; }
  void SetCoins(int value) { currentCoins = value; }

  // Adds `value` coins (negative spends) and flies a coin from `beginPos`
  // (world; the zero vector means the counter's coin anchor).
  void AddCoins(int value, engine::Vector3 beginPos = {}) override;
  engine::AudioSource* CounterAudioSource() const override { return audioSource.get(); }
  // Pays `value` when the balance covers it; stored at once, no coin flies.
  bool TryPayingCoins(int value);
  bool IsEnaughCoins(int price) const { return currentCoins >= price; }
  // Opens the get-coins popup when rewarded ads can be offered, blocking
  // input on every play object and item cell of the scene.
  void ShowGetCoinsPopup();
  void CenterCoinSysyem();
  static engine::Vector3 CoinSystemPosition();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnMouseDown() override;
  const char* TypeName() const override { return "CoinSystem"; }

 private:
  engine::Vector3 AnchorPosition() const;
  void ShowBalance();
  engine::Routine GatherCoin(engine::Ref<engine::SceneObject> coin);
  engine::Routine ShowAddedCoins();
  engine::Routine CoinPulsate(engine::Ref<engine::SceneObject> coin);
};

}  // namespace game
