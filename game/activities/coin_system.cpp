/*
 * Keeps the coin balance in memory, in saved data and on the label. AddCoins changes and stores
 * the number at once, but the label follows later: GatherCoin flies a coin to the counter, then
 * refreshes the label and starts ShowAddedCoins and CoinPulsate side by side. TryPayingCoins skips
 * the animation and updates everything immediately. One registered instance serves the scene, and
 * a tap on its visible sprite leads to the popup for earning coins.
 */
#include "game/activities/coin_system.h"

#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "game/audio/audio_player.h"
#include "game/common/scene_flow.h"
#include "game/common/scroll_view_item_base.h"
#include "game/objects/play_obj.h"
#include "game/templates/template32.h"
#include "game/templates/template39.h"
#include "kit/ads/ad_services.h"
#include "kit/foundation/app_config/app_config.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace game {

using engine::Color;
using engine::Vector3;

void CoinSystem::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    // A second counter switches itself off and leaves the registered one in place.
    gameObject()->SetActive(false);
    return;
  }
  // Read now as well as at the first frame: a counter the game manager
  // deactivates never runs its first frame, and a payment through it must
  // count from the stored balance.
  currentCoins = WimoWORKS::SavedData::GetInt(COINS_KEY, 0);
}

void CoinSystem::Start() {
  // The text of the last change stays invisible until ShowAddedCoins fades it in.
  if (engine::WorldText* added = addedCoinsText.get()) added->color = Color(1, 1, 1, 0);
  currentCoins = WimoWORKS::SavedData::GetInt(COINS_KEY, 0);
  ShowBalance();
  audioSource = gameObject()->AddComponent<engine::AudioSource>();
  if (!GetComponent<engine::Collider2D>()) gameObject()->AddComponent<engine::BoxCollider2D>();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void CoinSystem::OnDestroy() {
  // Only the registered counter clears the reference, so removing a duplicate leaves the working
  // one reachable.
  if (instance.get() == this) instance.reset();
}

void CoinSystem::ShowBalance() {
  if (engine::WorldText* label = currentCoinsText.get()) label->text = std::to_string(currentCoins);
}

Vector3 CoinSystem::AnchorPosition() const {
  return coinPos ? coinPos->position() : transform()->position();
}

// A negative value spends without checking the balance; TryPayingCoins is the call that checks.
// With 50 coins and a value of 20, 70 is stored while the label still reads 50 until the coin
// arrives.
void CoinSystem::AddCoins(int value, Vector3 beginPos) {
  if (value == 0) return;
  if (value > 0) totalEarnedCoinsInBranch += static_cast<float>(value);
  currentCoins += value;
  const bool shown = SceneFlow::CoinsEnabled();
  // Stored at once so that leaving the scene while the coin flies loses
  // nothing; a game without visible coins stores only what it spends.
  if (shown || value < 0) WimoWORKS::SavedData::SetInt(COINS_KEY, currentCoins);

  // A start point within about 0.00001 of the origin counts as not given, and the coin starts at
  // the counter.
  const Vector3 start = beginPos.sqrMagnitude() < 1e-10f ? AnchorPosition() : beginPos;
  engine::SceneObject* coin = nullptr;
  if (coinPrefab) {
    coin = engine::Instantiate(*coinPrefab, start, engine::Quaternion::identity(), transform());
    if (coin) {
      Vector3 p = coin->transform()->position();
      p.z += AnchorPosition().z;
      coin->transform()->SetPosition(p);
    }
  }
  // Must be set before ShowAddedCoins runs, which reads the sign from this text.
  if (engine::WorldText* added = addedCoinsText.get()) added->text = std::to_string(value);
  if (!shown) return;
  if (coin) {
    StartRoutine(GatherCoin(coin));
  } else {
    // No coin to fly: show the change at once.
    ShowBalance();
    StartRoutine(ShowAddedCoins());
  }
}

engine::Routine CoinSystem::GatherCoin(engine::Ref<engine::SceneObject> coin) {
  while (coin) {
    engine::Transform* t = coin->transform();
    const Vector3 p = t->position();
    const Vector3 target = AnchorPosition();
    const float dx = p.x - target.x, dy = p.y - target.y;
    // Depth is left out, so a coin at another z still arrives once it is within 0.1 in the plane.
    if (std::sqrt(dx * dx + dy * dy) <= 0.1f) break;
    Vector3 next = Vector3::MoveTowards(p, target, coinMoveSpeed * engine::Time::deltaTime());
    // Sideways travel is stretched by three quarters, which bends the path: a step of (0.2, 0.1)
    // becomes (0.35, 0.1).
    next.x += 0.75f * (next.x - p.x);
    t->SetPosition(next);
    co_await engine::NextFrame();
  }
  // A coin destroyed in flight ends the routine without the closing effects.
  if (!coin) co_return;
  ShowBalance();
  StartRoutine(ShowAddedCoins());
  StartRoutine(CoinPulsate(coin));
}

engine::Routine CoinSystem::ShowAddedCoins() {
  engine::WorldText* added = addedCoinsText.get();
  if (engine::WorldText* label = currentCoinsText.get()) label->color = Color(0, 0, 0, 0.5f);
  if (!added) co_return;
  // The text may be destroyed while the routine waits for a frame, so the loop tests this
  // reference.
  engine::Ref<engine::WorldText> added_ref = added;
  // A loss is shown in red and without sound, a gain in green with the completion sound.
  const bool negative = !added->text.empty() && added->text[0] == '-';
  Color color = negative ? Color(0.65f, 0, 0, 0) : Color(0, 0.65f, 0, 0);
  added->transform()->SetLocalScale({1, 1, 1});
  added->color = color;
  if (!negative)
    if (const auto& sounds = AudioPlayer::defaultSounds())
      if (audioSource && sounds->builderCompleted) {
        audioSource->clip = sounds->builderCompleted;
        audioSource->Play();
      }
  Vector3 scale{1, 1, 1};
  bool rising = true;
  // The scale grows by 1 per second from 1 to 2, so the effect lasts about a second. Alpha changes
  // twice as fast: up to 1 in the first half second, back towards 0 in the second.
  while (added_ref && added_ref->transform()->localScale().x < 2) {
    const float dt = engine::Time::deltaTime();
    if (rising) {
      color.a += 2 * dt;
      if (color.a >= 1) {
        color.a = 1;
        rising = false;
      }
    } else {
      color.a -= 2 * dt;
    }
    added_ref->color = color;
    added_ref->transform()->SetLocalScale(scale);
    scale = scale + Vector3{dt, dt, dt};
    co_await engine::NextFrame();
  }
  if (engine::WorldText* label = currentCoinsText.get()) label->color = Color(0, 0, 0, 1);
  if (added_ref) added_ref->color = Color(1, 1, 1, 0);
}

// The coin swells from 0.5 to 0.625 and back twice, at 1 unit of scale per second, so the pulse
// takes about half a second before the coin is removed.
engine::Routine CoinSystem::CoinPulsate(engine::Ref<engine::SceneObject> coin) {
  coin->transform()->SetPosition(AnchorPosition());
  coin->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  bool shrinking = false;
  int returns = 0;
  while (coin) {
    const float dt = engine::Time::deltaTime();
    Vector3 s = coin->transform()->localScale();
    s = shrinking ? s - Vector3{dt, dt, dt} : s + Vector3{dt, dt, dt};
    coin->transform()->SetLocalScale(s);
    // The lower limit counts only while shrinking; otherwise the starting size of 0.5 could pass
    // for a finished pulse in a frame with no elapsed time.
    if (s.x >= 0.625f) {
      shrinking = true;
    } else if (s.x <= 0.5f && shrinking) {
      shrinking = false;
      if (++returns == 2) break;
    }
    co_await engine::NextFrame();
  }
  // The balance is already stored; storing it again keeps the last word with
  // the counter.
  WimoWORKS::SavedData::SetInt(COINS_KEY, currentCoins);
  if (coin) engine::Destroy(coin.get());
}

bool CoinSystem::TryPayingCoins(int value) {
  // The exact price is enough: 30 coins pay for 30 and leave 0. On refusal neither the balance nor
  // the stored value changes.
  if (currentCoins < value) return false;
  currentCoins -= value;
  ShowBalance();
  WimoWORKS::SavedData::SetInt(COINS_KEY, currentCoins);
  return true;
}

void CoinSystem::ShowGetCoinsPopup() {
  const auto& settings = WimoWORKS::AppConfig::settings;
  // The popup offers a rewarded ad, so it stays closed when the settings are not loaded, such ads
  // are off or the ad service is disabled. It also stays closed when the main camera carries
  // either of the two templates below.
  if (!settings || !settings->rewarded_ads_enabled) return;
  if (engine::Camera* cam = engine::Camera::main())
    if (cam->GetComponent<Template39>() || cam->GetComponent<Template32>()) return;
  if (WimoWORKS::AdServices::state() == WimoWORKS::AdServices::STATE_DISABLED) return;
  // The popup is looked up by object name on first use and then kept; if it is not found, the next
  // tap searches again.
  if (!getCoinsPopup) {
    engine::SceneObject* obj = engine::SceneObject::Find("gui_get_coins");
    if (!obj) return;
    getCoinsPopup = obj->GetComponent<PopupGetCoins>();
  }
  PopupGetCoins* popup = getCoinsPopup.get();
  if (!popup) return;
  if (popup->animator) popup->animator->Play("get_coins_show");
  if (popup->btnWatchAd) popup->btnWatchAd->gameObject()->SetActive(true);
  popup->isActive = true;
  // The objects behind the popup stop taking input, so a tap on it does not also play the scene.
  // This method does not turn their input back on.
  for (PlayObj* p : engine::SceneObject::FindObjectsOfType<PlayObj>()) p->inputAllowed = false;
  for (ScrollViewItemBase* item : engine::SceneObject::FindObjectsOfType<ScrollViewItemBase>())
    item->inputAllowed = false;
}

void CoinSystem::CenterCoinSysyem() {
  // Only the local x changes; height and depth stay as placed.
  Vector3 p = transform()->localPosition();
  p.x = 0;
  transform()->SetLocalPosition(p);
}

Vector3 CoinSystem::CoinSystemPosition() {
  float x = 0;
  if (engine::Camera* cam = engine::Camera::main())
    x = cam->ScreenToWorldPoint({static_cast<float>(engine::Screen::width() / 2), 0, 0}).x;
  return {x, 3.5f, -9.01f};
}

void CoinSystem::OnMouseDown() {
  // The renderer is found in Start, so a tap before the first frame, or on a hidden counter, does
  // nothing.
  if (spriteRenderer && spriteRenderer->enabled()) ShowGetCoinsPopup();
}

}  // namespace game
