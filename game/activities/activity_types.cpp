#include "game/activities/activity_types.h"

#include "game/activities/clickable.h"
#include "game/activities/coin_system.h"
#include "game/activities/coin_system_positioner.h"
#include "game/activities/coin_tree_coin.h"
#include "game/activities/draggable.h"
#include "game/activities/popup_get_coins.h"
#include "game/activities/target.h"

namespace game {

void RegisterGameActivityTypes(engine::ComponentRegistry& r) {
  using C = CoinSystem;
  r.Register<C>("CoinSystem", engine::FieldTable<C>()
                                  .Field("coinPrefab", &C::coinPrefab)
                                  .Field("coinPos", &C::coinPos)
                                  .Field("coinMoveSpeed", &C::coinMoveSpeed)
                                  .Field("currentCoinsText", &C::currentCoinsText)
                                  .Field("addedCoinsText", &C::addedCoinsText));
  using P = PopupGetCoins;
  r.Register<P>("PopupGetCoins", engine::FieldTable<P>()
                                     .Field("animator", &P::animator)
                                     .Field("btnWatchAd", &P::btnWatchAd)
                                     .Field("btnClose", &P::btnClose));
  using K = Clickable;
  r.Register<K>("Clickable", engine::FieldTable<K>()
                                 .Field("correctSound", &K::correctSound)
                                 .Field("correctSoundVolume", &K::correctSoundVolume)
                                 .Field("correctSoundEndCheck", &K::correctSoundEndCheck)
                                 .Field("coinsValue", &K::coinsValue)
                                 .Field("expValue", &K::expValue));
  using T = CoinTreeCoin;
  r.Register<T>("CoinTreeCoin", engine::FieldTable<T>()
                                    .Field("waitToComplete", &T::waitToComplete)
                                    .Field("coinsToAdd", &T::coinsToAdd)
                                    .Field("clickSound", &T::clickSound)
                                    .Field("clickSoundVolume", &T::clickSoundVolume)
                                    .Field("progressbarSprite", &T::progressbarSprite));
  r.Register<CoinSystemPositioner>(
      "CoinSystemPositioner", engine::FieldTable<CoinSystemPositioner>().Field(
                                  "setToCenterOnStart", &CoinSystemPositioner::setToCenterOnStart));
  using D = Draggable;
  r.Register<D>("Draggable", engine::FieldTable<D>()
                                 .Field("alwaysGoToCorrect", &D::alwaysGoToCorrect)
                                 .Field("transformScaleAndRotationOnPickUp",
                                        &D::transformScaleAndRotationOnPickUp)
                                 .Field("unsnapableObject", &D::unsnapableObject)
                                 .Field("snapWhileMovingOver", &D::snapWhileMovingOver)
                                 .Field("coinsValue", &D::coinsValue));
  r.Register<Target>("Target",
                     engine::FieldTable<Target>().Field("targetAcceptsMultipleObjects",
                                                        &Target::targetAcceptsMultipleObjects));
}

}  // namespace game
