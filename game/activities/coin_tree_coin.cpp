/*
 * Drives a collectible coin from the wall clock: Start reads the stored collection time, Update
 * turns the elapsed share into the coin's size and the bar's width, and a click on a grown coin
 * pays out and stores a new start time. The current share is recomputed from the clock on every
 * call, so nothing has to be saved while the coin grows.
 */
#include "game/activities/coin_tree_coin.h"

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/camera.h"
#include "game/activities/binary_date.h"
#include "game/activities/coin_system.h"
#include "game/objects/play_obj.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

void CoinTreeCoin::SetProgressBar(engine::SceneObject* bar) {
  // A bar without children leaves progressbarSprite unset, and the coin then grows without one.
  if (!bar || bar->transform()->children().empty()) return;
  progressbarSprite =
      bar->transform()->children().front()->gameObject()->GetComponent<engine::SpriteRenderer>();
}

// A coin without a sprite falls back to the bare prefix as its key.
std::string CoinTreeCoin::StorageKey() const {
  const auto* r = GetComponent<engine::SpriteRenderer>();
  return std::string(LAST_TIME_KEY) + (r && r->sprite ? r->sprite->name() : std::string());
}

void CoinTreeCoin::Start() {
  if (!GetComponent<engine::Collider2D>()) gameObject()->AddComponent<engine::PolygonCollider2D>();
  startingScale = transform()->localScale();
  if (progressbarSprite) startingSpriteSize = progressbarSprite->transform()->localScale().x;
  const std::string key = StorageKey();
  const std::string text = WimoWORKS::SavedData::GetString(key, "0");
  if (auto ticks = BinaryDate::LocalTicksOf(text)) {
    timeToWaitFrom = *ticks;
  } else {
    engine::Debug::LogWarning("CoinTreeCoin: stored time '" + text + "' under \"" + key +
                              "\" is not a date; the coin counts as grown");
    // Tick 0 lies so far back that Progress passes 1 at the first Update.
    timeToWaitFrom = 0;
  }
  if (progressbarSprite)
    if (engine::Transform* parent = progressbarSprite->transform()->parent())
      progressBarObj = parent->gameObject();
  playObj = GetComponent<PlayObj>();
}

float CoinTreeCoin::Progress() const {
  // With waitToComplete at 4 and one minute passed this gives 0.25, so a bar that started at width
  // 2 is drawn 0.5 wide.
  const double minutes =
      double(BinaryDate::LocalTicksNow() - timeToWaitFrom) / double(BinaryDate::kTicksPerMinute);
  const float p = static_cast<float>(minutes / double(waitToComplete));
  return p < 0 ? 0 : p;
}

void CoinTreeCoin::Update() {
  const float progress = Progress();
  if (progress >= 1) {
    completed = true;
    if (progressBarObj) progressBarObj->SetActive(false);
    return;
  }
  // Reached when the clock was set back after the coin had grown: it stays grown until it is
  // collected.
  if (completed) return;
  if (PlayObj* p = playObj.get()) p->m_scale = startingScale * progress;
  if (engine::SpriteRenderer* bar = progressbarSprite.get()) {
    engine::Vector3 s = bar->transform()->localScale();
    s.x = startingSpriteSize * progress;
    bar->transform()->SetLocalScale(s);
  }
}

void CoinTreeCoin::OnMouseDown() {
  const double minutes =
      double(BinaryDate::LocalTicksNow() - timeToWaitFrom) / double(BinaryDate::kTicksPerMinute);
  if (!(minutes > double(waitToComplete))) return;
  transform()->SetLocalScale({0, 0, 0});
  // The play object writes its base pose every frame, so zeroing the transform alone would not
  // last.
  if (PlayObj* p = playObj.get()) p->m_scale = {0, 0, 0};
  const int64_t now_ms = engine::Time::UtcMilliseconds();
  timeToWaitFrom = BinaryDate::LocalTicksNow();
  // Stored before the coins are added, under the same key that Start reads.
  WimoWORKS::SavedData::SetString(StorageKey(), BinaryDate::LocalTimeText(now_ms));
  if (CoinSystem* coins = CoinSystem::Current())
    coins->AddCoins(coinsToAdd, transform()->position());
  if (clickSound) {
    engine::Camera* cam = engine::Camera::main();
    engine::AudioSource::PlayClipAtPoint(
        clickSound, cam ? cam->transform()->position() : engine::Vector3{}, clickSoundVolume);
  }
  // Lets Update scale the coin again; while this is set, growth is skipped.
  completed = false;
  if (progressBarObj) progressBarObj->SetActive(true);
}

}  // namespace game
